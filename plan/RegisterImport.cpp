#include "plan/RegisterImport.h"

#include "DataModule.h"
#include "PolishCount.h"
#include "Utils_prog.h"
#include "fertilisers/Balances.h"
#include "plan/PlotComputation.h"
#include "plan/csvparser.h"

#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>

namespace kes::plan {

const char *const RegisterFarmMismatchMessage = "Uwaga! Numer identyfikacyjny nie pasuje.";
const char *const RegisterReadErrorMessage = "Błąd odczytu z pliku!";
const char *const RegisterLoadErrorMessage = "Błąd modyfikacji danych grupy. Spróbuj ponownie";
const char *const RegisterLoadedQuestion =
    "Dane zostały załadowane do rejestru nawozów. Otworzyć okno zmiany danych rejestru nawozów?";

namespace {
CsvLayout PracticeLayout()
{
    return {QStringLiteral("pliku praktyk rolniczych"),
            QStringLiteral("4 oznaczenie działki rolnej; 11 data zastosowania (nawozy płynne); 13 rodzaj nawozu (kod); "
                           "14 data zastosowania (nawóz stały); 15 zasiew (razem co najmniej 15 kolumn rozdzielonych "
                           "\";\")"),
            15};
}

// Kind 1 (liquid) and 2 (solid) are the natural fertilisers the register takes; a row of
// any other kind is loaded with neither, so every load lists it.
bool isKnownKind(int pref)
{
    return pref == 1 || pref == 2;
}

// A register entry by plot, date and fertiliser: what tells a file loaded a second time.
QString entryKey(qint64 plot, const QString &date, qint64 fertiliser)
{
    return QStringLiteral("%1|%2|%3").arg(plot).arg(date).arg(fertiliser);
}

// A date of the file: day, month and a four-digit year, perhaps followed by a time of day.
const QRegularExpression &dottedDate()
{
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    return dotted;
}
} // namespace

QString farmNumberOfPracticeFile(const QString &path)
{
    return QFileInfo(path).fileName().mid(10, 9);
}

QDate practiceDate(const QString &text)
{
    // The usual "dd.mm.yyyy" read by hand; other shapes (one-digit day or month, a time of
    // day) go through the pattern.
    const QString t = text.trimmed();
    auto digit = [&t](int i) { return t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'); };
    if (t.size() == 10 && t.at(2) == QLatin1Char('.') && t.at(5) == QLatin1Char('.') && digit(0) && digit(1) && digit(3)
        && digit(4) && digit(6) && digit(7) && digit(8) && digit(9)) {
        auto number = [&t](int from, int count) {
            int v = 0;
            for (int i = from; i < from + count; ++i)
                v = v * 10 + (t.at(i).unicode() - u'0');
            return v;
        };
        return QDate(number(6, 4), number(3, 2), number(0, 2));
    }
    const auto m = dottedDate().match(t);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

RegisterImport::RegisterImport(TDM &dm, qint64 clientId) : m_dm(dm), m_client(clientId)
{
    const auto rows = dm.db().selectAll(
        QStringLiteral("select i.id_year, i.code_firm, y.year from t_info i left join t_year y on y.id = i.id_year where i.id = ?"),
        {clientId});
    if (rows.isEmpty())
        throw kes::Error(QStringLiteral("Nie znaleziono klienta."));
    m_yearId = rows.first().value(QStringLiteral("id_year")).toLongLong();
    m_codeFirm = rows.first().value(QStringLiteral("code_firm")).toString().trimmed();
    if (rows.first().value(QStringLiteral("year")).isNull())
        throw kes::Error(QStringLiteral("Klient nie ma wybranego roku gospodarczego; wybierz rok w danych gospodarstwa."));
    bool ok = false;
    m_year = rows.first().value(QStringLiteral("year")).toString().trimmed().toInt(&ok);
    if (!ok || m_year < 2 || m_year > 9999)
        throw kes::Error(QStringLiteral("Rok sprawozdawczy klienta nie jest liczbą; wybierz rok w danych gospodarstwa."));
    m_start = QDate(m_year - 1, 7, 1);
    m_end = QDate(m_year, 6, 30);
}

bool RegisterImport::inPeriod(const QString &data_1) const
{
    const QDate d = practiceDate(data_1);
    return d.isValid() && d >= m_start && d <= m_end;
}

bool RegisterImport::fileMatchesFarm(const QString &path) const
{
    return !m_codeFirm.isEmpty() && farmNumberOfPracticeFile(path) == m_codeFirm;
}

PracticeReadResult RegisterImport::read(const QString &path, const ImportProgress &progress)
{
    m_rows.clear();
    if (!fileMatchesFarm(path))
        throw kes::Error(QString::fromUtf8(RegisterFarmMismatchMessage));
    TCSVParser::Options options;
    options.delimiter = QLatin1Char(';');
    QList<PracticeRow> rows;
    QString stoppedBecause;
    bool anotherLayout = false; // the field that stopped the reading holds words, not a code or a date
    const auto hasLetter = [](QStringView v) { return std::any_of(v.begin(), v.end(), [](QChar c) { return c.isLetter(); }); };
    const CsvLines file = readCsvLines(path, options, PracticeLayout(), progress,
                                       [&](int line, const QList<QStringView> &f, CsvLines &reading) {
        const auto stop = [&](const QString &why) {
            stoppedBecause = why;
            reading.stop(line, why);
            return false;
        };
        if (rows.isEmpty())
            rows.reserve(reading.linesInFile);
        PracticeRow row;
        row.line = line;
        row.n_dz = f.at(3).trimmed().toString();
        row.cult = f.at(14).trimmed().toString();
        const QStringView kind = f.at(12).trimmed();
        bool ok = false;
        row.pref = kind.toInt(&ok);
        if (!ok) {
            anotherLayout = hasLetter(kind);
            return stop(QStringLiteral("kod rodzaju nawozu „%1” nie jest liczbą").arg(shownField(kind)));
        }
        const bool solid = row.pref == 2; // "02" is kind 2 as well
        row.type_naw = solid ? QStringLiteral("E_OPN") : QStringLiteral("E_OBR");
        const QString dateText = (solid ? f.at(13) : f.at(10)).trimmed().toString();
        if (!dateText.isEmpty()) {
            const QDate date = practiceDate(dateText);
            if (!date.isValid()) {
                anotherLayout = hasLetter(dateText);
                return stop((dottedDate().match(dateText).hasMatch()
                                 ? QStringLiteral("data „%1” nie istnieje w kalendarzu")
                                 : QStringLiteral("data „%1” nie jest datą w postaci dd.mm.rrrr"))
                                .arg(shownField(dateText)));
            }
            row.data_1 = dateToText(date);
            row.id_term = season_calc(date);
        }
        rows << std::move(row);
        return true;
    });
    // The header's names are not those of any fixed export, so a file of another layout with
    // as many columns is told by its first data line: words where the kind code or the date
    // stand are not a practices file, refused as such rather than read up to that line. A
    // first line with a mistyped date or code is a practices line that does not read.
    if (anotherLayout && rows.isEmpty())
        throw CsvError(PracticeLayout().refusal(file.fileName, file.header,
                                                QStringLiteral("w pierwszym wierszu danych (wiersz %1) %2")
                                                    .arg(file.stoppedAtLine)
                                                    .arg(stoppedBecause)),
                       file.stoppedAtLine);
    PracticeReadResult r;
    r.linesInFile = file.linesInFile;
    r.stoppedAtLine = file.stoppedAtLine;
    r.stopMessage = file.stopMessage;
    for (PracticeRow &row : rows)
        row.id = m_nextId++;
    m_rows = std::move(rows);
    return r;
}

std::optional<ReviewSkip> RegisterImport::notWritten(const PracticeRow &r, const QHash<QString, qint64> &plots) const
{
    if (!isKnownKind(r.pref))
        return ReviewSkip{r.line, r.n_dz,
                          QStringLiteral("kod rodzaju nawozu %1 nie oznacza nawozu płynnego (1) ani stałego (2)").arg(r.pref)};
    if (r.data_1.isEmpty())
        return ReviewSkip{r.line, r.n_dz, QStringLiteral("brak daty zastosowania")};
    if (!plots.contains(r.n_dz))
        return ReviewSkip{r.line, r.n_dz, QStringLiteral("brak działki o tym oznaczeniu w roku %1").arg(m_year)};
    return std::nullopt;
}

const PracticeRow *RegisterImport::row(int id) const
{
    for (const PracticeRow &r : m_rows)
        if (r.id == id)
            return &r;
    return nullptr;
}

void RegisterImport::assign(const QList<int> &ids, qint64 id_naw, double col)
{
    const QSet<int> chosen(ids.cbegin(), ids.cend());
    for (PracticeRow &r : m_rows)
        if (chosen.contains(r.id)) {
            r.id_naw = id_naw;
            r.col = col;
        }
}

void RegisterImport::remove(const QList<int> &ids)
{
    const QSet<int> chosen(ids.cbegin(), ids.cend());
    m_rows.removeIf([&chosen](const PracticeRow &r) { return chosen.contains(r.id); });
}

QHash<QString, qint64> RegisterImport::plotsByDesignation()
{
    QHash<QString, qint64> plots;
    Statement st(m_dm.db(), QStringLiteral("SELECT id, rol_dz from t_plan_nawozovy where id_year = ? and id_info = ? order by id"));
    st.bindAll({m_yearId, m_client});
    while (st.step()) {
        const QString rol_dz = st.value(1).toString();
        if (!plots.contains(rol_dz))
            plots.insert(rol_dz, st.value(0).toLongLong());
    }
    return plots;
}

ImportReviewData RegisterImport::review(int pref)
{
    ImportReviewData data;
    data.title = QStringLiteral("Przegląd zmian rejestru nawozów przed zapisem");
    data.beforeTitle = QStringLiteral("Data zastosowania");
    data.afterTitle = QStringLiteral("Nawóz i ilość [t/ha lub m3/ha]");
    QHash<qint64, QString> names;
    for (const QVariantMap &n : m_dm.db().selectAll(
             QStringLiteral("select id, name from t_list_natural where id_info = ? and id_year = ?"), {m_client, m_yearId}))
        names.insert(n.value(QStringLiteral("id")).toLongLong(), n.value(QStringLiteral("name")).toString());
    int added = 0;
    const QHash<QString, qint64> plots = plotsByDesignation();
    // Entries already in the register of the year, by plot, date and fertiliser: a file
    // loaded a second time would add each of its applications again.
    QSet<QString> entered;
    {
        Statement st(m_dm.db(), QStringLiteral(
            "select d.id_plan_nawozovy, d.data_add_natural, d.id_naw_natural from t_plan_nawozovy p "
            "join t_plan_nawozovy_natural_detail d on d.id_plan_nawozovy = p.id where p.id_info = ? and p.id_year = ?"));
        st.bindAll({m_client, m_yearId});
        while (st.step())
            entered.insert(entryKey(st.value(0).toLongLong(), st.value(1).toString(), st.value(2).toLongLong()));
    }
    int alreadyEntered = 0;
    for (const PracticeRow &r : std::as_const(m_rows)) {
        if (r.pref != pref && isKnownKind(r.pref))
            continue; // the other kind's load writes it
        if (const auto skip = notWritten(r, plots)) {
            data.skipped << *skip;
            continue;
        }
        const QString fert = r.id_naw == 0 ? QStringLiteral("(nie wybrano nawozu)") : names.value(r.id_naw);
        data.changes << ReviewChange{ReviewChange::Added, QStringLiteral("Działka %1").arg(r.n_dz), r.data_1,
                                     QStringLiteral("%1, %2").arg(fert, formatFloat(QStringLiteral("0.##"), r.col))};
        ++added;
        alreadyEntered += entered.contains(entryKey(plots.value(r.n_dz), r.data_1, r.id_naw));
    }
    // "zostanie dodane 1 zastosowanie", "zostaną dodane 3 zastosowania", "zostanie dodanych 5 zastosowań"
    const QString toBeAdded = added == 1 ? QStringLiteral("zostanie dodane") : takesFewForm(added) ? QStringLiteral("zostaną dodane")
                                                                                                 : QStringLiteral("zostanie dodanych");
    data.heading = QStringLiteral("Do rejestru nawozów naturalnych %1 %2 (%3). Istniejące wpisy rejestru pozostają bez zmian.")
                       .arg(toBeAdded, countNoun(added, "zastosowanie", "zastosowania", "zastosowań"),
                            pref == 2 ? QStringLiteral("nawóz stały") : QStringLiteral("nawozy płynne"));
    if (alreadyEntered > 0)
        data.heading += QStringLiteral(" Uwaga: %1 z nich %2 już w rejestrze wpis tej samej działki z tą samą datą i tym "
                                       "samym nawozem – czy ten plik nie był już załadowany?")
                            .arg(alreadyEntered)
                            .arg(takesFewForm(alreadyEntered) ? QStringLiteral("mają") : QStringLiteral("ma"));
    return data;
}

RegisterLoadResult RegisterImport::load(int pref, const ImportProgress &progress)
{
    RegisterLoadResult result;
    Database &db = m_dm.db();
    Transaction tx(db);
    Statement insert(db, QStringLiteral(
        "insert INTO t_plan_nawozovy_natural_detail (id_plan_nawozovy, data_add_natural, id_term, id_naw_natural, "
        "col_naw_natur_tn, chk_fact_data) values (?, ?, ?, ?, ?, 1)"));
    const QHash<QString, qint64> plotIds = plotsByDesignation();
    QList<qint64> plots;
    QSet<qint64> touched;
    QList<qint64> fertilisers;
    int total = 0;
    for (const PracticeRow &r : std::as_const(m_rows))
        total += r.pref == pref;
    ProgressTicker ticker(progress, total * 2);
    int done = 0;
    for (const PracticeRow &r : std::as_const(m_rows)) {
        if (r.pref != pref && isKnownKind(r.pref))
            continue; // the other kind's load writes it
        if (r.pref == pref)
            ticker.tick(++done);
        if (const auto skip = notWritten(r, plotIds)) {
            result.skipped << *skip;
            continue;
        }
        const qint64 plot = plotIds.value(r.n_dz);
        insert.reset();
        insert.bindInt64(1, plot);
        insert.bindText(2, r.data_1);
        insert.bindInt64(3, r.id_term);
        insert.bindInt64(4, r.id_naw);
        insert.bindDouble(5, roundTo(r.col, 2));
        insert.step();
        ++result.loaded;
        if (!touched.contains(plot)) {
            touched.insert(plot);
            plots << plot;
        }
        if (!fertilisers.contains(r.id_naw))
            fertilisers << r.id_naw;
    }
    // The plots are computed together, inside the load's transaction: the inputs and
    // applications of all of them read at once, each plot written by one statement. A plot
    // that cannot be computed keeps its figures until its missing inputs (crop, yield) are
    // given in the plot dialog; its application is stored all the same.
    kes::PlotComputer computer(db);
    kes::PlotComputer::NaturalApplied applied;
    result.notComputed = computer.recalcPlots(m_client, plots, &applied);
    // The fertilisers' balances: what was applied comes from the batch's own reading of the
    // applications where it could sum it, from the balance statement otherwise.
    const bool summed = applied.complete && applied.yearId == m_yearId;
    for (qint64 code : std::as_const(fertilisers)) {
        if (summed)
            fert::recalcNatural(db, m_client, m_yearId, code, applied.byCode.value(code));
        else
            fert::recalcNatural(db, m_client, m_yearId, code);
    }
    if (!fertilisers.isEmpty())
        fert::saldoNatural(db, m_client, m_yearId);
    ticker.tick(total * 2);
    tx.commit();
    return result;
}

} // namespace kes::plan
