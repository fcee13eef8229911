// The program's message boxes: a long text (the lines an import left out) keeps the box within
// the screen, with the whole text under the details button.
#include "BoxMessages.h"
#include "widgets/Translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace kes;

namespace {
// Runs `act` on the message box the next call opens, then presses `answer`.
void whenBox(const std::function<void(QMessageBox *)> &act, QMessageBox::StandardButton answer)
{
    // A zero-delay timer fires once the event loop runs, which happens inside the message box's
    // own loop. By then the active modal widget is the box just opened.
    QTimer::singleShot(0, [act, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        act(box);
        // Clicking the answer closes the box and lets the call under test return with that button.
        box->button(answer)->click();
    });
}

QString linesOf(int count)
{
    // The result has count lines: a header that reports count - 1 rows, then items numbered 2 to
    // count. linesOf(500) reports 499 rows.
    QStringList lines{QStringLiteral("Nie zapisano %1 wierszy:").arg(count - 1)};
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("wiersz %1 (Z%1): brak działki o tym oznaczeniu w roku 2024").arg(i + 1);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

class TestBoxMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Polish Qt translations are installed so the details button's label matches the text the
    // shortened message refers to.
    void initTestCase() { QVERIFY(installPolishTranslations(*QCoreApplication::instance())); }

    void longTextKeptWithinTheScreen()
    {
        ui::BoxMessages messages;
        const QString text = linesOf(500);
        const QString details = QCoreApplication::translate("QMessageBox", "Show Details...");
        QVERIFY2(details.startsWith(QStringLiteral("Pokaż")), qPrintable(details));
        QString shown, detailed;
        int height = 0, screenHeight = 0;
        whenBox([&](QMessageBox *box) {
            shown = box->text();
            detailed = box->detailedText();
            // adjustSize first, so the measured height is the one the content needs.
            box->adjustSize();
            height = box->frameGeometry().height();
            screenHeight = box->screen()->availableGeometry().height();
        }, QMessageBox::Ok);
        messages.information(text);
        QCOMPARE(detailed, text);
        QCOMPARE(shown.count(QLatin1Char('\n')), ui::BoxMessages::ShownLines);
        QVERIFY(shown.startsWith(QStringLiteral("Nie zapisano 499 wierszy:\nwiersz 2 (Z2)")));
        // 499 item lines minus the 488 left out means 11 item lines are shown, then a last line
        // naming the details button.
        QVERIFY2(shown.endsWith(QStringLiteral("\n… i 488 wierszy więcej – całość pod przyciskiem „%1”.").arg(details)),
                 qPrintable(shown.right(80)));
        QVERIFY2(height <= screenHeight, qPrintable(QStringLiteral("%1 > %2").arg(height).arg(screenHeight)));

        // A question keeps its answer; a short text is shown whole.
        whenBox([&](QMessageBox *box) { QVERIFY(!box->detailedText().isEmpty()); }, QMessageBox::Yes);
        // confirm returns true for Yes and false for No, and a long question also carries the full
        // text as details.
        QVERIFY(messages.confirm(text));
        whenBox([&](QMessageBox *box) { QVERIFY(!box->detailedText().isEmpty()); }, QMessageBox::No);
        QVERIFY(!messages.confirm(text));
        whenBox([&](QMessageBox *box) {
            shown = box->text();
            detailed = box->detailedText();
        }, QMessageBox::Ok);
        // Three lines fit, so the text is shown whole and no details are attached.
        messages.error(linesOf(3));
        QCOMPARE(shown, linesOf(3));
        QVERIFY(detailed.isEmpty());
    }
};

QTEST_MAIN(TestBoxMessages)
#include "tst_box_messages.moc"
