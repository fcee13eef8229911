/*
 * Returns a stored fixed moment while it is valid, otherwise the system's current local time.
 */
#include "Clock.h"

namespace kes {

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime Clock::now()
{
    const QDateTime &fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void Clock::setNow(const QDateTime &moment) { fixedMoment() = moment; }

} // namespace kes
