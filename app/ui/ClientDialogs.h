#pragma once
// The dialogs of the client list: "Dodaj nowego klienta" and "Wyszukaj klienta".
#include <QDialog>
#include <QVariant>
#include <memory>

class QLineEdit;
class QPushButton;

namespace kes {
class TDM;
class BindingFreeze;
class DBEdit;
class DBLookupComboBox;
} // namespace kes

namespace kes::ui {

// Appends a new client row on opening; "Dodaj" stores it after the farm-number check,
// closing in any other way drops it and the client that was current stays current. While
// the dialog is open the client list and the farm form behind it stay as they were.
class TAddClient : public QDialog
{
    Q_OBJECT
public:
    TAddClient(kes::TDM &dm, QWidget *parent = nullptr);
    ~TAddClient() override;
    void b_addClick();
    void updateAddEnabled();

    kes::DBEdit *ed_code = nullptr;
    kes::DBEdit *ed_name = nullptr;
    kes::DBLookupComboBox *cb_year = nullptr;
    kes::DBLookupComboBox *cb_woj = nullptr;
    kes::DBLookupComboBox *cb_pow = nullptr;
    kes::DBLookupComboBox *cb_gmina = nullptr;
    QPushButton *b_add = nullptr;

protected:
    void done(int result) override;

private:
    void dropNewClient();

    kes::TDM &m_dm;
    bool m_saved = false;
    QVariant m_previousId; // the client current when the dialog opened
    std::unique_ptr<kes::BindingFreeze> m_freeze;
};

// Filters the client list by a text found in the farm number or name (hidden clients too).
class TFindClient : public QDialog
{
    Q_OBJECT
public:
    TFindClient(kes::TDM &dm, QWidget *parent = nullptr);
    void b_searchClick();
    QLineEdit *ed_search = nullptr;
    QPushButton *b_search = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    kes::TDM &m_dm;
};

} // namespace kes::ui
