/*
 * Builds the farm-data page over the client dataset t_info_n_natur. Every edit, lookup box and
 * check box is bound to a field of the current client row, so moving in the client list refills
 * the page. Editing the row enables the save button. Saving commits the two upper-case edits,
 * posts or cancels the row, and hands a header text to onSaved. The period label is rewritten from
 * the year's display text after a scroll, after a cancel, or when id_year changes. The print
 * button passes the row's year and client ids to onPrintTitle when that callback is set.
 */
#include "FarmInfoPage.h"

#include "ClientControls.h"
#include "ClientRegistry.h"
#include "DataModule.h"
#include "Messages.h"
#include "widgets/DBCheckBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBLookupComboBox.h"
#include "widgets/UiErrors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kes::ui {

namespace {
// Captions sit at the bottom-left of their cell, so each one stays close to the control in the
// grid row below it.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return l;
}
} // namespace

TFarmInfoPage::TFarmInfoPage(kes::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FarmInfoPage"));
    Dataset *client = dm.t_info_n_natur;

    // Each edit is bound to a field of the current client row. Upper case is forced only for the
    // farm number and the name.
    auto edit = [&](const QString &name, const QString &field, bool upper = false) {
        auto *e = new kes::DBEdit(this);
        e->setObjectName(name);
        e->bind(client, field);
        e->setUpperCase(upper);
        return e;
    };
    DBEditEh_code = edit(QStringLiteral("DBEditEh1"), QStringLiteral("code_firm"), true);
    // The farm number cannot be typed here. The length of 9 matches the check in
    // b_save_info_navClick, which warns when the text is shorter.
    DBEditEh_code->setReadOnly(true);
    DBEditEh_code->setMaxLength(9);
    DBEditEh_name = edit(QStringLiteral("DBEditEh2"), QStringLiteral("name_firm"), true);
    auto *adress = edit(QStringLiteral("DBEditEh3"), QStringLiteral("adress_firm"));
    auto *codePost = edit(QStringLiteral("DBEditEh4"), QStringLiteral("code_post"));
    // A Qt input mask of five required digits around a dash, which is why the maximum length is 6.
    codePost->setEditMask(QStringLiteral("99-999"));
    codePost->setMaxLength(6);
    codePost->setMaximumWidth(90);
    auto *namePost = edit(QStringLiteral("DBEditEh5"), QStringLiteral("name_post"));
    auto *phone = edit(QStringLiteral("DBEditEh7"), QStringLiteral("phone"));
    phone->setEditMask(QStringLiteral("+48-999-999-999"));
    phone->setMaximumWidth(160);
    auto *email = edit(QStringLiteral("DBEditEh8"), QStringLiteral("email"));

    // The lookup boxes show display fields of the client row. The year box also drives the period
    // caption through the id_year change handler below.
    DBLookupComboboxEh_year = clientLookupBox(this, client, QStringLiteral("DBLookupComboboxEh_year"), QStringLiteral("year"));
    DBLookupComboboxEh_year->setMaximumWidth(120);
    DBLookupComboboxEh_woj = clientLookupBox(this, client, QStringLiteral("DBLookupComboboxEh1"), QStringLiteral("Woj_name"));
    DBLookupComboboxEh_pow = clientLookupBox(this, client, QStringLiteral("DBLookupComboboxEh2"), QStringLiteral("Pow_name"));
    DBLookupComboboxEh_gmina = clientLookupBox(this, client, QStringLiteral("DBLookupComboboxEh3"), QStringLiteral("Gmina_name"));

    lbl_period = new QLabel(this);
    lbl_period->setObjectName(QStringLiteral("lbl_period"));
    QFont bold = lbl_period->font();
    bold.setBold(true);
    lbl_period->setFont(bold);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // Using r++ on the last widget of a grid row moves on to the next row. Traced: period 0, year
    // caption 1, year 2, both captions 3, code and name 4, address and post-code captions 5.
    int r = 0;
    grid->addWidget(lbl_period, r++, 0, 1, 3);
    grid->addWidget(caption(QStringLiteral("Rok gospodarczy"), this), r++, 0);
    grid->addWidget(DBLookupComboboxEh_year, r++, 0);
    grid->addWidget(caption(QStringLiteral("Numer identyfikacyjny gospodarstwa"), this), r, 0);
    grid->addWidget(caption(QStringLiteral("Imię i nazwisko rolnika (Nazwa)"), this), r++, 1, 1, 2);
    grid->addWidget(DBEditEh_code, r, 0);
    grid->addWidget(DBEditEh_name, r++, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Miejscowość, ulica, numer domu:"), this), r, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Kod pocztowy:"), this), r, 2);
    ++r;
    grid->addWidget(adress, r, 0, 1, 2);
    grid->addWidget(codePost, r++, 2);
    grid->addWidget(caption(QStringLiteral("Poczta:"), this), r++, 0);
    grid->addWidget(namePost, r++, 0);
    grid->addWidget(caption(QStringLiteral("Województwo:"), this), r, 0);
    grid->addWidget(caption(QStringLiteral("Powiat:"), this), r, 1);
    grid->addWidget(caption(QStringLiteral("Gmina:"), this), r++, 2);
    grid->addWidget(DBLookupComboboxEh_woj, r, 0);
    grid->addWidget(DBLookupComboboxEh_pow, r, 1);
    grid->addWidget(DBLookupComboboxEh_gmina, r++, 2);
    grid->addWidget(caption(QStringLiteral("Numer telefonu:"), this), r, 0);
    grid->addWidget(caption(QStringLiteral("Adres e-mail:"), this), r++, 1);
    grid->addWidget(phone, r, 0);
    grid->addWidget(email, r++, 1);
    // Each of the three columns keeps at least 230 pixels, so the spans over two columns line up
    // with the single columns.
    for (int c = 0; c < 3; ++c)
        grid->setColumnMinimumWidth(c, 230);

    auto *mix = new QGroupBox(QStringLiteral("Informacje o gospodarowaniu nawozami naturalnymi"), this);
    mix->setObjectName(QStringLiteral("GroupBox_mix"));
    auto *mixLayout = new QHBoxLayout(mix);
    const QList<QPair<QString, QString>> flags = {{QStringLiteral("Obornik mieszany"), QStringLiteral("Ob_mix")},
                                                  {QStringLiteral("Pomiot mieszany"), QStringLiteral("Pomiot_mix")},
                                                  {QStringLiteral("Gnojowica mieszana"), QStringLiteral("Gnca_mix")},
                                                  {QStringLiteral("Odchody mieszane"), QStringLiteral("Odch_mix")}};
    // The check box object names are built from the field name, for example DBCheckBoxEh_Ob_mix.
    for (const auto &[text, field] : flags) {
        auto *box = new kes::DBCheckBox(text, mix);
        box->setObjectName(QStringLiteral("DBCheckBoxEh_") + field);
        box->bind(client, field);
        mixLayout->addWidget(box);
    }
    mixLayout->addStretch();

    b_print_title = new QPushButton(QStringLiteral("Wydrukuj stronę tytułową planu nawozów"), this);
    b_print_title->setObjectName(QStringLiteral("b_print_title"));
    b_save_info_nav = new QPushButton(QStringLiteral("Zapisz informacje"), this);
    b_save_info_nav->setObjectName(QStringLiteral("b_save_info_nav"));
    // The button stays disabled until the row enters edit mode, when t_info_n_naturAfterEdit
    // enables it.
    b_save_info_nav->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(b_print_title);
    buttons->addWidget(b_save_info_nav);
    buttons->addStretch();

    // The form keeps a readable width on wide screens.
    auto *body = new QWidget(this);
    body->setMaximumWidth(1100);
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addWidget(mix);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->addStretch();
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(body);
    page->addStretch();

    // A failure while saving, such as a post that throws, is shown to the user instead of leaving
    // the slot.
    connect(b_save_info_nav, &QPushButton::clicked, this, [this] {
        try {
            b_save_info_navClick();
        } catch (const std::exception &e) {
            showUiError(e);
        }
    });
    connect(b_print_title, &QPushButton::clicked, this, [this] {
        Dataset *client = m_dm.t_info_n_natur;
        // The ids come from the row as it is now, so a year chosen but not yet posted is the one
        // passed on.
        if (onPrintTitle && client->isOpen() && !client->isEmpty())
            onPrintTitle(client->value(QStringLiteral("id_year")).toLongLong(), client->value(QStringLiteral("id")).toLongLong());
        else if (onPrintTitle)
            onPrintTitle(0, 0);
        else
            m_dm.messages().information(QStringLiteral("Wydruk strony tytułowej nie jest jeszcze dostępny."));
    });
    connect(client, &Dataset::afterEdit, this, &TFarmInfoPage::t_info_n_naturAfterEdit);
    connect(client, &Dataset::fieldChanged, this, [this](const QString &field) {
        // Only a change of id_year refreshes the caption, and the name is matched without regard
        // to case.
        if (field.compare(QStringLiteral("id_year"), Qt::CaseInsensitive) == 0)
            updatePeriod();
    });
    connect(client, &Dataset::afterScroll, this, &TFarmInfoPage::updatePeriod);
    connect(client, &Dataset::afterCancel, this, &TFarmInfoPage::updatePeriod);
    updatePeriod();
}

