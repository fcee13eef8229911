#pragma once
// "Now" for the whole program. Backups are named and kept by it, new records take their
// default dates from it; tests set it to a fixed moment and move it on.
#include <QDate>
#include <QDateTime>

namespace kes {

class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    // Fixes the clock at a moment (local time); an invalid moment returns to the system clock.
    static void setNow(const QDateTime &moment);
    static void reset() { setNow(QDateTime()); }
};

} // namespace kes
