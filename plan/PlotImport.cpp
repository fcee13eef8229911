#include "plan/PlotImport.h"

#include "DataModule.h"
#include "fertilisers/Balances.h"
#include "plan/csvparser.h"
#include "PolishCount.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace kes::plan {

const char *const PlotReadErrorMessage = "Błąd odczytu z pliku!";
const char *const PlotFarmMismatchMessage = "Uwaga! Numer identyfikacyjny nie pasuje.";
const char *const PlotReplaceQuestion =
    "Baza danych zawiera już dane o obiektach. Podczas ładowania nowych danych z pliku, dane z bazy danych zostaną "
    "usunięte. Czy na pewno chcesz załadować informacje z pliku?";

namespace {
CsvLayout PlotLayout()
{
    return {QStringLiteral("eksportu działek z wniosku o płatności"),
            QStringLiteral("1 oznaczenie działki rolnej; 3 powierzchnia działki rolnej [ha]; 4 uprawa; 11 identyfikator "
                           "działki ewidencyjnej; 12 powierzchnia na działce ewidencyjnej; 13 uwagi (razem co najmniej "
                           "13 kolumn)"),
            13};
}

// A line cut into more fields than the header names, where the surplus cannot be a
// separator at the line's end: a comma of the text not enclosed in quotes, such as the
// decimal comma of an unquoted area ("1,5" read as area 1 and crop "5"). Every field after
// that comma stands one place to the right, so the line's figures cannot be trusted.
bool cutByUnquotedComma(const QList<QStringView> &f, int headerFields)
{
    if (f.size() <= headerFields)
        return false;
    for (int i = headerFields; i < f.size(); ++i)
        if (!f.at(i).trimmed().isEmpty())
            return true;
    // Only empty fields beyond the header (the notes column was empty): an area cut in two
    // whole numbers leaves digits where the crop stands.
    const auto digits = [](QStringView v) {
        v = v.trimmed();
        return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) { return c.isDigit(); });
    };
    return digits(f.at(2)) && digits(f.at(3));
}

// A plot's area: a finite number of hectares, not below zero ("nan", "inf" and "-1" read as
// numbers, but stored they would turn every sum of the plan into nonsense).
bool isArea(const QString &text, double *value = nullptr)
{
    bool ok = false;
    const double v = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (value)
        *value = v;
    return ok && std::isfinite(v) && v >= 0;
}

