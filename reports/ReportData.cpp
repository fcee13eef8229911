/*
 * Builds report rows from a query, looks up and filters them by field, and reduces them to a short
 * fingerprint. filtered relies on fieldIndex and copies the name and fields unchanged.
 * dataFingerprint hashes the field names and then each row's values, and keeps the start of the
 * digest.
 */
#include "reports/ReportData.h"

#include "Utils_prog.h"
#include "db/Query.h"
#include "reports/ReportTemplate.h"

#include <QCryptographicHash>

namespace kes::reports {

int ReportData::fieldIndex(const QString &field) const
{
    // A linear scan; when two names differ only in case, the first one wins.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ReportData ReportData::filtered(const QString &field, const QVariant &value) const
{
    const int col = fieldIndex(field);
    // An absent field throws instead of giving an empty result.
    if (col < 0)
        throw ReportError(QStringLiteral("Field '%1' not found in %2").arg(field, name));
    ReportData out;
    out.name = name;
    out.fields = fields;
    for (const QVariantList &row : rows)
        if (kes::valuesEqual(row.value(col), value))
            out.rows << row;
    return out;
}

ReportData ReportData::fromQuery(const kes::Query &query, const QString &name)
{
    ReportData d;
    d.name = name;
    d.fields = query.fieldNames();
    d.rows = query.rows();
    return d;
}

} // namespace kes::reports

namespace kes::reports {

QString dataFingerprint(const ReportData &data)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Unit and record separators keep "ab","c" apart from "a","bc".
    const char unit = '\x1f', record = '\x1e';
    for (const QString &f : data.fields) {
        h.addData(f.toUtf8());
        h.addData(QByteArrayView(&unit, 1));
    }
    for (const QVariantList &row : data.rows) {
        h.addData(QByteArrayView(&record, 1));
        for (const QVariant &v : row) {
            // Each value is tagged by its kind, so null, the integer 1, the real 1 and the text
            // "1" hash differently. Reals use 17 significant digits, so even a tiny change alters
            // the hash.
            QByteArray b;
            if (v.isNull())
                b = "N";
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                b = "R" + QByteArray::number(v.toDouble(), 'g', 17);
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::ULongLong
                     || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Bool)
                b = "I" + QByteArray::number(v.toLongLong());
            else if (v.typeId() == QMetaType::QByteArray)
                b = "B" + v.toByteArray().toHex();
            else
                b = "T" + v.toString().toUtf8();
            h.addData(b);
            h.addData(QByteArrayView(&unit, 1));
        }
    }
    // Eight hex digits are 32 bits of the digest, upper-cased; a digest beginning 3fa9c0de… gives
    // "3FA9C0DE".
    return QString::fromLatin1(h.result().toHex().left(8)).toUpper();
}

} // namespace kes::reports
