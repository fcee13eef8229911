#pragma once
// Columns of the herd grid DBGrid_obrot_stada, declared as data.
#include "GridColumn.h"

#include <QList>

namespace kes::herd {

// Maroon of the livestock-unit footer.
inline const QColor footerMaroon{128, 0, 0};

QList<GridColumn> herdColumns();

} // namespace kes::herd
