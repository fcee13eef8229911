#pragma once
// "Pobierz z archiwum": starts the herd of the current client and year from the previous
// year's herd. Each previous-year row gives a row with the same animal type and months
// whose start stock is the previous end stock; everything else stays empty until the
// user edits the row (the reactions then fill it).
namespace kes {
class TDM;
}

namespace kes::herd {

enum class ArchiveResult {
    Declined,       // the user answered No
    YearHasRows,    // refused: the current year already has herd rows
    NoPreviousYear, // the current or the previous year is not in t_year: silent stop
    Copied,         // the statement ran (it may have found no rows)
};

struct ArchiveOutcome
{
    ArchiveResult result = ArchiveResult::Declined;
    int rows = 0; // rows inserted
};

// Asks, checks, copies through the scratch query with bound values and refreshes the
// herd dataset. The client and year are those of the current client row.
ArchiveOutcome loadFromArchive(TDM &dm);

} // namespace kes::herd
