/*
 * Paints the logo into a transparent square pixmap of the given side. The drawing uses a 128-unit
 * canvas that the scale maps to that side: a rounded background, a wavy band near the bottom, a
 * ten-point outlined figure and a small dot. For example, size 64 gives a scale of 0.5, so the
 * 18-unit corner radius becomes 9 pixels.
 */
#include "Logo.h"

#include <QPainter>
#include <QPainterPath>

namespace kes::ui {

QPixmap programLogo(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x6b, 0x2f));
    p.drawRoundedRect(QRectF(0, 0, 128, 128), 18, 18);
    QPainterPath field;
    field.moveTo(0, 92);
    field.quadTo(32, 80, 64, 92);
    field.quadTo(96, 104, 128, 92);
    field.lineTo(128, 110);
    field.quadTo(64, 128, 0, 110);
    field.closeSubpath();
    p.setBrush(QColor(0x8f, 0xbf, 0x4f));
    p.drawPath(field);
    QPainterPath bird;
    bird.moveTo(64, 30);
    bird.lineTo(80, 46);
    bird.lineTo(108, 40);
    bird.lineTo(84, 56);
    bird.lineTo(80, 74);
    bird.lineTo(64, 62);
    bird.lineTo(48, 74);
    bird.lineTo(44, 56);
    bird.lineTo(20, 40);
    bird.lineTo(48, 46);
    bird.closeSubpath();
    p.setPen(QPen(QColor(0x3b, 0x2a, 0x14), 2));
    p.setBrush(QColor(0xf2, 0xe6, 0xc9));
    p.drawPath(bird);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x2a, 0x14));
    p.drawEllipse(QPointF(64, 38), 5, 5);
    return pm;
}

} // namespace kes::ui