QString areaText(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

QString farmNumberOfPlotFile(const QString &path)
{
    return QFileInfo(path).fileName().left(9);
}

PlotImport::PlotImport(TDM &dm, qint64 clientId) : m_dm(dm), m_client(clientId)
{
    const auto rows = dm.db().selectAll(
        QStringLiteral("select i.id_year, i.code_firm, y.id year_found from t_info i left join t_year y on y.id = i.id_year "
                       "where i.id = ?"),
        {clientId});
    if (rows.isEmpty())
        throw kes::Error(QStringLiteral("Nie znaleziono klienta."));
    // Plots belong to a year: without one they would be stored where no year shows them.
    if (rows.first().value(QStringLiteral("year_found")).isNull())
        throw kes::Error(QStringLiteral("Klient nie ma wybranego roku gospodarczego; wybierz rok w danych gospodarstwa."));
    m_yearId = rows.first().value(QStringLiteral("id_year")).toLongLong();
    m_codeFirm = rows.first().value(QStringLiteral("code_firm")).toString().trimmed();
}

bool PlotImport::fileMatchesFarm(const QString &path) const
{
    return !m_codeFirm.isEmpty() && farmNumberOfPlotFile(path) == m_codeFirm;
}

PlotReadResult PlotImport::read(const QString &path, const ImportProgress &progress)
{
    if (!fileMatchesFarm(path))
        throw kes::Error(QString::fromUtf8(PlotFarmMismatchMessage));
    TCSVParser::Options options;
    options.delimiterFromHeader = true; // the export has been seen with "," and with ";"
    PlotReadResult r;
    Database &db = m_dm.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from load_csv"));
    Statement insert(db, QStringLiteral("insert into load_csv (a1, a2, a3, a4, a5, a6) values (?, ?, ?, ?, ?, ?)"));
    bool anyArea = false;
    int cutLines = 0, unnamedLines = 0;
    // The area and the line each plot first came with: the export repeats a plot's area on
    // every line of the plot, so a line giving another area contradicts the first one.
    QHash<QString, std::pair<double, int>> plotArea;
    const CsvLines file = readCsvLines(path, options, PlotLayout(), progress,
                                       [&](int line, const QList<QStringView> &f, CsvLines &lines) {
        // The designation and the area without the spaces around them: " A" is plot A, and the
        // area is stored as the number it was read as.
        const QStringList values{f.at(0).trimmed().toString(), f.at(2).trimmed().toString(), f.at(3).toString(),
                                 f.at(10).toString(), f.at(11).toString(), f.at(12).toString()};
        double area = 0;
        const auto first = plotArea.constFind(values.at(0));
        if (cutByUnquotedComma(f, int(lines.header.size()))) {
            ++cutLines;
            r.skipped << ReviewSkip{line, values.at(0),
                                    QStringLiteral("wiersz ma %1, a nagłówek %2: %3")
                                        .arg(countFields(f.size()))
                                        .arg(lines.header.size())
                                        .arg(lines.delimiter == QLatin1Char(',')
                                                 ? QStringLiteral("przecinek poza cudzysłowem (np. powierzchnia zapisana "
                                                                  "jako 1,5 zamiast \"1,5\") przesuwa kolumny")
                                                 : QStringLiteral("średnik poza cudzysłowem przesuwa kolumny"))};
        } else if (values.at(0).isEmpty()) {
            ++unnamedLines;
            r.skipped << ReviewSkip{line, values.at(3), QStringLiteral("brak oznaczenia działki rolnej")};
        } else if (!isArea(values.at(1), &area)) {
            r.skipped << ReviewSkip{line, values.at(0),
                                    QStringLiteral("powierzchnia „%1” nie jest poprawną liczbą hektarów").arg(shownField(values.at(1)))};
        } else if (first != plotArea.cend() && first->first != area) {
            r.skipped << ReviewSkip{line, values.at(0),
                                    QStringLiteral("powierzchnia „%1” inna niż w wierszu %2 tej samej działki rolnej")
                                        .arg(shownField(values.at(1)))
                                        .arg(first->second)};
        } else {
            anyArea = true;
            if (first == plotArea.cend())
                plotArea.insert(values.at(0), {area, line});
            insert.reset();
            insert.bindAll({values.at(0), values.at(1), values.at(2), values.at(3), values.at(4), values.at(5)});
            insert.step();
            r.shown << values.join(QStringLiteral(" | "));
            ++r.linesRead;
        }
        return true;
    });
    r.linesInFile = file.linesInFile;
    r.stoppedAtLine = file.stoppedAtLine;
    r.stopMessage = file.stopMessage;
    if (!anyArea && !r.skipped.isEmpty()) {
        // The reason the lines themselves give: a wrong download has no designations or
        // areas where the export keeps them; lines skipped for mixed reasons are named.
        const qsizetype skipped = r.skipped.size();
        const bool comma = file.delimiter == QLatin1Char(',');
        QString reason;
        if (cutLines == skipped)
            reason = comma ? QStringLiteral("w każdym wierszu przecinek poza cudzysłowem przesuwa kolumny (pola z "
                                            "przecinkiem muszą być ujęte w cudzysłów)")
                           : QStringLiteral("w każdym wierszu średnik poza cudzysłowem przesuwa kolumny (pola ze "
                                            "średnikiem muszą być ujęte w cudzysłów)");
        else if (unnamedLines == skipped)
            reason = QStringLiteral("w żadnym wierszu kolumna 1 nie zawiera oznaczenia działki rolnej");
        else if (cutLines + unnamedLines == 0)
            reason = QStringLiteral("w żadnym wierszu kolumna 3 nie zawiera powierzchni");
        else
            reason = QStringLiteral("żaden wiersz nie zawiera działki do wczytania (wiersz %1: %2)")
                         .arg(r.skipped.first().line)
                         .arg(r.skipped.first().reason);
        QString message = PlotLayout().refusal(file.fileName, file.header, reason);
        if (file.stoppedAtLine > 0)
            message += QStringLiteral("\nOdczyt zatrzymał się: ") + file.stopMessage;
        throw CsvError(message, r.skipped.first().line);
    }
    tx.commit();
    return r;
}

int PlotImport::existingPlots()
{
    return m_dm.db()
        .scalar(QStringLiteral("select count(*) from t_plan_nawozovy where id_year = ? and id_info = ?"), {m_yearId, m_client})
        .toInt();
}

ImportReviewData PlotImport::review()
{
    Database &db = m_dm.db();
    ImportReviewData data;
    data.title = QStringLiteral("Przegląd zmian działek przed zapisem");
    data.beforeTitle = QStringLiteral("Powierzchnia teraz [ha]");
    data.afterTitle = QStringLiteral("Powierzchnia po imporcie [ha]");
    QHash<QString, QVariant> oldArea;
    const auto old = db.selectAll(QStringLiteral("select rol_dz, pow_h from t_plan_nawozovy where id_year = ? and id_info = ? "
                                                 "order by rol_dz, id"),
                                  {m_yearId, m_client});
    for (const QVariantMap &row : old)
        if (!oldArea.contains(row.value(QStringLiteral("rol_dz")).toString()))
            oldArea.insert(row.value(QStringLiteral("rol_dz")).toString(), row.value(QStringLiteral("pow_h")));
    QSet<QString> newPlots;
    const auto fresh = db.selectAll(QStringLiteral("select a1, replace(a2, ',', '.') + 0 pow_h from load_csv group by a1 order by a1"));
    for (const QVariantMap &row : fresh) {
        const QString plot = row.value(QStringLiteral("a1")).toString();
        newPlots.insert(plot);
        const bool existed = oldArea.contains(plot);
        data.changes << ReviewChange{existed ? ReviewChange::Replaced : ReviewChange::Added, plot,
                                     existed ? areaText(oldArea.value(plot)) : QString(),
                                     areaText(row.value(QStringLiteral("pow_h")))};
    }
    // A year may hold two plots of one designation (one added by hand): the file's plot
    // replaces the first of them, and the other is removed all the same.
    QSet<QString> replaced;
    for (const QVariantMap &row : old) {
        const QString plot = row.value(QStringLiteral("rol_dz")).toString();
        if (newPlots.contains(plot) && !replaced.contains(plot)) {
            replaced.insert(plot);
            continue;
        }
        data.changes << ReviewChange{ReviewChange::Removed, plot, areaText(row.value(QStringLiteral("pow_h"))), {}};
    }
    const int applications =
        db.scalar(QStringLiteral("select (select count(*) from t_plan_nawozovy_natural_detail d where d.id_plan_nawozovy in "
                                 "(select id from t_plan_nawozovy where id_year = :y and id_info = :c)) + "
                                 "(select count(*) from t_plan_nawozovy_mineral_detail d where d.id_plan_nawozovy in "
                                 "(select id from t_plan_nawozovy where id_year = :y and id_info = :c))"),
                  {m_yearId, m_client})
            .toInt();
    data.heading = QStringLiteral("Działki roku zostaną zastąpione działkami z pliku (%1, bez uprawy, z domyślnymi "
                                  "klasami gleby).")
                       .arg(countNoun(fresh.size(), "działka", "działki", "działek"));
    if (applications > 0)
        data.heading += QStringLiteral(" Usunięte zostaną również wpisy rejestru nawozów obecnych działek: %1.").arg(applications);
    if (!old.isEmpty())
        data.question = QString::fromUtf8(PlotReplaceQuestion);
    return data;
}

int PlotImport::load()
{
    Database &db = m_dm.db();
    Transaction tx(db);
    const auto plots = db.selectAll(QStringLiteral("select id from t_plan_nawozovy where id_year = ? and id_info = ?"),
                                    {m_yearId, m_client});
    for (const QVariantMap &row : plots) {
        const QVariant id = row.value(QStringLiteral("id"));
        db.exec(QStringLiteral("DELETE FROM t_plan_nawozovy WHERE id = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM t_plan_nawozovy_mineral_detail WHERE id_plan_nawozovy = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM t_plan_nawozovy_natural_detail WHERE id_plan_nawozovy = ?"), {id});
    }
    // One plot per designation: the parcel identifiers joined, the parcel numbers after the
    // second "." (after the first when there is only one), the area of one line of the plot
    // (the export repeats the plot's area on each of its lines).
    db.exec(QStringLiteral(
                "insert into t_plan_nawozovy (rol_dz, nom_dz, nom_dz_2, pow_h_real, pow_h, id_year, id_info, id_kat_gleby, "
                "id_z_ph, id_z_P2O5, id_z_K2O, id_z_Mg, id_uprawa, plon_t, id_type_plant, uprawa_file) "
                "SELECT a1 ozn_dz, group_concat(a4, '; ') num_dz, "
                "group_concat(substr(substr(a4, INSTR(a4,'.')+1), INSTR(substr(a4, INSTR(a4,'.')+1),'.')+1), ', ') num_dz_2, "
                "replace(a2, ',', '.') pow_h_real, replace(a2, ',', '.') pow_h, ?, ?, 3, 4, 3, 3, 3, 0, 0, 0, a3 "
                "from load_csv GROUP BY a1"),
            {m_yearId, m_client});
    const int inserted = db.changes();
    // The applications of the removed plots no longer count in the fertilisers' balances.
    if (!plots.isEmpty()) {
        const auto natural = db.selectAll(QStringLiteral("select distinct id from t_list_natural where id_info = ? and id_year = ?"),
                                          {m_client, m_yearId});
        for (const QVariantMap &row : natural)
            fert::recalcNatural(db, m_client, m_yearId, row.value(QStringLiteral("id")).toLongLong());
        fert::saldoNatural(db, m_client, m_yearId);
        const auto mineral = db.selectAll(QStringLiteral("select id from t_list_mineral_nitr_fert where id_info = ? and id_year = ?"),
                                          {m_client, m_yearId});
        for (const QVariantMap &row : mineral)
            fert::recalcMineral(db, row.value(QStringLiteral("id")).toLongLong());
        fert::saldoMineral(db, m_client, m_yearId);
    }
    tx.commit();
    return inserted;
}

} // namespace kes::plan
