#pragma once
// The look of a control that cannot be typed in: the light 3-D face colour as its base.
#include "GridColumn.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace kes {

inline void applyReadOnlyLook(QWidget *widget, bool readOnly)
{
    const QColor base = readOnly ? GridColors::face3DLight : QApplication::palette(widget).color(QPalette::Base);
    if (widget->palette().color(QPalette::Base) == base)
        return; // bound controls ask on every record they show
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, base);
    widget->setPalette(p);
}

} // namespace kes
