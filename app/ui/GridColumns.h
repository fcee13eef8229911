/*
 * Fill GridColumn values with field, title, format and width. sumCol adds a summing footer with a
 * default format, and hiddenCol makes an invisible column titled by its own field.
 */
#pragma once
// Short builders for declared grid columns.
#include "widgets/GridColumn.h"

namespace kes::ui {

inline GridColumn col(const QString &field, const QString &title, const QString &format = {}, int width = 0)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.format = format;
    c.width = width;
    return c;
}

inline GridColumn sumCol(const QString &field, const QString &title, const QString &format = QStringLiteral("#0.#0"), int width = 0)
{
    GridColumn c = col(field, title, format, width);
    c.footer.kind = GridFooter::Sum;
    return c;
}

inline GridColumn hiddenCol(const QString &field)
{
    GridColumn c = col(field, field);
    c.visible = false;
    return c;
}

} // namespace kes::ui
