/*
 * Holds the add-client and find-client dialogs, which both work on the shared client dataset.
 * TAddClient appends a row in the constructor and keeps the window behind frozen on the previous
 * client. Its edits write into the new row, and "Dodaj" checks the farm number and then posts the
 * row. Any other way out, whether done() or the destructor, cancels the unsaved row and goes back
 * to the client that was current before. TFindClient upper-cases the search text and applies it to
 * the client dataset.
 */
#include "ClientDialogs.h"

#include "ClientControls.h"
#include "ClientRegistry.h"
#include "DataModule.h"
#include "Messages.h"
#include "widgets/BindingFreeze.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/EnterAsTab.h"
#include "widgets/UiErrors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

TAddClient::TAddClient(kes::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AddClient"));
    setWindowTitle(QStringLiteral("Dodaj nowego klienta"));
    Dataset *client = dm.t_info_n_natur;
    // A change still being edited on the farm page is settled first, as appending would.
    client->checkBrowseMode();
    // An invalid QVariant here means there is no previous client to return to, because the dataset
    // was closed or empty.
    m_previousId = client->isOpen() && !client->isEmpty() ? client->value(QStringLiteral("id")) : QVariant();
    // The window behind keeps showing the current client while the new one is typed.
    m_freeze = std::make_unique<kes::BindingFreeze>(client);
    // The dataset stays in insert state for the whole dialog. Every bound control below edits this
    // new row until it is posted or cancelled.
    client->append();

    auto *warning = new QLabel(QStringLiteral("Drogi Użytkowniku! Zachowaj ostrożność podczas wprowadzania informacji. W przyszłości "
                                              "poprawienie błędnie wprowadzonego \"Indywidualnego numeru gospodarstwa\" nie będzie możliwe."),
                               this);
    warning->setObjectName(QStringLiteral("lbl_warning"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    ed_code = new kes::DBEdit(this);
    ed_code->setObjectName(QStringLiteral("ed_code"));
    ed_code->bind(client, QStringLiteral("code_firm"));
    ed_code->setUpperCase(true);
    // The farm number is limited to nine characters and typed in upper case.
    ed_code->setMaxLength(9);
    ed_name = new kes::DBEdit(this);
    ed_name->setObjectName(QStringLiteral("ed_name"));
    ed_name->bind(client, QStringLiteral("name_firm"));
    ed_name->setUpperCase(true);
    cb_year = clientLookupBox(this, client, QStringLiteral("cb_year"), QStringLiteral("year"));
    // The year list opens at the year of the client worked on so far, not at the first year.
    if (m_previousId.isValid())
        cb_year->setOpenAt(m_dm.db().scalar(QStringLiteral("select id_year from t_info where id = ?"), {m_previousId}));
    cb_woj = clientLookupBox(this, client, QStringLiteral("cb_woj"), QStringLiteral("Woj_name"));
    cb_pow = clientLookupBox(this, client, QStringLiteral("cb_pow"), QStringLiteral("Pow_name"));
    cb_gmina = clientLookupBox(this, client, QStringLiteral("cb_gmina"), QStringLiteral("Gmina_name"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Numer identyfikacyjny gospodarstwa"), ed_code);
    form->addRow(QStringLiteral("Imię i nazwisko rolnika (Nazwa)"), ed_name);
    form->addRow(QStringLiteral("Rok gospodarczy"), cb_year);
    form->addRow(QStringLiteral("Województwo:"), cb_woj);
    form->addRow(QStringLiteral("Powiat:"), cb_pow);
    form->addRow(QStringLiteral("Gmina:"), cb_gmina);

    b_add = new QPushButton(QStringLiteral("Dodaj"), this);
    b_add->setObjectName(QStringLiteral("b_add"));
    b_add->setEnabled(false);
    // Not auto-default, so gaining focus does not make "Dodaj" the dialog's default button.
    b_add->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b_add);
    auto *main = new QVBoxLayout(this);
    main->addWidget(warning);
    main->addLayout(form);
    main->addLayout(buttons);
    setMinimumWidth(520);

    setTabOrder(ed_code, ed_name);
    setTabOrder(ed_name, cb_year);
    setTabOrder(cb_year, cb_woj);
    setTabOrder(cb_woj, cb_pow);
    setTabOrder(cb_pow, cb_gmina);
    setTabOrder(cb_gmina, b_add);
    kes::EnterAsTab::install(this);

    for (QLineEdit *e : {static_cast<QLineEdit *>(ed_code), static_cast<QLineEdit *>(ed_name)})
        connect(e, &QLineEdit::textChanged, this, &TAddClient::updateAddEnabled);
    for (QComboBox *c : {static_cast<QComboBox *>(cb_year), static_cast<QComboBox *>(cb_woj), static_cast<QComboBox *>(cb_pow),
                         static_cast<QComboBox *>(cb_gmina)})
        connect(c, &QComboBox::currentTextChanged, this, &TAddClient::updateAddEnabled);
    // Changes made to fields directly on the dataset also re-check the button, not only typing in
    // the controls.
    connect(client, &Dataset::fieldChanged, this, &TAddClient::updateAddEnabled);
    connect(b_add, &QPushButton::clicked, this, [this] {
        try {
            b_addClick();
        } catch (const std::exception &e) {
            showUiError(e);
        }
    });
}

TAddClient::~TAddClient()
{
    // Runs even when the dialog is destroyed without done(). Exceptions are caught because a
    // destructor must not let them escape.
    try {
        dropNewClient();
    } catch (const std::exception &e) {
        showUiError(e);
    }
}

void TAddClient::dropNewClient()
{
    // Cancels only a row that was not saved and is still being inserted. After done() has
    // cancelled it, the destructor's later call finds no insert and skips the cancel and relocate.
    if (!m_saved && m_dm.t_info_n_natur->state() == Dataset::Insert) {
        m_dm.t_info_n_natur->cancel();
        if (m_previousId.isValid())
            m_dm.t_info_n_natur->locate(QStringLiteral("id"), m_previousId);
    }
    if (m_freeze)
        m_freeze->release();
}

void TAddClient::updateAddEnabled()
{
    bool all = true;
    for (QLineEdit *e : {static_cast<QLineEdit *>(ed_code), static_cast<QLineEdit *>(ed_name)})
        all = all && !e->text().trimmed().isEmpty();
    for (QComboBox *c : {static_cast<QComboBox *>(cb_year), static_cast<QComboBox *>(cb_woj), static_cast<QComboBox *>(cb_pow),
                         static_cast<QComboBox *>(cb_gmina)})
        all = all && !c->currentText().trimmed().isEmpty();
    b_add->setEnabled(all);
}

void TAddClient::b_addClick()
{
    // Commits the typed text into the fields before the number check and the post.
    ed_code->commit();
    ed_name->commit();
    // A non-zero result rejects the number. The row stays in insert state so the user can correct
    // it.
    if (correct_num_ident(ed_code->text()) != 0) {
        m_dm.messages().information(QStringLiteral("Numer identyfikacyjny gospodarstwa jest nieprawidłowy!"));
        return;
    }
    Dataset *client = m_dm.t_info_n_natur;
    client->post();
    // After the post, the data is refreshed and the cursor moves to the last row.
    client->refresh();
    client->last();
    // Set before accept() so that done() keeps the row instead of cancelling it.
    m_saved = true;
    accept();
}

void TAddClient::done(int result)
{
    // Closing without "Dodaj" drops the new row.
    try {
        dropNewClient();
    } catch (const std::exception &e) {
        showUiError(e);
    }
    // Once the row is saved, the dialog reports Accepted whatever result it was closed with.
    QDialog::done(m_saved ? QDialog::Accepted : result);
}

TFindClient::TFindClient(kes::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FindClient"));
    setWindowTitle(QStringLiteral("Wyszukaj klienta"));
    ed_search = new QLineEdit(this);
    ed_search->setObjectName(QStringLiteral("ed_search"));
    // textEdited fires only on user input, not on setText, so upper-casing here does not call
    // itself again. The cursor position is put back because setText moves the cursor to the end.
    connect(ed_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int pos = ed_search->cursorPosition();
        ed_search->setText(text.toUpper());
        ed_search->setCursorPosition(pos);
    });
    b_search = new QPushButton(QStringLiteral("Szukaj"), this);
    b_search->setObjectName(QStringLiteral("b_search"));
    b_search->setDefault(true); // Enter in the dialog searches
    auto *row = new QHBoxLayout(this);
    row->addWidget(ed_search, 1);
    row->addWidget(b_search);
    setMinimumWidth(380);
    connect(b_search, &QPushButton::clicked, this, [this] {
        try {
            b_searchClick();
        } catch (const std::exception &e) {
            showUiError(e);
        }
    });
}

void TFindClient::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus and select-all on each showing, so a reused dialog starts with the previous search
    // selected, ready to be typed over.
    ed_search->setFocus();
    ed_search->selectAll();
}

void TFindClient::b_searchClick()
{
    // Searches the shared client dataset with the typed text, then closes the dialog as accepted.
    applyClientSearch(*m_dm.t_info_n_natur, ed_search->text());
    accept();
}

} // namespace kes::ui
