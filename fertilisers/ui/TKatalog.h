#pragma once
// The catalogue windows of the menu "Katalogi": "Katalog nawozów naturalnych" (TKatalog_nn
// over t_list_natural_sprav) and "Katalog nawozów mineralnych" (TKatalog_nm over
// t_list_mineral_sprav). Each has a navigator, an add and a delete button, and a grid
// with a search panel; a double click or the add button opens the entry dialog. Closing
// the window clears the search, so the next opening shows every entry.
#include <QDialog>
#include <functional>

class QToolButton;

namespace kes {
class DBGrid;
class Dataset;
class TDM;
} // namespace kes

namespace kes::ui {

class TKatalog : public QDialog
{
    Q_OBJECT
public:
    kes::DBGrid *grid() const { return m_grid; }
    QToolButton *button(const QString &objectName) const;

    void b_addClick();    // a new entry in the entry dialog
    void b_deleteClick(); // delete the current entry after the question
    void gridDblClick();  // the entry dialog on the current entry
    void done(int result) override;

protected:
    TKatalog(kes::TDM &dm, bool natural, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    void openEntryDialog();
    bool currentEntryShown() const;
    kes::TDM &m_dm;
    bool m_natural;
    kes::Dataset *m_catalogue;
    kes::DBGrid *m_grid;
};

class TKatalog_nn : public TKatalog
{
    Q_OBJECT
public:
    explicit TKatalog_nn(kes::TDM &dm, QWidget *parent = nullptr) : TKatalog(dm, true, parent) {}
};

class TKatalog_nm : public TKatalog
{
    Q_OBJECT
public:
    explicit TKatalog_nm(kes::TDM &dm, QWidget *parent = nullptr) : TKatalog(dm, false, parent) {}
};

} // namespace kes::ui