void TFarmInfoPage::t_info_n_naturAfterEdit() { b_save_info_nav->setEnabled(true); }

void TFarmInfoPage::updatePeriod()
{
    Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty())
        return;
    const QString year = client->displayText(QStringLiteral("year"));
    // An empty year text leaves the previous caption in place.
    if (!year.isEmpty())
        lbl_period->setText(reportingPeriodCaption(year));
}

void TFarmInfoPage::b_save_info_navClick()
{
    Dataset *client = m_dm.t_info_n_natur;
    // The typed text is committed first, so it reaches the fields before isModified is checked.
    DBEditEh_code->commit();
    DBEditEh_name->commit();
    if (client->isEditing() && client->isModified()) {
        // The notice does not stop the save: the row is posted right after it.
        if (DBEditEh_code->text().size() < 9)
            m_dm.messages().information(QStringLiteral("Numer identyfikacyjny gospodarstwa nie może być krótsza niż 9 znaków!"));
        client->post();
    } else if (client->isEditing()) {
        client->cancel();
    }
    // The year in the header comes from the selector's current text, not from the row.
    const QString header = clientHeaderText(DBLookupComboboxEh_year->currentText(), client->displayText(QStringLiteral("code_firm")),
                                            client->displayText(QStringLiteral("name_firm")));
    // The button is disabled again until the next edit.
    b_save_info_nav->setEnabled(false);
    if (onSaved)
        onSaved(header);
}

} // namespace kes::ui
