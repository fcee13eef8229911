#pragma once
// "Nawozy naturalne do dyspozycji": the current row of the farm's natural list (a new
// one started by "Dodać obornik", or the row double-clicked). Picking a catalogue entry
// copies its kind, group, name, nitrogen and contents into the row; the name may also be
// typed freely. "Zapisz i zamknij" is enabled while a quantity is given and the nitrogen
// per unit is not 0,00; it stores the row and recomputes its balance. Closing the dialog
// in any other way drops what is unsaved (a new row disappears).
#include "ListRowDialog.h"

#include <QVariant>

namespace kes {
class DBCheckBox;
} // namespace kes

namespace kes::ui {

class TNawNatural : public ListRowDialog
{
    Q_OBJECT
public:
    explicit TNawNatural(kes::TDM &dm, QWidget *parent = nullptr);

    kes::DBCheckBox *boughtBox() const { return m_bought; }

    void entryChosen(int index) override;

protected:
    bool store() override;

private:
    void updateSaveButton();

    kes::DBCheckBox *m_bought;
    QVariant m_termId; // source of nitrogen of the entry picked
};

} // namespace kes::ui
