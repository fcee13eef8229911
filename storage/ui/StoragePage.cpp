/*
 * Builds the page for storing natural fertilisers: a scroll area holding the two commands, the
 * yes/no and figure questions bound to the dataset t_Plita, an italic note on the cattle
 * computation and a read-only grid of the fifteen results. Each command and the show handler go
 * through run, so a thrown std::exception is shown to the user instead of leaving the Qt slot.
 * Saving first commits every answer edit to the row, takes the client and year from
 * t_info_n_natur, then hands over to saveAndRecalc. Printing saves first and prints only when that
 * succeeds. Dataset signals keep the save button and the note in step with the current row.
 */
#include "StoragePage.h"

#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DataModule.h"
#include "UiErrors.h"
#include "Utils_prog.h"
#include "storage/Plita.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kes::storage {

namespace {

// One question: the dataset field it is bound to and its text, which is stored as UTF-8.
struct Question
{
    const char *field;
    const char *text;
};

// The yes/no questions in display order; chk_8 gets a bound box too, but that box is hidden.
const Question kChecks[] = {
    {"chk_1", "Czy  obornik z głębokiej ściółki jest przechowywany na płycie obornikowej?"},
    {"chk_2", "Czy odchody z \"systemu otwartego\" są przechowywane na płycie obornikowej?"},
    {"chk_3", "Czy bydło opasowe przeważa w obsadzie bydła?"},
    {"chk_4", "Czy utrzymywane w gospodarstwie zwierzęta i ptaki korzystają z wypasu?"},
    {"chk_5", "Czy jest stosowany system bezściołowy dla drobiu, system częściowo-rusztowy dla świń?"},
    {"chk_6", "Czy gnojowica (tylko faza ciekła) jest separowana?"},
    {"chk_7", "Czy jest zadaszenie płyty obornikowej lub przykrycie zbiornika na gnojowicę?"},
    {"chk_8", "Kwalifikować krów-mamek jako mlecznych do obliczeń wymiarów płyt/zbiorników na nawozy naturalne?"},
};

// The figure questions in display order; the answer edits are created in this order, so m_answers
// is committed in it too.
const Question kEdits[] = {
    {"W", "Jaka wysokość składowania obornika na płycie (w metrach)?"},
    {"G2", "Jaka powierzchnia wybiegu niezadaszonego - ściółka (płytka obora- gnojówka) (w m2)?"},
    {"G3", "Jaka powierzchnia wybiegu niezadaszonego - bezściółkowo (gnojowica) (w m2)?"},
    {"H1", "Ile obornika stosowano w kompleksowych procesach technologicznych przetwarzania obornika (w %)?"},
    {"H3", "Ile gnojowicy stosowano w kompleksowych procesach technologicznych przetwarzania gnojowicy (w %)?"},
    {"U1", "Ilość zbycia nawozów naturalnych (obornik) na podstawie umów (w %)?"},
    {"U2", "Ilość zbycia nawozów naturalnych (gnojówka) na podstawie umów (w %)?"},
    {"U3", "Ilość zbycia nawozów naturalnych (gnojowica) na podstawie umów (w %)?"},
};

// Builds the bold, centred, word-wrapped label in a styled frame that is used for every heading of
// the results grid.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMargin(3);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TStoragePage::TStoragePage(kes::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("ts_plita_ob"));
    kes::Dataset *plita = dm.t_Plita;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);

    // Commands.
    auto *buttons = new QHBoxLayout;
    // Starts disabled. The row's afterEdit and afterInsert signals or enableSave turn it on, and a
    // successful save turns it off.
    b_Save_plita = new QPushButton(QStringLiteral("Zapisz i przelicz"), body);
    b_Save_plita->setObjectName(QStringLiteral("b_Save_plita"));
    b_Save_plita->setEnabled(false);
    b_print_plita = new QPushButton(QStringLiteral("Raport"), body);
    b_print_plita->setObjectName(QStringLiteral("b_print_plita"));
    b_print_plita->setToolTip(QStringLiteral("Wymiary zbiorników/płyt na nawozy naturalnych"));
    // Each button is made 32 px wider than its caption so that the caption is not cut off.
    for (QPushButton *b : {b_Save_plita, b_print_plita})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 32);
    buttons->addWidget(b_Save_plita);
    buttons->addWidget(b_print_plita);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Both clicks go through run, so an error thrown while saving or printing is shown instead of
    // escaping the slot.
    connect(b_Save_plita, &QPushButton::clicked, this, [this] { run([this] { b_Save_plitaClick(); }); });
    connect(b_print_plita, &QPushButton::clicked, this, [this] { run([this] { b_print_plitaClick(); }); });

    // Questions: the yes/no ones, then the figures.
    auto *questions = new QGroupBox(QStringLiteral("Informacje o przechowywaniu nawozów naturalnych"), body);
    auto *qGrid = new QGridLayout(questions);
    qGrid->setHorizontalSpacing(10);
    qGrid->setVerticalSpacing(3);
    int row = 0;
    for (const Question &q : kChecks) {
        auto *box = new kes::DBCheckBox(QString::fromUtf8(q.text), questions);
        box->setObjectName(QStringLiteral("chk_") + QString::fromLatin1(q.field).mid(4));
        box->bind(plita, QString::fromLatin1(q.field));
        // Not used by the sizing: kept in the row, not asked.
        if (qstrcmp(q.field, "chk_8") == 0) {
            box->setVisible(false);
            continue;
        }
        // Each visible box spans both grid columns. Row is only advanced for boxes that are shown,
        // so the hidden chk_8 leaves no gap.
        qGrid->addWidget(box, row++, 0, 1, 2);
    }
    for (const Question &q : kEdits) {
        auto *label = new QLabel(QString::fromUtf8(q.text), questions);
        label->setWordWrap(true);
        auto *edit = new kes::DBEdit(questions);
        edit->setObjectName(QStringLiteral("e_") + QString::fromLatin1(q.field));
        edit->bind(plita, QString::fromLatin1(q.field));
        edit->setFixedWidth(90);
        edit->setAlignment(Qt::AlignRight);
        label->setBuddy(edit);
        qGrid->addWidget(label, row, 0);
        qGrid->addWidget(edit, row++, 1, Qt::AlignLeft);
        // Only the answer edits are collected, not the result edits, so that the save can commit
        // what was typed before recomputing.
        m_answers << edit;
        if (qstrcmp(q.field, "W") == 0)
            e_W = edit;
        else if (qstrcmp(q.field, "U1") == 0)
            e_U1 = edit;
        else if (qstrcmp(q.field, "U2") == 0)
            e_U2 = edit;
    }
    qGrid->setColumnStretch(0, 1);
    layout->addWidget(questions);
    // The handler is tied to textEdited, which fires on typing and not when the text is set from
    // code. run calls the command at once, while the captured text still exists.
    connect(e_U1, &QLineEdit::textEdited, this, [this](const QString &text) { run([&] { e_U1Change(text); }); });

    Label10 = new QLabel(body);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setWordWrap(true);
    QFont noteFont = Label10->font();
    noteFont.setItalic(true);
    Label10->setFont(noteFont);
    layout->addWidget(Label10);

    // Results: three objects by five figures.
    auto *results = new QGroupBox(QStringLiteral("Wyniki obliczeń"), body);
    auto *rGrid = new QGridLayout(results);
    rGrid->setSpacing(2);
    rGrid->addWidget(heading(QStringLiteral("Obiekty do gromadzenia Nawozów Naturalnych"), results), 0, 0);
    const QStringList columns{QStringLiteral("Ilość DJP średnioroczna"), QStringLiteral("Powierzchnia lub pojemność na 1 DJP, m2/m3:"),
                              QStringLiteral("Wielkość obiektów do gromadzenia nawozów naturalnych:"),
                              QStringLiteral("Nie biorąc pod uwagę zbycia nawozów na podstawie umów"),
                              QStringLiteral("Z uwagi na zbycia nawozów na podstawie umów")};
    for (int c = 0; c < columns.size(); ++c)
        rGrid->addWidget(heading(columns[c], results), 0, c + 1);
    const QStringList objects{QStringLiteral("Powierzchnia płyt obornikowych, m2"), QStringLiteral("Objętość zbiorników na gnojówkę, m3"),
                              QStringLiteral("Objętość zbiorników na gnojowicę, m3")};
    for (int r = 0; r < 3; ++r) {
        auto *label = new QLabel(objects[r], results);
        rGrid->addWidget(label, r + 1, 0);
        for (int c = 0; c < 5; ++c) {
            // Row r, column c holds X1_(1 + r + 3c).
            const QString field = QStringLiteral("X1_%1").arg(1 + r + 3 * c);
            auto *value = new kes::DBEdit(results);
            value->setObjectName(QStringLiteral("e_") + field);
            value->bind(plita, field);
            value->setReadOnly(true);
            value->setDisplayFormat(QStringLiteral("#0.#0"));
            value->setAlignment(Qt::AlignRight);
            // The result fields take no focus, so tabbing moves only through the questions.
            value->setFocusPolicy(Qt::NoFocus);
            rGrid->addWidget(value, r + 1, c + 1);
        }
    }
    // The label column stretches 3 against 2 for each of the five figure columns.
    rGrid->setColumnStretch(0, 3);
    for (int c = 1; c <= 5; ++c)
        rGrid->setColumnStretch(c, 2);
    layout->addWidget(results);
    layout->addStretch(1);

    // Any edit of the row, or a newly started row, makes the save button available.
    for (auto signal : {&Dataset::afterEdit, &Dataset::afterInsert})
        connect(plita, signal, this, [this] { b_Save_plita->setEnabled(true); });
    // After moving to another row, posting, cancelling or opening, the note is redrawn from the
    // current row's chk_3.
    for (auto signal : {&Dataset::afterScroll, &Dataset::afterPost, &Dataset::afterCancel, &Dataset::afterOpen})
        connect(plita, signal, this, &TStoragePage::updateNote);
    // A field change redraws the note only for chk_3, compared case-insensitively, because that is
    // the only field the note reads.
    connect(plita, &Dataset::fieldChanged, this, [this](const QString &field) {
        if (field.compare(QStringLiteral("chk_3"), Qt::CaseInsensitive) == 0)
            updateNote();
    });
    // Sets the note once at construction, before any dataset signal has fired.
    updateNote();
}

