#include "BoxMessages.h"

#include "PolishCount.h"
#include "widgets/WaitCursor.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>

namespace kes::ui {

namespace {
bool toStdout() { return qEnvironmentVariable("KESTROLAN_MESSAGES") == QLatin1String("stdout"); }
void print(const char *kind, const QString &text)
{
    std::printf("%s: %s\n", kind, text.toUtf8().constData());
    std::fflush(stdout);
}

// A message box stays within the screen, where its lines also wrap: of a long list (the lines
// an import left out, the plots it could not compute) the box shows the first lines, and the
// whole text under the box's details button, where it scrolls.
int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QStringLiteral("Kestrolan"), text, buttons, parent);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > BoxMessages::ShownLines) {
        box.setText(lines.mid(0, BoxMessages::ShownLines).join(QLatin1Char('\n'))
                    + QStringLiteral("\n… i %1 więcej – całość pod przyciskiem „%2”.")
                          .arg(countNoun(lines.size() - BoxMessages::ShownLines, "wiersz", "wiersze", "wierszy"),
                               QCoreApplication::translate("QMessageBox", "Show Details...")));
        box.setDetailedText(text);
    }
    const kes::CursorPause pause;
    return box.exec();
}
} // namespace

void BoxMessages::information(const QString &text)
{
    if (toStdout())
        return print("information", text);
    showBox(m_parent, QMessageBox::Information, text, QMessageBox::Ok);
}

bool BoxMessages::confirm(const QString &text)
{
    if (toStdout()) {
        print("confirm", text);
        return true;
    }
    return showBox(m_parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void BoxMessages::error(const QString &text)
{
    if (toStdout())
        return print("error", text);
    showBox(m_parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

} // namespace kes::ui
