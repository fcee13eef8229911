#pragma once
// "Nawozy naturalne do dyspozycji": the current row of the farm's natural list (a new
// one started by "Dodać obornik", or the row double-clicked). Picking a catalogue entry
// copies its kind, group, name, nitrogen and contents into the row; the name may also be
// typed freely. "Zapisz i zamknij" is enabled while a quantity is given and the nitrogen
// per unit is not 0,00; it stores the row and recomputes its balance. Closing the dialog
// in any other way drops what is unsaved (a new row disappears).
#include <QDialog>
#include <QHash>
#include <QVariant>

class QComboBox;
class QPushButton;

namespace kes {
class DBCheckBox;
class DBEdit;
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

class TNawNatural : public QDialog
{
    Q_OBJECT
public:
    explicit TNawNatural(kes::TDM &dm, QWidget *parent = nullptr);

    QComboBox *nameBox() const { return m_name; }
    kes::DBEdit *edit(const QString &field) const { return m_edits.value(field.toLower()); }
    kes::DBCheckBox *boughtBox() const { return m_bought; }
    QPushButton *saveButton() const { return m_save; }

    // A catalogue entry chosen from the drop-down (by its position in the list).
    void entryChosen(int index);
    // "Zapisz i zamknij".
    void b_saveClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    kes::DBEdit *addEdit(const QString &field);
    void nameTyped(const QString &text);
    void updateSaveButton();
    void loadName();

    kes::TDM &m_dm;
    kes::Dataset *m_list;
    QComboBox *m_name;
    kes::DBCheckBox *m_bought;
    QPushButton *m_save;
    QHash<QString, kes::DBEdit *> m_edits; // lower-case field
    QVariant m_termId;                     // source of nitrogen of the entry picked
    bool m_loading = false;
};

} // namespace kes::ui
