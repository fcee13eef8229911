#pragma once
// Entry dialogs of the catalogues, bound to the current entry: TKatalog_add_nn
// ("Nawozy naturalne") and TKatalog_add_nm ("Nawozy mineralne"). "Zapisz i zamknij"
// stores a new or changed entry and closes. Closing otherwise while the entry is new or
// changed asks "Czy chcesz zapisać wprowadzone dane?": Yes stores it, No drops it. A
// failing store is shown and the entry stays in edit, the dialog open.
#include <QDialog>
#include <QList>

class QPushButton;
class QWidget;

namespace kes {
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

class TKatalog_add : public QDialog
{
    Q_OBJECT
public:
    QPushButton *saveButton() const { return m_save; }
    QWidget *control(const QString &field) const;

    void b_saveClick();
    void done(int result) override;

protected:
    TKatalog_add(kes::TDM &dm, kes::Dataset *catalogue, QWidget *parent);
    void addEdit(const QString &label, const QString &field);
    void addLookup(const QString &label, const QString &field, kes::Dataset *list, const QString &listField);
    void addChoice(const QString &label, const QString &field, const QStringList &items, const QVariantList &keys);
    void finish();
    void showEvent(QShowEvent *event) override;

private:
    bool commitControls();
    bool store();
    kes::TDM &m_dm;
    kes::Dataset *m_catalogue;
    QList<QWidget *> m_controls;
    QPushButton *m_save = nullptr;
    bool m_closing = false;
};

class TKatalog_add_nn : public TKatalog_add
{
    Q_OBJECT
public:
    explicit TKatalog_add_nn(kes::TDM &dm, QWidget *parent = nullptr);
};

class TKatalog_add_nm : public TKatalog_add
{
    Q_OBJECT
public:
    explicit TKatalog_add_nm(kes::TDM &dm, QWidget *parent = nullptr);
};

} // namespace kes::ui
