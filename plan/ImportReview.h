#pragma once
// What an import is about to change, shown to the user before anything is replaced:
// rows added, replaced and removed, and every file line that was left out with its reason.
#include <QList>
#include <QString>

namespace kes::plan {

struct ReviewChange
{
    enum Kind { Added, Replaced, Removed };
    Kind kind = Added;
    QString what;   // the row: a plot designation, an animal type, an application
    QString before; // the figure it has now (empty for an added row)
    QString after;  // the figure it will have (empty for a removed row)
};

struct ReviewSkip
{
    int line = 0;       // 1-based line of the file
    QString identifier; // animal number, plot designation
    QString reason;
};

struct ImportReviewData
{
    QString title;       // window caption
    QString heading;     // one sentence: what will be written
    QString question;    // asked before existing rows are replaced; empty when none exist
    QString beforeTitle; // caption of the "before" figure column
    QString afterTitle;
    QList<ReviewChange> changes;
    QList<ReviewSkip> skipped;
    int added() const { return count(ReviewChange::Added); }
    int replaced() const { return count(ReviewChange::Replaced); }
    int removed() const { return count(ReviewChange::Removed); }

private:
    int count(ReviewChange::Kind k) const
    {
        int n = 0;
        for (const ReviewChange &c : changes)
            n += c.kind == k;
        return n;
    }
};

} // namespace kes::plan
