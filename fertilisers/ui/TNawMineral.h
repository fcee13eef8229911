#pragma once
// "Nawozy mineralne": the current purchase of the farm's mineral list (a new one started
// by the add button, or the row double-clicked). Picking a catalogue entry fills the five
// contents; emptying the name clears them. "Zapisz i zamknij" stores the purchase with its
// date, offers to add an unknown name to the catalogue and recomputes the balance; closing
// the dialog in any other way drops what is unsaved (a new row disappears). While the
// dialog is open the mineral grid is not updated; on closing, the plan's mineral
// applications are refreshed so that they show the changed name and nitrogen.
#include <QDialog>
#include <QHash>

class QComboBox;
class QPushButton;

namespace kes {
class DBDateEdit;
class DBEdit;
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

class TNawMineral : public QDialog
{
    Q_OBJECT
public:
    explicit TNawMineral(kes::TDM &dm, QWidget *parent = nullptr);
    ~TNawMineral() override;

    QComboBox *nameBox() const { return m_name; }
    kes::DBEdit *edit(const QString &field) const { return m_edits.value(field.toLower()); }
    kes::DBDateEdit *dateEdit() const { return m_date; }
    QPushButton *saveButton() const { return m_save; }

    void entryChosen(int index);
    void b_saveClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    kes::DBEdit *addEdit(const QString &field);
    void nameTyped(const QString &text);
    void loadName();

    kes::TDM &m_dm;
    kes::Dataset *m_list;
    QComboBox *m_name;
    kes::DBDateEdit *m_date;
    QPushButton *m_save;
    QHash<QString, kes::DBEdit *> m_edits; // lower-case field
    bool m_loading = false;
    bool m_controlsDisabled = false;
};

} // namespace kes::ui
