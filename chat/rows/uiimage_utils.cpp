/*
 * Draws stretchable pictures that keep their caps, and derives new pictures from them. A
 * StretchableImage holds a picture and its two caps, and draw() turns them into qDrawBorderPixmap
 * margins. Both StretchableImageView's painting and renderAtSize() go through draw(). The masking
 * helpers paint into fresh premultiplied images and keep only what the mask's alpha covers.
 */
#include "chat/rows/uiimage_utils.h"

#include "platform/kit/image_named.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace chat {

StretchableImage StretchableImage::named(const QString &name, int leftCapWidth, int topCapHeight)
{
    return {kit::imageNamed(name).toImage(), leftCapWidth, topCapHeight};
}

void StretchableImage::draw(QPainter &painter, const QRectF &target) const
{
    if (image.isNull() || target.isEmpty())
        return;
    const int w = image.width();
    const int h = image.height();
    // Caps are clamped to the picture, and the far margins leave one stretched pixel. A 40×50
    // picture with caps 5 and 35 gets margins 5, 35, 34, 14, so only column 5 and row 35 stretch.
    const QMargins margins(std::clamp(leftCapWidth, 0, w - 1), std::clamp(topCapHeight, 0, h - 1),
                           std::max(0, w - leftCapWidth - 1), std::max(0, h - topCapHeight - 1));
    qDrawBorderPixmap(&painter, target.toAlignedRect(), margins, QPixmap::fromImage(image));
}

StretchableImageView::StretchableImageView(QWidget *parent)
    : QWidget(parent)
{
    // Clicks pass through to the widgets beneath the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StretchableImageView::setImage(const StretchableImage &image)
{
    m_image = image;
    update();
}

void StretchableImageView::setSmoothScaling(bool smooth)
{
    m_smooth = smooth;
    update();
}

void StretchableImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
    m_image.draw(painter, rect());
}

QImage UIImageUtils::renderAtSize(const StretchableImage &image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    image.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

QImage UIImageUtils::maskWithImage(const QImage &picture, const QImage &mask)
{
    if (picture.isNull() || mask.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    const qreal pw = picture.width();
    const qreal ph = picture.height();
    const qreal mw = mask.width();
    const qreal mh = mask.height();
    // The larger of the two ratios makes the picture cover the mask. A 200×100 picture under a
    // 100×100 mask gets 0.5 from the widths, then 1 from the heights. It is then drawn 200×100 at
    // x = -50, so 50 pixels on each side are cut.
    qreal scale = mw / pw;
    if (mh > scale * ph)
        scale = mh / ph;
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(-(scale * pw - mw) / 2, -(scale * ph - mh) / 2, scale * pw, scale * ph);
    painter.drawImage(target, picture);
    // Only what lies under the mask's opaque pixels stays.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), mask);
    return out;
}

QImage UIImageUtils::maskWithColor(const QImage &picture, const QColor &color)
{
    if (picture.isNull())
        return {};
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    // The colour fills the picture's whole size, and DestinationIn keeps it only where the picture
    // has alpha.
    out.fill(color);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), picture);
    return out;
}

StretchableImage bubbleBackground(bool isSender)
{
    return isSender ? StretchableImage::named(QStringLiteral("duihua"), 5, 35)
                    : StretchableImage::named(QStringLiteral("chat_receiver_bg"), 35, 35);
}

StretchableImage bubbleMask(bool isSender)
{
    return StretchableImage::named(isSender ? QStringLiteral("duihua") : QStringLiteral("chat_receiver_bg"), 10, 30);
}

} // namespace chat
