/*
 * Checks that kes::showPolishFileDetails makes Qt's widget file dialog show a file's size and
 * modification time in Polish, by reading the dialog's own tree view for one file the test
 * creates.
 */
#include "FileDialogs.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// Qt's own file dialog on a machine whose locale is not Polish (the tests run in the C
// locale): sizes and dates of files are written the Polish way.
class TestFileDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the test functions, so the default QLocale is already Polish when the
    // dialog is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }

    void sizesAndDatesInPolish()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("dzialki.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(500, 'x'));
        file.flush();
        QVERIFY(file.setFileTime(QDateTime(QDate(2025, 12, 3), QTime(14, 5)), QFileDevice::FileModificationTime));
        file.close();

        QFileDialog dialog(nullptr, QStringLiteral("Wybierz plik"), dir.path(), QStringLiteral("csv (*.csv)"));
        // Only Qt's widget dialog has the child QTreeView named "treeView"; with a native dialog
        // findChild would return null.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        kes::showPolishFileDetails(dialog);
        dialog.show();
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        // The file-system model lists the directory asynchronously, so the row count is polled
        // until the file appears.
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
        const QModelIndex row = view->model()->index(0, 0, view->rootIndex());
        QCOMPARE(row.data().toString(), QStringLiteral("dzialki.csv"));
        QCOMPARE(row.siblingAtColumn(1).data().toString(), QStringLiteral("500 bajty"));
        QCOMPARE(row.siblingAtColumn(3).data().toString(), QStringLiteral("3.12.2025 14:05"));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"
