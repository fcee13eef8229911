#include "reports/PrintRun.h"

#include "DataModule.h"
#include "Messages.h"
#include "ProgramFolder.h"
#include "Utils_prog.h"

#include <QDir>
#include <QHash>

namespace kes::reports {

const QList<PrintBox> &printBoxes()
{
    static const QList<PrintBox> boxes{
        {QStringLiteral("chk_title"), QStringLiteral("Strona tytułowa"), QStringLiteral("title"), QString(),
         QStringLiteral("Strona tytułowa.pdf"), true},
        {QStringLiteral("chk_obrot_stada"), QStringLiteral("Obrót stada"), QStringLiteral("ObrotStada"),
         QStringLiteral("Raport \"Obrót stada\" jest pusty."), QStringLiteral("Obrót stada.pdf"), true},
        {QStringLiteral("chk_plan"), QStringLiteral("Plan nawożenia"), QStringLiteral("Plan"),
         QStringLiteral("Raport \"Plan nawożenia\" jest pusty."), QStringLiteral("Plan nawożenia.pdf"), true},
        {QStringLiteral("chk_rejestr"), QStringLiteral("Rejestr nawożenia"), QStringLiteral("Rejestr"),
         QStringLiteral("Raport \"Rejestr nawożenia\" jest pusty."), QStringLiteral("Rejestr nawożenia.pdf"), true},
        {QStringLiteral("chk_raport_pzs"), QStringLiteral("Raport obrotu nawozami w gospodarstwie"),
         QStringLiteral("Raport_PZS"), QStringLiteral("Raport \"Raport obrotu nawozami w gospodarstwie\" jest pusty."),
         QStringLiteral("Raport obrotu nawozami w gospodarstwie.pdf"), true},
        {QStringLiteral("chk_plita"), QStringLiteral("Składowanie nawozów naturalnych"), QStringLiteral("Plita"),
         QStringLiteral("Raport \"Składowanie nawozów naturalnych\" jest pusty."),
         QStringLiteral("Składowanie nawozów naturalnych.pdf"), false},
        {QStringLiteral("chk_umowa"), QStringLiteral("Umowy"), QStringLiteral("Umowa"),
         QStringLiteral("Raport \"Umowy\" jest pusty."), QString(), true},
    };
    return boxes;
}

PrintClient readPrintClient(kes::Database &db, const QVariant &idClient)
{
    PrintClient c;
    const auto rows = db.selectAll(QStringLiteral("select t.id, t.id_year, t.code_firm, t.name_firm, y.year "
                                                  "from t_info t left join t_year y on y.id = t.id_year where t.id = ?"),
                                   {idClient});
    if (rows.isEmpty())
        return c;
    const QVariantMap &r = rows.first();
    auto idText = [](const QVariant &v) { return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong()); };
    c.id = idText(r.value(QStringLiteral("id")));
    c.idYear = idText(r.value(QStringLiteral("id_year")));
    c.codeFirm = r.value(QStringLiteral("code_firm")).toString();
    c.nameFirm = r.value(QStringLiteral("name_firm")).toString();
    c.year = r.value(QStringLiteral("year")).toString();
    return c;
}

namespace {

class PrintRun
{
public:
    PrintRun(kes::TDM &dm, ReportHost &host, const PrintClient &client, const PrintRequest &request,
             const ReportOptions &options)
        : m_dm(dm), m_host(host), m_client(client), m_request(request), m_options(withEdition(dm, options))
    {
    }

    PrintOutcome run()
    {
        m_dm.FDQueryReport.close();
        m_outcome.completed = runBoxes();
        // The export folder is offered only when something was written into it (not after
        // a run that failed before its first file, nor when every report was empty).
        if (m_request.mode == PrintMode::Pdf && !m_outcome.files.isEmpty() && m_dm.messages().confirm(kExportQuestion))
            m_host.openFolder(QDir(kes::ProgramFolder::exportDir()).absolutePath());
        return m_outcome;
    }

private:
    // The ticked boxes in order, then the combined document; false when an error ended the run.
    bool runBoxes()
    {
        for (const PrintBox &box : printBoxes()) {
            if (ticked(box) && !runBox(box))
                return false;
        }
        // The combined document holds every prepared report in the order of the boxes.
        if (m_request.combine && !m_combined.isEmpty() && !write(m_combined.pages, kCombinedTitle))
            return false;
        return true;
    }

