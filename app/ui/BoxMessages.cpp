#include "BoxMessages.h"

#include "widgets/WaitCursor.h"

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
} // namespace

void BoxMessages::information(const QString &text)
{
    if (toStdout())
        return print("information", text);
    const kes::CursorPause pause;
    QMessageBox::information(m_parent, QStringLiteral("Kestrolan"), text);
}

bool BoxMessages::confirm(const QString &text)
{
    if (toStdout()) {
        print("confirm", text);
        return true;
    }
    const kes::CursorPause pause;
    return QMessageBox::question(m_parent, QStringLiteral("Kestrolan"), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void BoxMessages::error(const QString &text)
{
    if (toStdout())
        return print("error", text);
    const kes::CursorPause pause;
    QMessageBox::critical(m_parent, QStringLiteral("Kestrolan"), text);
}

} // namespace kes::ui
