#pragma once
#include <QPixmap>

namespace kes::ui {
// The program's logo (a kestrel over a field), drawn at the requested size.
QPixmap programLogo(int size);
} // namespace kes::ui