// Only exceptions derived from std::exception are caught. They are passed to showUiError, and the
// rest of the command is skipped.
void TStoragePage::run(const std::function<void()> &command)
{
    try {
        command();
    } catch (const std::exception &e) {
        kes::showUiError(e);
    }
}

void TStoragePage::enableSave() { b_Save_plita->setEnabled(true); }

// The base handler runs first. The show command then runs on every showing, not only the first
// one.
void TStoragePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    run([this] { ts_plita_obShow(); });
}

// The beef note is shown only when the dataset is open, has a current record and chk_3 is non-null
// and equal to 1. A closed dataset, no record, null or any other value gives the dairy note.
void TStoragePage::updateNote()
{
    const kes::Dataset *plita = m_dm.t_Plita;
    bool beef = false;
    if (plita->isOpen() && plita->recNo() >= 0) {
        const QVariant v = plita->value(QStringLiteral("chk_3"));
        beef = !v.isNull() && v.toInt() == 1;
    }
    Label10->setText(cattleNote(beef));
}

// Returns false, and leaves both outputs untouched, when the client dataset is closed, empty or
// has no current record; otherwise it reads id and id_year.
bool TStoragePage::clientIds(qint64 &idInfo, qint64 &idYear) const
{
    const kes::Dataset *client = m_dm.t_info_n_natur;
    if (!client->isOpen() || client->isEmpty() || client->recNo() < 0)
        return false;
    idInfo = client->value(QStringLiteral("id")).toLongLong();
    idYear = client->value(QStringLiteral("id_year")).toLongLong();
    return true;
}

