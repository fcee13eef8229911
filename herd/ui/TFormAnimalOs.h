#pragma once
// The animal dialog "Obrót stada": one herd row with all its counts. Each control is
// bound to a field of the current herd row; the dataset's reactions fill the derived
// values as soon as a value reaches its field. "Zapisz i zamknij" stores a changed row;
// closing the dialog in any way discards what is still unsaved, so a row started with
// "Dodaj" and closed untouched is never stored.
#include <QDialog>
#include <QHash>
#include <QVariantMap>

class QPushButton;

namespace kes {
class DBEdit;
class DBLookupComboBox;
class Dataset;
class TDM;
} // namespace kes

namespace kes::herd {

class TFormAnimalOs : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAnimalOs(TDM &dm, QWidget *parent = nullptr);

    DBEdit *edit(const QString &field) const { return m_edits.value(field.toLower()); }
    DBLookupComboBox *typeChoice() const { return m_type; }
    QPushButton *saveButton() const { return m_save; }

    // "Zapisz i zamknij".
    void b_saveClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DBEdit *addEdit(const QString &field, bool readOnly);
    void typeChosen();
    // Opens or closes the four housing boxes by the flags G_c, P_c, Bz_c and So_c.
    void setHousingBoxes(const QVariantMap &flags);

    TDM &m_dm;
    Dataset *m_herd;
    DBLookupComboBox *m_type;
    QPushButton *m_save;
    QHash<QString, DBEdit *> m_edits; // lower-case field
};

} // namespace kes::herd