    bool ticked(const PrintBox &box) const
    {
        for (const QString &r : m_request.reports)
            if (r.compare(box.report, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    // One box; false when an error ends the run.
    bool runBox(const PrintBox &box)
    {
        kes::Query &query = m_dm.FDQueryReport;
        kes::Messages &messages = m_dm.messages();
        ReportTemplate tmpl;
        try {
            const QString sql = readReportSql(box.report);
            query.setSql(sql);
            query.setParam(QStringLiteral("D"), m_client.idYear);
            query.setParam(QStringLiteral("I"), m_client.id);
            query.open();
            if (!box.emptyMessage.isEmpty() && query.isEmpty()) {
                messages.information(box.emptyMessage);
                return true;
            }
            tmpl = loadReportTemplate(box.report);
        } catch (const MissingReportFile &e) {
            // A document whose files are not installed: say so and go on with the next box.
            messages.error(QStringLiteral("Raport \"%1\" nie jest dostępny. %2").arg(box.caption, e.message()));
            return true;
        } catch (const std::exception &e) {
            messages.error(errorText(e));
            return false;
        }
        const ReportData data = ReportData::fromQuery(query);
        if (!box.fileTitle.isEmpty()) {
            ReportDocument doc(box.report, tmpl, data, m_options);
            return output(doc, box.fileTitle);
        }
        return runContracts(tmpl, data);
    }

    // One document per contract of the client and year, in the order of the contract list.
    bool runContracts(const ReportTemplate &tmpl, const ReportData &data)
    {
        QList<QVariantMap> contracts;
        QHash<QString, int> titles; // file titles given in this run, with how often
        try {
            contracts = m_dm.db().selectAll(QStringLiteral("select id from t_contract where id_year = ? and id_info = ? "
                                                           "order by id_year, id_info, id"),
                                            {m_client.idYear, m_client.id});
            for (const QVariantMap &c : contracts) {
                const ReportData rows = data.filtered(QStringLiteral("id"), c.value(QStringLiteral("id")));
                // A contract the query does not return has no document (and no number to name it by).
                if (rows.isEmpty())
                    continue;
                const int numberColumn = rows.fieldIndex(QStringLiteral("nom_contract"));
                if (numberColumn < 0)
                    throw ReportError(QStringLiteral("The contract report does not return nom_contract"));
                const QString number = Replace_String(rows.rows.first().value(numberColumn).toString());
                // Two contracts of the year may carry the same number, or numbers that differ
                // only in characters a file name cannot hold (1/2024 and 1:2024): the later
                // one gets " (2)", " (3)"... so that it does not overwrite the earlier's file.
                QString title = QStringLiteral("Umowa Nr") + number;
                const QString key = title.toCaseFolded(); // Windows names ignore case
                const int seen = titles.value(key) + 1;
                titles.insert(key, seen);
                if (seen > 1)
                    title += QStringLiteral(" (%1)").arg(seen);
                ReportDocument doc(QStringLiteral("Umowa"), tmpl, rows, m_options);
                if (!output(doc, title + QStringLiteral(".pdf")))
                    return false;
            }
        } catch (const std::exception &e) {
            // A failure inside the contract loop ends the loop without troubling the user.
            try {
                kes::WriteLog(kes::describeException(e));
            } catch (...) {
            }
        }
        return true;
    }

    // Prepares one document and shows, writes or collects it; false when an error ends the run.
    bool output(ReportDocument &doc, const QString &fileTitle)
    {
        try {
            const QString path = exportPath(exportFileName(m_client.codeFirm, m_client.nameFirm, m_client.year, fileTitle));
            doc.prepare();
            if (m_request.combine)
                m_combined.append(doc.prepared());
            if (m_request.mode == PrintMode::Preview) {
                m_outcome.previewed << doc.name();
                m_host.preview(doc, path);
            } else if (!m_request.combine) {
                writePdf(doc.prepared().pages, path, doc.title());
                m_outcome.files << path;
            }
            return true;
        } catch (const std::exception &e) {
            m_dm.messages().error(errorText(e));
            return false;
        }
    }

    bool write(const QList<PreparedPage> &pages, const QString &fileTitle)
    {
        try {
            const QString path = exportPath(exportFileName(m_client.codeFirm, m_client.nameFirm, m_client.year, fileTitle));
            writePdf(pages, path, QStringLiteral("Plan Nawozowy"));
            m_outcome.files << path;
            return true;
        } catch (const std::exception &e) {
            m_dm.messages().error(errorText(e));
            return false;
        }
    }

    kes::TDM &m_dm;
    ReportHost &m_host;
    PrintClient m_client;
    PrintRequest m_request;
    ReportOptions m_options;
    PreparedReport m_combined;
    PrintOutcome m_outcome;
};

} // namespace

PrintOutcome runPrintReports(kes::TDM &dm, ReportHost &host, const PrintClient &client, const PrintRequest &request,
                             const ReportOptions &options)
{
    return PrintRun(dm, host, client, request, options).run();
}

} // namespace kes::reports
