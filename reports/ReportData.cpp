#include "reports/ReportData.h"

#include "Utils_prog.h"
#include "db/Query.h"
#include "reports/ReportTemplate.h"

namespace kes::reports {

int ReportData::fieldIndex(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ReportData ReportData::filtered(const QString &field, const QVariant &value) const
{
    const int col = fieldIndex(field);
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