// Does nothing when t_Plita is closed or no client is current.
void TStoragePage::ts_plita_obShow()
{
    kes::Dataset *plita = m_dm.t_Plita;
    qint64 idInfo = 0, idYear = 0;
    if (!plita->isOpen() || !clientIds(idInfo, idYear))
        return;
    // A new row takes the client and year of the current client (master link).
    if (plita->isEmpty())
        plita->append();
    // A null, blank or zero height is replaced by 2, the value that kHeightZeroMessage suggests,
    // because a height of 0 sizes nothing.
    const QVariant w = plita->value(QStringLiteral("W"));
    if (w.isNull() || w.toString().trimmed().isEmpty() || w.toDouble() == 0.0)
        plita->setValue(QStringLiteral("W"), 2);
    // Redrawn here because append may have started a row whose chk_3 is still empty.
    updateNote();
}

void TStoragePage::e_U1Change(const QString &text)
{
    // The share of liquid manure sold follows that of manure until it is typed itself.
    kes::Dataset *plita = m_dm.t_Plita;
    // Nothing is mirrored when the storage dataset has no current row.
    if (!plita->isOpen() || plita->recNo() < 0)
        return;
    // Clearing U1 also clears U2.
    if (text.trimmed().isEmpty()) {
        plita->setValue(QStringLiteral("U2"), QVariant());
        return;
    }
    try {
        // For example, typing 30 in U1 sets U2 to 30. A value typed into U2 afterwards stays until
        // U1 is edited again.
        plita->setValue(QStringLiteral("U2"), kes::parseFloat(text));
    } catch (const kes::ConvertError &) {
        // Not a number yet (being typed): U2 keeps its value.
    }
}

// Returns false, without recomputing, when an edit fails to commit, when no client is current or
// when saveAndRecalc refuses the row.
bool TStoragePage::b_Save_plitaClick()
{
    // Typed figures reach the row first.
    for (kes::DBEdit *edit : std::as_const(m_answers))
        if (!edit->commit())
            return false;
    qint64 idInfo = 0, idYear = 0;
    if (!clientIds(idInfo, idYear))
        return false;
    if (!saveAndRecalc(m_dm, idInfo, idYear))
        return false;
    // The button is disabled only after a successful recompute, so a refused save leaves it ready
    // for another try.
    b_Save_plita->setEnabled(false);
    return true;
}

// Printing follows only a successful save and recompute, so the report shows the current results.
// When printReport is unset, nothing is printed.
void TStoragePage::b_print_plitaClick()
{
    if (!b_Save_plitaClick())
        return;
    qint64 idInfo = 0, idYear = 0;
    // The client is read again after the save, and the arguments are passed year first and then
    // client, as printReport expects.
    if (printReport && clientIds(idInfo, idYear))
        printReport(kPlitaReport, idYear, idInfo);
}

} // namespace kes::storage
