/*
 * Supplies rewards pictures by name. A resource image always wins; otherwise a few known names are
 * painted in code, and any other name gives a null image. The painters share canvas(), which
 * returns a transparent premultiplied image twice the requested size, so every coordinate in the
 * helpers is in doubled pixels.
 */
#include "rewards/coupons/views/rewards_images.h"

#include "platform/kit/image_named.h"
#include "platform/kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int w, int h)
{
    // Doubled in each direction: a 24×24 request gives a 48×48 image.
    QImage image(w * 2, h * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage tick(bool ticked)
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ticked ? kit::theme::kTint : kit::theme::kTickIdle, 3));
    p.setBrush(ticked ? kit::theme::kTint : QColor(Qt::white));
    // The 42-pixel circle is inset 3 pixels in the 48 canvas, leaving room for the 3-wide pen.
    p.drawEllipse(QRectF(3, 3, 42, 42));
    if (ticked) {
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The check mark is drawn only on the ticked state; the unticked image is just the
        // outlined white circle.
        p.drawPolyline(QPolygonF({QPointF(13, 24), QPointF(21, 32), QPointF(35, 16)}));
    }
    return image;
}

QImage emptyBox(const QColor &colour)
{
    // The canvas is 200×198 pixels: a rounded box at (30, 60) 140×100, a line across its upper
    // part, and two slanted strokes above it.
    QImage image = canvas(100, 99);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(30, 60, 140, 100), 12, 12);
    p.drawLine(QPointF(30, 95), QPointF(170, 95));
    p.drawLine(QPointF(70, 30), QPointF(90, 55));
    p.drawLine(QPointF(130, 30), QPointF(110, 55));
    return image;
}

QImage coin(const QColor &colour, const QString &sign)
{
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A 44-pixel disc inset 2 pixels from each edge of the 48 canvas.
    p.drawEllipse(QRectF(2, 2, 44, 44));
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    // The sign is centred over the whole canvas, so it sits at the disc's centre.
    p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, sign);
    return image;
}

} // namespace

QImage rewardsImage(const QString &name)
{
    // Checked first so that a bundled image overrides the drawn one.
    const QPixmap resource = kit::imageNamed(name);
    if (!resource.isNull())
        return resource.toImage();
    if (name == QLatin1String("Selected"))
        return tick(true);
    if (name == QLatin1String("113"))
        return tick(false);
    if (name == QLatin1String("nothing") || name == QLatin1String("noexperience"))
        return emptyBox(kit::theme::kEmptyBox);
    if (name == QLatin1String("zonge"))
        return coin(kit::theme::kAmount, QStringLiteral("¥"));
    if (name == QLatin1String("getexperience"))
        return coin(kit::theme::kGained, QStringLiteral("+"));
    if (name == QLatin1String("overexperience"))
        return coin(kit::theme::kSpent, QStringLiteral("-"));
    // Unknown names give a null QImage, which the caller must handle.
    return {};
}
