/*
 * Log-only messages for runs without a screen: confirm always answers No, and a log write that
 * throws is ignored.
 */
#include "Messages.h"

#include "Utils_prog.h"

namespace kes {

namespace {
void logQuietly(const QString &text)
{
    try {
        WriteLog(text);
    } catch (...) {
    }
}
} // namespace

void LogMessages::information(const QString &text) { logQuietly(text); }
bool LogMessages::confirm(const QString &text)
{
    logQuietly(text);
    return false;
}
void LogMessages::error(const QString &text) { logQuietly(text); }

} // namespace kes
