#pragma once
// The rows a report reads: the result of the report's SQL under the dataset name that
// its template refers to ("frxDBDatasetReport"), with the fields by name.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kes {
class Query;
}

namespace kes::reports {

// Name of the dataset through which templates read the rows of the report query.
inline const QString kReportDataset = QStringLiteral("frxDBDatasetReport");

struct ReportData
{
    QString name = kReportDataset;
    QStringList fields;
    QList<QVariantList> rows;

    int fieldIndex(const QString &field) const; // case-insensitive, -1 when absent
    bool isEmpty() const { return rows.isEmpty(); }
    // The rows whose `field` equals `value` (empty equals only empty). Throws ReportError
    // when the field is absent.
    ReportData filtered(const QString &field, const QVariant &value) const;

    static ReportData fromQuery(const kes::Query &query, const QString &name = kReportDataset);
};

// A short fingerprint of the rows a report was printed from: the first 8 hexadecimal digits
// of the SHA-256 of the field names and every value (its kind and its text, numbers in full
// precision), so two printouts from the same data carry the same fingerprint and any changed,
// added or removed row or column gives another one.
QString dataFingerprint(const ReportData &data);

} // namespace kes::reports
