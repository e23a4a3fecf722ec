/*
 * Paints one picture inside a widget, and a push button's background under its title. Each setter
 * stores its value and calls update(), so the change shows on the next paint. ImageView clips to
 * rounded corners or to its bounds, sizes the picture by its content mode, and centres it.
 * ImageButton falls back to the usual button painting when no background is set.
 */
#include "platform/ui/image_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

ImageView::ImageView(QWidget *parent)
    : QWidget(parent)
{
}

ImageView::ImageView(const QImage &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
{
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setCornerRadius(double radius)
{
    // A negative radius becomes 0, so the rounded clip is used only for a positive radius.
    m_cornerRadius = std::max(0.0, radius);
    update();
}

void ImageView::setClipsToBounds(bool clips)
{
    m_clips = clips;
    update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // A corner radius takes precedence over m_clips: corners are rounded even with clipping to
    // bounds turned off.
    if (m_cornerRadius > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(path);
    } else if (m_clips) {
        painter.setClipRect(rect());
    }
    const QSizeF bounds = size();
    QSizeF drawn = m_image.size();
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        drawn = bounds;
        break;
    case ContentMode::ScaleAspectFit:
        // A 200x100 picture in a 100x100 view fits as 100x50 at y = 25; filling gives 200x100 at x
        // = -50, with the sides cut off by the clip.
        drawn.scale(bounds, Qt::KeepAspectRatio);
        break;
    case ContentMode::ScaleAspectFill:
        drawn.scale(bounds, Qt::KeepAspectRatioByExpanding);
        break;
    case ContentMode::Center:
        break;
    }
    // In Center mode the picture keeps its own size, so a larger one gets a negative offset.
    const QRectF target((bounds.width() - drawn.width()) / 2, (bounds.height() - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, m_image);
}

ImageButton::ImageButton(QWidget *parent)
    : QPushButton(parent)
{
}

ImageButton::ImageButton(const QString &title, QWidget *parent)
    : QPushButton(title, parent)
{
}

void ImageButton::setBackgroundImage(const QImage &image)
{
    m_background = image;
    update();
}

void ImageButton::paintEvent(QPaintEvent *event)
{
    if (m_background.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched over the whole button, ignoring its aspect ratio, and the button's
    // bevel is not drawn; only the label goes over it.
    painter.drawImage(QRectF(rect()), m_background);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
    // The style's focus mark, which it draws only where the keyboard put the
    // focus.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace platform
