// The CSV reader: splitting, encodings, bound checks and the files that must be refused.
#include "plan/csvparser.h"
#include "support/TestSupport.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using kes::plan::CsvError;
using kes::plan::TCSVParser;

namespace {
QString sample(const char *name)
{
    return QStringLiteral(KES_PLAN_TEST_DATA "/") + QString::fromUtf8(name);
}

// The text as UTF-16 LE with its byte-order mark.
QByteArray utf16le(const char16_t *text)
{
    QByteArray bytes("\xFF\xFE");
    for (; *text; ++text)
        bytes.append(char(*text & 0xFF)).append(char(*text >> 8));
    return bytes;
}

// Opens a sample file; returns the message of the CsvError it raised, or "" when it opened.
QString openError(TCSVParser &p, const QString &path)
{
    p.FDataFile = path;
    try {
        p.Open();
    } catch (const CsvError &e) {
        return e.message();
    }
    return {};
}
} // namespace

class TestCsvParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "a,b,c" << "," << QStringList{"a", "b", "c"};
        QTest::newRow("spaces kept") << " a , b" << "," << QStringList{" a ", " b"};
        QTest::newRow("quoted comma") << "A,\"1,2345\",x" << "," << QStringList{"A", "1,2345", "x"};
        QTest::newRow("doubled quote") << "\"Żyto \"\"D\"\"\",2" << "," << QStringList{"Żyto \"D\"", "2"};
        QTest::newRow("trailing delimiter") << "a;b;" << ";" << QStringList{"a", "b", ""};
        QTest::newRow("empty fields") << ";;" << ";" << QStringList{"", "", ""};
        QTest::newRow("only a delimiter") << ";" << ";" << QStringList{"", ""};
        QTest::newRow("empty line") << "" << "," << QStringList{""};
        QTest::newRow("text after closing quote") << "\"ab\"c,d" << "," << QStringList{"abc", "d"};
        QTest::newRow("unterminated quote runs to the end") << "\"a,b" << "," << QStringList{"a,b"};
        QTest::newRow("quote inside a field is text") << "a\"b,c" << "," << QStringList{"a\"b", "c"};
        QTest::newRow("other delimiter is text") << "a,b;c" << ";" << QStringList{"a,b", "c"};
        QTest::newRow("several quoted fields") << "\"a\",\"b\"\"c\",x,\"d\"e,\"\"" << ","
                                               << QStringList{"a", "b\"c", "x", "de", ""};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, fields);
        QCOMPARE(kes::plan::splitCsvLine(line, delimiter.at(0)), fields);
        // As views, after a shorter line left its unquoted text in the same buffer.
        QList<QStringView> views;
        QString unquoted;
        kes::plan::splitCsvFields(u"\"q\"", delimiter.at(0), views, unquoted);
        kes::plan::splitCsvFields(line, delimiter.at(0), views, unquoted);
        QStringList got;
        for (QStringView v : std::as_const(views))
            got << v.toString();
        QCOMPARE(got, fields);
    }

    // The same export in every encoding it comes in: Polish letters survive, the separator
    // is taken from the header, the fields are the same.
    void encodings_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("UTF-8") << sample("123456789_wnioski.csv") << int(TCSVParser::Encoding::Utf8) << ",";
        QTest::newRow("UTF-8 with BOM") << sample("123456789_wnioski_bom.csv") << int(TCSVParser::Encoding::Utf8Bom) << ",";
        QTest::newRow("Windows-1250, semicolons") << sample("123456789_wnioski_1250.csv")
                                                  << int(TCSVParser::Encoding::Windows1250) << ";";
    }
    void encodings()
    {
        QFETCH(QString, file);
        QFETCH(int, encoding);
        QFETCH(QString, delimiter);
        TCSVParser p({QLatin1Char(','), true});
        QCOMPARE(openError(p, file), QString());
        QCOMPARE(int(p.encoding()), encoding);
        QCOMPARE(QString(p.FDelimiter), delimiter);
        QCOMPARE(p.FColCount, 12);
        QCOMPARE(p.FCol.first(), QStringLiteral("Oznaczenie działki rolnej"));
        QCOMPARE(p.FRowCount, 5);
        QCOMPARE(p.GetFields(2), QStringLiteral("1,2345"));
        QCOMPARE(p.GetFields(10), QStringLiteral("061104_2.0012.345/6"));
        p.Next();
        p.Next();
        p.Next();
        QCOMPARE(p.GetFields(3), QStringLiteral("Żyto \"Dańkowskie\""));
        QCOMPARE(p.GetFieldByName(QStringLiteral("UWAGI")), QStringLiteral("łąka obok"));
        QCOMPARE(p.lineNumber(), 5);
        p.Next();
        QVERIFY(!p.Feof);
        p.Next();
        QVERIFY(p.Feof);
    }

    void windows1250Letters()
    {
        const QString text = QStringLiteral("Gatunek;Płeć\nbydło;XX - Samica\nŻÓŁĆ ąęśźń;x\n");
        QStringEncoder enc("windows-1250");
        QVERIFY(enc.isValid());
        TCSVParser p({QLatin1Char(';')});
        p.OpenBytes(enc.encode(text));
        QCOMPARE(p.encoding(), TCSVParser::Encoding::Windows1250);
        QCOMPARE(p.GetFieldByName(QStringLiteral("płeć")), QStringLiteral("XX - Samica"));
        QCOMPARE(p.GetFields(0), QStringLiteral("bydło"));
        p.Next();
        QCOMPARE(p.GetFields(0), QStringLiteral("ŻÓŁĆ ąęśźń"));
    }

    // A UTF-8 file with one line saved again in Windows-1250 keeps the letters of its other
    // lines; a Windows-1250 file stays Windows-1250 in every line, also one ("STÓŁ") whose
    // bytes happen to be valid UTF-8.
    void mixedEncodingsByLine()
    {
        QStringEncoder cp1250("windows-1250");
        TCSVParser mixed({QLatin1Char(';')});
        mixed.OpenBytes(QStringLiteral("Uprawa;Uwagi\nPszenica żytnia;„pole” – łąka\n").toUtf8()
                        + cp1250.encode(QStringLiteral("Żyto;ŁĄKA\n")) + QStringLiteral("Owies;źdźbło\n").toUtf8());
        QCOMPARE(mixed.encoding(), TCSVParser::Encoding::Windows1250AndUtf8);
        const QStringList expected{QStringLiteral("Pszenica żytnia|„pole” – łąka"), QStringLiteral("Żyto|ŁĄKA"),
                                   QStringLiteral("Owies|źdźbło")};
        for (const QString &line : expected) {
            QCOMPARE(mixed.GetFields(0) + QLatin1Char('|') + mixed.GetFields(1), line);
            mixed.Next();
        }

        TCSVParser whole({QLatin1Char(';')});
        whole.OpenBytes(cp1250.encode(QStringLiteral("Uprawa;Uwagi\nSTÓŁ;x\nŻyto;ąę\n")));
        QCOMPARE(whole.encoding(), TCSVParser::Encoding::Windows1250);
        QCOMPARE(whole.GetFields(0), QStringLiteral("STÓŁ"));
    }

    void boundChecks()
    {
        TCSVParser p;
        p.OpenBytes("a,b,c\n1,2,3\n1,2\n");
        QCOMPARE(p.FColCount, 2);
        try {
            p.GetFields(p.FColCount + 1);
            QFAIL("no error above the header's columns");
        } catch (const CsvError &e) {
            QCOMPARE(e.message(), QStringLiteral("out of index column, Max: Fields[2]"));
        }
        try {
            p.GetFieldByName(QStringLiteral("d"));
            QFAIL("no error for an unknown column");
        } catch (const CsvError &e) {
            QCOMPARE(e.message(), QStringLiteral("Column d Not Found"));
        }
        QCOMPARE(p.GetFieldByName(QStringLiteral("B")), QStringLiteral("2"));
        p.Next();
        try {
            p.GetFields(2);
            QFAIL("no error for a short line");
        } catch (const CsvError &e) {
            QCOMPARE(e.line(), 3);
            QVERIFY2(e.message().contains(QStringLiteral("Wiersz 3")), qPrintable(e.message()));
        }
    }

    void headerOnly()
    {
        TCSVParser p;
        QCOMPARE(openError(p, sample("123456789_naglowek.csv")), QString());
        QCOMPARE(p.FRowCount, 0);
        QCOMPARE(p.FIndex, 0);
        QVERIFY(!p.Feof);
        QVERIFY_THROWS_EXCEPTION(CsvError, p.GetFields(0));
    }

    void blankLinesKeepLineNumbers()
    {
        TCSVParser p;
        p.OpenBytes("h1,h2\r\n\r\nx,1\r\n   \r\ny,2");
        QCOMPARE(p.FRowCount, 2);
        QCOMPARE(p.lineNumber(), 3);
        p.Next();
        QCOMPARE(p.GetFields(1), QStringLiteral("2"));
        QCOMPARE(p.lineNumber(), 5);
    }

    // Files that must be refused with a message naming the file (and the line where one applies).
    void refused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << sample("nie-ma-takiego.csv") << "Nie znaleziono pliku";
        QTest::newRow("empty") << sample("broken-empty.csv") << "broken-empty.csv jest pusty";
        QTest::newRow("binary") << sample("broken-binary.csv") << "broken-binary.csv nie jest plikiem tekstowym CSV (bajt zerowy w wierszu 1)";
        QTest::newRow("UTF-8 marker over Windows-1250") << sample("broken-bom-1250.csv") << "wiersz 2 nie jest zapisany w UTF-8";
        QTest::newRow("folder") << QStringLiteral(KES_PLAN_TEST_DATA) << "jest folderem";
    }
    void refused()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        TCSVParser p;
        const QString error = openError(p, file);
        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(p.FRowCount, 0);
    }

    // A character no text export holds is refused with the line it stands on; tabs and line
    // ends are text.
    void controlCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line"); // 0: read
        QTest::newRow("control character on line 3") << QByteArray("a;b\nx;1\ny;\x01\n") << 3;
        QTest::newRow("DEL on line 2, CR LF") << QByteArray("a;b\r\nx;\x7f\r\n") << 2;
        QTest::newRow("tabs and CR LF") << QByteArray("a;b\r\nx;\t1\r\n") << 0;
        // UTF-16 as Notepad saves it: a character of two units is text, one unit of such a
        // pair alone is not.
        QTest::newRow("UTF-16, surrogate pair") << utf16le(u"a;b\r\nx;\U0001F600\r\n") << 0;
        QTest::newRow("UTF-16, half a surrogate pair on line 2") << utf16le(u"a;b\r\nx;\xD83D\r\n") << 2;
    }
    void controlCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QTemporaryDir dir;
        const QString path = kes::test::writtenFile(dir.path(), QStringLiteral("pr.csv"), bytes);
        TCSVParser p;
        const QString error = openError(p, path);
        if (line == 0)
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.contains(QStringLiteral("pr.csv ma w wierszu %1 znaki").arg(line)), qPrintable(error));
    }

    // The step every import starts with: the data lines split, with their file lines; a
    // header short of the layout refused; a short line ending the reading.
    void readLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines"); // "file line: fields joined by |"
        QTest::addColumn<int>("stoppedAt");
        QTest::addColumn<QString>("message");
        QTest::newRow("read to the end") << QByteArray("a;b;c\r\n\r\nx;\"1;5\";z\r\ny;2;\r\n")
                                         << QStringList{"3: x|1;5|z", "4: y|2|"} << 0 << QString();
        QTest::newRow("lines ended by CR alone") << QByteArray("a;b;c\rx;1;2\r\ry;\"2\";z\r")
                                                 << QStringList{"2: x|1|2", "4: y|2|z"} << 0 << QString();
        QTest::newRow("header only") << QByteArray("a;b;c\r\n") << QStringList{} << 1
                                     << QStringLiteral("Plik pr.csv nie ma żadnego wiersza danych, tylko nagłówek.");
        // A note written over several lines is one field; the row keeps its first line.
        QTest::newRow("quoted field over lines")
            << QByteArray("a;b;c\nx;1;\"uwaga\ndruga\"\ny;\"2\r\n\r\n3\";z\r\nw;4;v\n")
            << QStringList{"2: x|1|uwaga\ndruga", "4: y|2\r\n\r\n3|z", "7: w|4|v"} << 0 << QString();
        QTest::newRow("quote never closed: the line alone")
            << QByteArray("a;b;c\nx;1;\"uwaga\ny;2;z\n") << QStringList{"2: x|1|uwaga", "3: y|2|z"} << 0 << QString();
        // A stray quote ending a later line that holds a whole row would close it over that
        // row: the row is read as a line of its own.
        QTest::newRow("quote closed only by a later row's stray quote")
            << QByteArray("a;b;c\nx;1;\"uwaga\ny;2;rura 2\"\nz;3;w\n")
            << QStringList{"2: x|1|uwaga", "3: y|2|rura 2\"", "4: z|3|w"} << 0 << QString();
        // The next line's own quoted field would close it in the wrong place: not joined.
        QTest::newRow("quote closed only by the next line's field")
            << QByteArray("a;b;c\nx;\"1;2\ny;\"2\";z\n") << QStringList{} << 2
            << QStringLiteral("Wiersz 2 pliku pr.csv: 2 pola zamiast co najmniej 3.");
        // A spreadsheet writes separators alone for the rows it kept empty: no data line,
        // neither between the lines nor at the end.
        QTest::newRow("separators alone") << QByteArray("a;b;c\nx;1;2\n;;\n ; ;\t\ny;3;4\n;;;\n")
                                          << QStringList{"2: x|1|2", "5: y|3|4"} << 0 << QString();
        QTest::newRow("short line stops, earlier kept")
            << QByteArray("a;b;c\nx;1;2\ny;1\nz;1;2\n") << QStringList{"2: x|1|2"} << 3
            << QStringLiteral("Wiersz 3 pliku pr.csv: 2 pola zamiast co najmniej 3.");
    }
    void readLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(int, stoppedAt);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = kes::test::writtenFile(dir.path(), QStringLiteral("pr.csv"), bytes);
        TCSVParser::Options options;
        options.delimiter = QLatin1Char(';');
        const kes::plan::CsvLines r = kes::plan::readCsvLines(path, options, {QStringLiteral("próby"), QStringLiteral("a; b; c"), 3});
        QStringList got;
        for (const kes::plan::CsvLine &l : r.lines)
            got << QStringLiteral("%1: %2").arg(l.line).arg(l.fields.join(QLatin1Char('|')));
        QCOMPARE(got, lines);
        QCOMPARE(r.stoppedAtLine, stoppedAt);
        QCOMPARE(r.stopMessage, message);
    }

    // A header short of the layout is refused before any line is read; the names found are
    // quoted as far as a message can show them (a file of one endless line included).
    void layoutRefusedBeforeReading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("found");
        QTest::newRow("two columns") << QByteArray("a;b\nx;1\n") << QStringLiteral("(2): a; b");
        QTest::newRow("one line of megabytes, no line break")
            << QByteArray(6 * 1024 * 1024, 'x') << QStringLiteral("(1): %1…").arg(QString(40, QLatin1Char('x')));
    }
    void layoutRefusedBeforeReading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const QString path = kes::test::writtenFile(dir.path(), QStringLiteral("pr.csv"), bytes);
        TCSVParser::Options options;
        options.delimiter = QLatin1Char(';');
        try {
            kes::plan::readCsvLines(path, options, {QStringLiteral("próby"), QStringLiteral("a; b; c"), 3});
            QFAIL("read");
        } catch (const CsvError &e) {
            QCOMPARE(e.message(), QStringLiteral("Plik pr.csv nie ma układu próby.\nOczekiwane kolumny: a; b; c.\n"
                                                 "Znalezione kolumny %1.").arg(found));
            QCOMPARE(e.line(), 1);
        }
    }

    void shownColumnsCutToAMessage()
    {
        QStringList header;
        for (int i = 1; i <= 31; ++i)
            header << QString::number(i);
        header[0] = QString(39, QLatin1Char('y')) + QStringLiteral("😀z"); // the cut falls inside the pair
        const QString shown = kes::plan::shownColumns(header);
        QVERIFY2(shown.startsWith(QString(39, QLatin1Char('y')) + QStringLiteral("…; 2; ")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("; 29; 30; …")), qPrintable(shown));
    }

    void oversizedFileRefusedBeforeReading()
    {
        QTemporaryDir dir;
        const QString path = kes::test::writtenFile(dir.path(), QStringLiteral("duzy.csv"), "a,b\n" + QByteArray(4096, 'x'));
        TCSVParser::Options options;
        options.maxBytes = 1024;
        TCSVParser p(options);
        QVERIFY(openError(p, path).contains(QStringLiteral("duzy.csv jest zbyt duży")));
    }
};

QTEST_GUILESS_MAIN(TestCsvParser)
#include "tst_csvparser.moc"
