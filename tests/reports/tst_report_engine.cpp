// The report engine on its own: template checks, value formats, the two-pass layout with
// page breaks, groups and sums, and the PDF it writes.
#include "ReportFixture.h"
#include "Utils_prog.h"
#include "reports/ReportFormat.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPainter.h"
#include "reports/ReportTemplate.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kes::reports;

namespace {

// Inline templates are written with ' for " to stay readable.
QByteArray json(const char *text) { return QByteArray(text).replace('\'', '"'); }

// Loads the list template from the test data folder again on every call, so a test can change its
// own copy without touching other tests.
ReportTemplate listTemplate() { return loadTemplate(QStringLiteral(KES_REPORT_TEST_DATA "/lista.krt")); }

// 120 rows in groups A (0..59) and B (60..119), qty = i / 4.
ReportData listData(int rows = 120)
{
    // With the default of 120 rows, qty runs 0, 0.25, … 29.75. The total is 0.25 × (0 + … + 119) =
    // 1785. Group A totals 0.25 × 1770 = 442.5 and group B totals 1342.5. These are the sums the
    // tests below check.
    ReportData d;
    // Rows hold their values by position in this list, so tests index row[0] for grp, row[1] for
    // name, row[2] for qty and row[3] for day.
    d.fields = {QStringLiteral("grp"), QStringLiteral("name"), QStringLiteral("qty"), QStringLiteral("day")};
    // For example, i = 60 gives group B, "pozycja-060", qty 15 and day 60 % 28 + 1 = 5, so
    // "2024-07-05".
    for (int i = 0; i < rows; ++i)
        d.rows << QVariantList{i < 60 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("pozycja-%1").arg(i, 3, 10, QLatin1Char('0')),
                               i * 0.25, QStringLiteral("2024-07-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))};
    return d;
}

} // namespace

// QtTest runs each private slot as a test case. A slot ending in _data fills the table that its
// namesake reads through QFETCH, once per row.
class TestReportEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a template text with a fragment that the thrown message must contain.
    void templateErrorsAreExplained_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("broken json") << QByteArray("{\n\"kestrolan-report\": 1,\n") << "line 3";
        QTest::newRow("format version") << json("{'kestrolan-report': 2}") << "format version";
        QTest::newRow("misspelt key") << json("{'kestrolan-report': 1, 'sumary': {}}") << "unknown key \"sumary\"";
        QTest::newRow("unknown style")
            << json("{'kestrolan-report': 1, 'summary': {'height': 5, 'cells': [{'style': 'nope'}]}}")
            << "no style named \"nope\"";
        // The style 'a' builds on 'b' and 'b' builds on 'a', a cycle that the loader must detect
        // rather than follow.
        QTest::newRow("styles building on each other")
            << json("{'kestrolan-report': 1, 'styles': {'a': {'base': 'b'}, 'b': {'base': 'a'}}}") << "builds on itself";
        QTest::newRow("unknown table")
            << json("{'kestrolan-report': 1, 'summary': {'height': 5, 'table': 'x'}}") << "no table named \"x\"";
        // Table 't' has two columns, 0 and 1. Starting at column 1 with span 2 reaches a third
        // column that does not exist.
        QTest::newRow("column outside the table")
            << json("{'kestrolan-report': 1, 'tables': {'t': [10, 10]},"
                 "'summary': {'height': 5, 'table': 't', 'cells': [{'col': 1, 'span': 2}]}}")
            << "outside the table";
        // Two row heights give rows 0 and 1, so row 2 lies past the band.
        QTest::newRow("row outside the band")
            << json("{'kestrolan-report': 1, 'summary': {'rows': [5, 5], 'cells': [{'row': 2}]}}") << "outside the band";
        QTest::newRow("unclosed section")
            << json("{'kestrolan-report': 1, 'summary': {'height': 5, 'cells': [{'text': '{{#a}} x'}]}}")
            << "invalid text template";
        QTest::newRow("section without data band")
            << json("{'kestrolan-report': 1, 'sections': [{'dataset': 'frxDBDatasetReport'}]}") << "needs a data band";
    }
    void templateErrorsAreExplained()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        // Accepting the text counts as a failure. Any rejection must also name the file passed to
        // parseTemplate, with the message beginning with that name.
        try {
            parseTemplate(text, QStringLiteral("x.krt"));
            QFAIL("the template was accepted");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
            QVERIFY(e.message().startsWith(QStringLiteral("x.krt")));
        }
    }

    void valuesFollowTheirFormat_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Output uses a decimal comma. "#0.#0" pads to two decimals, so 12.5 prints as "12,50".
        QTest::newRow("quantity") << QVariant(12.5) << "#0.#0" << "12,50";
        QTest::newRow("zero quantity") << QVariant(0.0) << "#0.#0" << "0,00";
        QTest::newRow("half away from zero") << QVariant(2.345) << "0.##" << "2,35";
        QTest::newRow("small coefficient") << QVariant(0.004) << "0.0##" << "0,004";
        // The part after ";;" replaces the output for zero; here it is an empty quoted text.
        QTest::newRow("zero left blank") << QVariant(0.0) << "#0.#0;;''" << "";
        QTest::newRow("integer under pattern") << QVariant(qlonglong(7)) << "#0.#0" << "7,00";
        // A value that is not a number passes through a number pattern unchanged.
        QTest::newRow("text under number pattern") << QVariant(QStringLiteral("brak")) << "#0.#0" << "brak";
        // Both ISO dates and dates already stored as dd.mm.yyyy print as dd.mm.yyyy. A date that
        // cannot exist prints exactly as given.
        QTest::newRow("iso date") << QVariant(QStringLiteral("2024-07-01")) << "dd.mm.yyyy" << "01.07.2024";
        QTest::newRow("stored date") << QVariant(QStringLiteral("05.03.2025")) << "dd.mm.yyyy" << "05.03.2025";
        QTest::newRow("iso date and time") << QVariant(QStringLiteral("2024-07-01 10:15:00")) << "dd.mm.yyyy" << "01.07.2024";
        QTest::newRow("impossible date as it is") << QVariant(QStringLiteral("2025-02-30")) << "dd.mm.yyyy" << "2025-02-30";
        QTest::newRow("impossible stored date") << QVariant(QStringLiteral("31.04.2025")) << "dd.mm.yyyy" << "31.04.2025";
        QTest::newRow("date type") << QVariant(QDate(2025, 1, 9)) << "dd.mm.yyyy" << "09.01.2025";
        QTest::newRow("empty value") << QVariant() << "#0.#0" << "";
        // Without a pattern, a whole value prints with no decimals, so 3.0 prints as "3".
        QTest::newRow("fraction without pattern") << QVariant(3.0) << "" << "3";
        QTest::newRow("integer without pattern") << QVariant(qlonglong(42)) << "" << "42";
    }
    void valuesFollowTheirFormat()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(formatValue(value, pattern), expected);
    }

    // Page breaks keep every row exactly once, inside the printable area, with the page
    // header, the repeated column header and "Strona n z N" on every page.
    void pagesCarryHeadersFootersAndEveryRowOnce()
    {
        const ReportTemplate t = listTemplate();
        const PreparedReport r = prepareReport(t, listData(), ReportOptions{QDate(2025, 3, 14), {}});
        // Expects at least three pages.
        const int pages = int(r.pages.size());
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QHash<QString, int> seen;
        double pageSums = 0;
        for (int p = 0; p < pages; ++p) {
            const QStringList texts = r.texts(p);
            // The second-to-last text on each page is the page footer's sum after a colon. Adding
            // these page sums must give the grand total, so no row is counted twice or skipped.
            pageSums += kes::parseFloat(texts.at(texts.size() - 2).section(QLatin1Char(':'), 1));
            // Each page must carry the header numbered for that page and the repeated column
            // heading "Nazwa". The last text on each page must be "Strona n z N", with N the final
            // page count known only after layout.
            QVERIFY(texts.contains(QStringLiteral("Nagłówek strony %1").arg(p + 1)));
            QVERIFY(texts.contains(QStringLiteral("Nazwa")));
            QCOMPARE(texts.last(), QStringLiteral("Strona %1 z %2").arg(p + 1).arg(pages));
            for (const QString &s : texts)
                if (s.startsWith(QLatin1String("pozycja-")))
                    ++seen[s];
            // A group header never ends a page.
            QVERIFY(!texts.at(texts.size() - 3).startsWith(QLatin1String("Grupa ")));
            for (const PreparedItem &item : r.pages[p].items) {
                // The margin is 15 mm top and bottom on a 297 mm A4 page. The 1e-6 tolerance
                // absorbs floating rounding in the layout sums.
                QVERIFY(item.rect.top() >= 15 - 1e-6);
                QVERIFY2(item.rect.bottom() <= 297 - 15 + 1e-6, qPrintable(item.text));
            }
        }
        // 0.25 × (0 + 1 + … + 119) = 1785.
        QCOMPARE(pageSums, 1785.0); // every row counted on the page it is printed on
        // Exactly 120 distinct names, each seen once, means page breaks neither duplicate nor drop
        // rows.
        QCOMPARE(seen.size(), 120);
        for (int n : std::as_const(seen))
            QCOMPARE(n, 1);
    }

    // Whatever the template holds, every page ends with the engine's stamp: the print date and the
    // edition of the reference tables, below the template's page footer; templates may print the
    // edition themselves too.
    void everyPageCarriesTheStamp_data()
    {
        // When the edition is empty, the stamp is the print date alone, without the separator.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("edition known") << "program azotanowy 2018 (Dz.U. 2018 poz. 1339)"
                                       << QString::fromUtf8("Data wydruku: 14.03.2025 · Współczynniki i tabele: program azotanowy 2018 (Dz.U. 2018 poz. 1339)");
        QTest::newRow("database without the setting") << "" << "Data wydruku: 14.03.2025";
    }
    void everyPageCarriesTheStamp()
    {
        QFETCH(QString, edition);
        QFETCH(QString, stamp);
        ReportTemplate t = listTemplate();
        // Swaps in a one-line summary that prints {{edition}}, to show that templates can read the
        // same value as the stamp.
        t.summary = parseTemplate(json("{'kestrolan-report': 1, 'summary': {'height': 6, 'cells': [{'text': 'Tabele: {{edition}}'}]}}")).summary;
        ReportOptions options{QDate(2025, 3, 14), {}};
        // The edition is set after construction, so it stays apart from the date and the second
        // aggregate member.
        options.edition = edition;
        const PreparedReport r = prepareReport(t, listData(), options);
        QVERIFY(r.pages.size() >= 3);
        for (int p = 0; p < r.pages.size(); ++p) {
            QCOMPARE(r.stamp(p), stamp);
            // footerBottom collects the lowest edge of every non-stamp item. The stamp's top must
            // not rise above it, and its bottom must sit exactly on the bottom margin, 297 − 15 =
            // 282 mm.
            double footerBottom = 0, stampTop = 0, stampBottom = 0;
            for (const PreparedItem &item : r.pages[p].items) {
                if (item.stamp) {
                    stampTop = item.rect.top();
                    stampBottom = item.rect.bottom();
                } else {
                    footerBottom = qMax(footerBottom, item.rect.bottom());
                }
            }
            QVERIFY(stampTop >= footerBottom - 1e-6);
            QCOMPARE(stampBottom, 297.0 - 15.0);
            // The version and fingerprint stand apart on the right of the same line.
            QCOMPARE(r.stampVersion(p), QStringLiteral("Kestrolan " KESTROLAN_VERSION " · dane ") + r.fingerprint);
            // Each stamp item is routed by its stampVersion flag. The version part must lie wholly
            // to the right of the date part, at the same height.
            QRectF left, right;
            for (const PreparedItem &item : r.pages[p].items)
                if (item.stamp)
                    (item.stampVersion ? right : left) = item.rect;
            QVERIFY(left.right() <= right.left());
            QCOMPARE(right.top(), left.top());
        }
        // The summary prints only once, after the last row, so the edition text is looked for on
        // the last page alone.
        QVERIFY(r.texts(int(r.pages.size()) - 1).contains(QStringLiteral("Tabele: ") + edition));
    }

    void groupsAndSummaryCarryTheirSums()
    {
        const ReportTemplate t = listTemplate();
        // The PDF goes into a temporary folder that is removed when dir goes out of scope. Its
        // text is read back and then compared in squeezed form.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        exportPdf(prepareReport(t, listData()).pages, pdf);
        const QString text = kes::test::squeezed(kes::test::pdfText(pdf));
        // 0.25 × (0 + … + 59) = 442.50 for the 60 rows of A. Group B carries the remaining
        // 1342.50.
        QVERIFY2(text.contains(QStringLiteral("Suma grupy A (60) 442,50")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Suma grupy B (60) 1342,50")));
        QVERIFY(text.contains(QStringLiteral("Razem 1785,00")));
        QVERIFY(text.contains(QStringLiteral("Wierszy: 120, suma: 1785,00")));
        // Running numbers, number and date formats in a data row.
        QVERIFY(text.contains(QStringLiteral("61 pozycja-060 15,00 05.07.2024")));
        // Reads only the last page, whose footer must name itself as the last page.
        const int pages = int(kes::test::pdfPageSizes(pdf).size());
        QVERIFY(kes::test::pdfText(pdf, pages).contains(QStringLiteral("Strona %1 z %1").arg(pages)));
    }

    // A long text makes its row taller and pushes the next row down.
    void growingRowsDoNotOverlap()
    {
        const ReportTemplate t = listTemplate();
        ReportData d = listData(3);
        // Replaces the name (index 1) of the middle row with a text long enough to wrap onto
        // several lines.
        d.rows[1][1] = QStringLiteral("bardzo długa nazwa pozycji, która nie mieści się w jednym wierszu kolumny "
                                      "i musi zostać złamana na kilka linii");
        const PreparedReport r = prepareReport(t, d);
        QRectF longCell, nextCell;
        for (const PreparedItem &item : r.pages[0].items) {
            if (item.text.startsWith(QLatin1String("bardzo")))
                longCell = item.rect;
            if (item.text == QLatin1String("pozycja-002"))
                nextCell = item.rect;
        }
        // The long cell must have grown by more than a millimetre past 6 mm. The following row
        // must start at or below its bottom edge.
        QVERIFY(longCell.height() > 6 + 1);
        QVERIFY(nextCell.top() >= longCell.bottom() - 1e-6);
    }

    // A word wider than its cell is set smaller until it fits, in print as on screen; a text
    // that wraps between its words keeps its size.
    void wordsWiderThanTheirCellAreSetSmaller()
    {
        const ReportTemplate t = listTemplate();
        ReportData d = listData(3);
        // Returns the first item on page 0 whose text matches exactly, or a default item when none
        // does.
        const auto cellOf = [](const PreparedReport &r, const QString &text) {
            for (const PreparedItem &item : r.pages[0].items)
                if (item.text == text)
                    return item;
            return PreparedItem{};
        };
        const PreparedItem plain = cellOf(prepareReport(t, d), QStringLiteral("pozycja-001"));
        QVERIFY(plain.style.size > 0);
        // The usable cell width is the rectangle minus padding on both sides, converted from mm
        // into font units so it can be compared with font metrics.
        const double inner = (plain.rect.width() - 2 * plain.style.padding) * kUnitsPerMm;
        const QFontMetricsF fm(reportFont(plain.style));
        // Repeats the word without spaces until it is at least 15% wider than the cell. No line
        // break can make it fit, so shrinking is the only way.
        QString word = QStringLiteral("przebywania");
        while (fm.horizontalAdvance(word) < inner * 1.15)
            word += QStringLiteral("przebywania");
        // Builds a spaced text at least twice the cell width. It must wrap between words and keep
        // the original font size.
        QString words = QStringLiteral("przebywania");
        while (fm.horizontalAdvance(words) < inner * 2)
            words += QStringLiteral(" przebywania");
        d.rows[1][1] = word;
        d.rows[2][1] = words;
        const PreparedReport r = prepareReport(t, d);

        const PreparedItem shrunk = cellOf(r, word);
        QVERIFY(shrunk.style.size < plain.style.size);
        // Shrinking stops at 70% of the original size, and the word must then fit the usable
        // width.
        QVERIFY(shrunk.style.size >= plain.style.size * 0.7 - 1e-9);
        QVERIFY(QFontMetricsF(reportFont(shrunk.style)).horizontalAdvance(word) <= inner);
        QCOMPARE(cellOf(r, words).style.size, plain.style.size);
    }

    // Pages of different orientation in one file; fonts embedded; Polish text intact.
    void pdfKeepsOrientationAndEmbedsFonts()
    {
        // The Polish letters check that the embedded font covers them and that the text survives
        // extraction.
        const ReportTemplate portrait = parseTemplate(json("{'kestrolan-report': 1,"
                 "'summary': {'height': 10, 'cells': [{'text': 'Zażółć gęślą jaźń – ŁÓDŹ'}]}}"));
        ReportTemplate landscape = portrait;
        landscape.page.orientation = QPageLayout::Landscape;
        // Both reports have no data rows, so each yields one page holding its summary. Appending
        // puts the landscape page after the portrait one in the same document.
        PreparedReport doc = prepareReport(portrait, {});
        doc.append(prepareReport(landscape, {}));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("mix.pdf"));
        exportPdf(doc.pages, pdf);
        const QList<QSizeF> sizes = kes::test::pdfPageSizes(pdf);
        QCOMPARE(sizes.size(), 2);
        QVERIFY(sizes[0].height() > sizes[0].width());
        QVERIFY(sizes[1].width() > sizes[1].height());
        // An A4 width of 210 mm is 210 / 25.4 × 72 ≈ 595 points.
        QCOMPARE(qRound(sizes[0].width()), 595); // A4 in points
        QVERIFY(kes::test::pdfText(pdf, 2).contains(QStringLiteral("Zażółć gęślą jaźń – ŁÓDŹ")));
        const QString fonts = kes::test::pdfFonts(pdf);
        QVERIFY2(fonts.contains(QLatin1String("DejaVuSans")), qPrintable(fonts));
        // Matches each font line ending in three yes/no columns and two numbers. The first column
        // must read yes on every such line, and at least one line must match.
        static const QRegularExpression embedded(QStringLiteral("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"),
                                                 QRegularExpression::MultilineOption);
        auto it = embedded.globalMatch(fonts);
        int n = 0;
        while (it.hasNext()) {
            QCOMPARE(it.next().captured(1), QStringLiteral("yes"));
            ++n;
        }
        QVERIFY(n > 0);
    }

    // Group A fills the page so that the header of group B would fit but its first row
    // would not: the header moves to the next page with the row.
    void groupHeaderMovesWithItsFirstRow()
    {
        // Margins of 8 mm leave 297 − 16 mm. The group header is 7 mm tall and each data row is 10
        // mm.
        const ReportTemplate t = parseTemplate(json("{'kestrolan-report': 1, 'page': {'margins': 8},"
                                                    "'sections': [{'dataset': 'frxDBDatasetReport',"
                                                    "'groups': [{'by': 'grp', 'header': {'height': 7, 'cells': [{'text': 'Grupa {{grp}}'}]}}],"
                                                    "'data': {'height': 10, 'cells': [{'text': '{{name}}'}]}}]}"));
        ReportData d = listData(30);
        // After 26 A rows, 10 mm remain. The 7 mm header B would fit there, but not together with
        // its first 10 mm row, so both move to page 2.
        for (int i = 0; i < d.rows.size(); ++i)
            d.rows[i][0] = i < 26 ? QStringLiteral("A") : QStringLiteral("B"); // 7 + 26 * 10 = 267 of 297 - 16 - 4 (stamp) = 277 mm
        const PreparedReport r = prepareReport(t, d);
        QCOMPARE(r.pages.size(), 2);
        // Page 1 must therefore end with the last row of A.
        QCOMPARE(r.texts(0).last(), QStringLiteral("pozycja-025"));
        QCOMPARE(r.texts(1).first(), QStringLiteral("Grupa B"));
    }

    // The rows fill the page so that the footers still fit but the summary would not, or only
    // the group footer fits: the last row goes over with them; no closing band starts a page.
    void closingBandsStayWithTheLastRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("firstOnLastPage");
        // With 26 rows (260 mm), the 5 mm and 4 mm footers fit (269 mm), but the 9 mm summary
        // would exceed 277. With 27 rows, the 27th row fits but the table footer would not. In
        // both cases the last row moves to the new page along with the closing bands.
        QTest::newRow("summary would be alone") << 26 << 2 << "pozycja-025";
        QTest::newRow("footers and summary would be alone") << 27 << 2 << "pozycja-026";
        QTest::newRow("everything fits") << 25 << 1 << "pozycja-000";
    }
    void closingBandsStayWithTheLastRow()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(QString, firstOnLastPage);
        const ReportTemplate t = parseTemplate(json("{'kestrolan-report': 1, 'page': {'margins': 10},"
                                                    "'sections': [{'dataset': 'frxDBDatasetReport',"
                                                    "'groups': [{'by': 'grp', 'footer': {'height': 5, 'cells': [{'text': 'Razem {{grp}}'}]}}],"
                                                    "'data': {'height': 10, 'cells': [{'text': '{{name}}'}]},"
                                                    "'footer': {'height': 4, 'cells': [{'text': 'Koniec tabeli'}]}}],"
                                                    "'summary': {'height': 9, 'cells': [{'text': 'Wierszy: {{rows}}'}]}}"));
        ReportData d = listData(rows);
        for (QVariantList &row : d.rows)
            row[0] = QStringLiteral("A"); // 277 mm a page: 26 rows and the two footers fit, not the summary
        const PreparedReport r = prepareReport(t, d);
        QCOMPARE(r.pages.size(), pages);
        const QStringList last = r.texts(pages - 1);
        QCOMPARE(last.first(), firstOnLastPage);
        // On the last page, the group footer, section footer and summary must be the last three
        // texts, in that order.
        QCOMPARE(last.mid(last.size() - 3),
                 (QStringList{QStringLiteral("Razem A"), QStringLiteral("Koniec tabeli"), QStringLiteral("Wierszy: %1").arg(rows)}));
    }

    // A cell holding one variable alone prints exactly what the same variable prints inside
    // other text: values, empty values, missing names, objects and dotted names.
    void loneVariablePrintsAsWithinText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("field") << "name";
        QTest::newRow("formatted number") << "qty";
        QTest::newRow("empty field") << "day";
        QTest::newRow("unknown name") << "nic";
        QTest::newRow("object") << "total";
        QTest::newRow("dotted sum") << "total.qty";
        QTest::newRow("dotted unknown") << "total.nic";
        QTest::newRow("line") << "line";
        QTest::newRow("pages") << "pages";
    }
    void loneVariablePrintsAsWithinText()
    {
        QFETCH(QString, name);
        // The left cell (x 0) prints the variable alone. The right cell (x 50) prints it inside
        // angle brackets. The qty format applies wherever qty appears.
        const ReportTemplate t = parseTemplate(json(QStringLiteral("{'kestrolan-report': 1, 'formats': {'qty': '#0.#0'},"
                                                                   "'sections': [{'dataset': 'frxDBDatasetReport',"
                                                                   "'data': {'height': 6, 'cells': [{'x': 0, 'w': 50, 'text': '{{%1}}'},"
                                                                   "{'x': 50, 'w': 50, 'text': '<{{%1}}>'}]}}]}")
                                                        .arg(name)
                                                        .toUtf8()
                                                        .constData()));
        ReportData d = listData(3);
        // Empties the day of row 1 for the "empty field" case.
        d.rows[1][3] = QVariant();
        const PreparedReport r = prepareReport(t, d);
        QList<QString> alone, within;
        for (const PreparedItem &item : r.pages[0].items)
            if (!item.stamp)
                (item.rect.x() < 50 + t.page.margins.left() - 1e-6 ? alone : within) << item.text;
        QCOMPARE(alone.size(), 3);
        QCOMPARE(within.size(), 3);
        // Wrapping the lone output in brackets must reproduce the in-text output, row by row.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QStringLiteral("<%1>").arg(alone[i]), within[i]);
    }

    // A band whose printIf renders empty is left out, and numbering skips it.
    void printIfLeavesBandsOut()
    {
        // printIf renders the qty section. Row 0 has qty 0.0 and still prints, so zero counts as
        // present; only a null qty renders empty.
        const ReportTemplate t = parseTemplate(json("{'kestrolan-report': 1, 'sections': [{'dataset': 'frxDBDatasetReport',"
                                                    "'data': {'height': 6, 'printIf': '{{#qty}}1{{/qty}}',"
                                                    "'cells': [{'text': '{{line}}. {{name}}'}]}}]}"));
        ReportData d = listData(4);
        // Only row 1 loses its qty, so only row 1 is left out.
        d.rows[1][2] = QVariant();
        // {{line}} counts only the bands that were printed, so pozycja-002 gets number 2.
        QCOMPARE(prepareReport(t, d).texts(0),
                 (QStringList{QStringLiteral("1. pozycja-000"), QStringLiteral("2. pozycja-002"), QStringLiteral("3. pozycja-003")}));
    }

    void sectionReadingAnotherDatasetIsRefused()
    {
        ReportTemplate t = listTemplate();
        ReportData d = listData(2);
        // Renaming the data so it no longer matches the dataset read by the list template's
        // section must make preparation throw, not print an empty section.
        d.name = QStringLiteral("innyZbior");
        QVERIFY_THROWS_EXCEPTION(ReportError, prepareReport(t, d));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
