#pragma once
// "Nawozy mineralne": the current purchase of the farm's mineral list (a new one started
// by the add button, or the row double-clicked). Picking a catalogue entry fills the five
// contents; emptying the name clears them. "Zapisz i zamknij" stores the purchase with its
// date, offers to add an unknown name to the catalogue and recomputes the balance; closing
// the dialog in any other way drops what is unsaved (a new row disappears). While the
// dialog is open the mineral grid is not updated; on closing, the plan's mineral
// applications are refreshed so that they show the changed name and nitrogen.
#include "ListRowDialog.h"

namespace kes {
class DBDateEdit;
} // namespace kes

namespace kes::ui {

class TNawMineral : public ListRowDialog
{
    Q_OBJECT
public:
    explicit TNawMineral(kes::TDM &dm, QWidget *parent = nullptr);
    ~TNawMineral() override;

    kes::DBDateEdit *dateEdit() const { return m_date; }

    void entryChosen(int index) override;

protected:
    void showEvent(QShowEvent *event) override;
    void nameSet(const QString &text) override;
    bool store() override;
    void closing() override;

private:
    kes::DBDateEdit *m_date;
    bool m_controlsDisabled = false;
};

} // namespace kes::ui
