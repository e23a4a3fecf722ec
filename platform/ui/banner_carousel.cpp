/*
 * Shows one banner image at a time from a list of URLs, loading them in the background into slots
 * that line up with the list and using a placeholder for any slot not yet filled. m_current moves
 * through scrollToNext and scrollToPrevious, which wrap around, and is driven by a repeating
 * Scheduler timer and by horizontal drags. A release that stays within kTapSlop counts as a tap
 * and is reported to m_onTap and didSelectItemAtIndex. Painting draws the current page shifted by
 * m_drag, the neighbour that a drag uncovers, and page dots when there are two or more URLs.
 */
#include "platform/ui/banner_carousel.h"

#include "platform/core/scheduler.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/ui/gesture_arena.h"
#include "platform/ui/image_loader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace platform {

namespace {
// The release distance, as a Manhattan length, within which a press counts as a tap rather than a
// drag.
constexpr int kTapSlop = 10;
// The horizontal movement needed to turn the page on release.
constexpr int kPageDragDistance = 40;
constexpr int kDotSize = 7;
constexpr int kDotSpacing = 6;
constexpr int kDotMargin = 10;
} // namespace

BannerCarousel::BannerCarousel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    gestures::setHandlesOwnClicks(this);
    // Space or Enter taps the page shown.
    kit::setClickableByKeys(this);
}

BannerCarousel::~BannerCarousel()
{
    stopTimer();
}

void BannerCarousel::setImageURLs(const QStringList &urls)
{
    m_urls = urls;
    // One null image per URL, so a load's index always matches its slot.
    m_images = QList<QImage>(urls.size());
    // Loads of an earlier list are dropped when they arrive.
    const quint64 generation = ++m_generation;
    for (int i = 0; i < urls.size(); ++i) {
        ImageLoader::shared().loadImage(urls.at(i), this, [this, generation, i](const QImage &image, const QString &) {
            if (generation != m_generation || i >= m_images.size() || image.isNull())
                return;
            m_images[i] = image;
            // Only a load for the page on screen needs a repaint.
            if (i == m_current)
                update();
        });
    }
    // With an empty list this still resets to 0 and emits; with a non-empty list already on page
    // 0, nothing is emitted.
    setCurrent(0);
    restartTimer();
    update();
}

void BannerCarousel::setPlaceholderImage(const QImage &image)
{
    m_placeholder = image;
    update();
}

void BannerCarousel::setAutoScrollTimeInterval(double seconds)
{
    // Zero or a negative value turns auto-scrolling off.
    m_interval = seconds > 0 ? seconds : 0;
    restartTimer();
}

void BannerCarousel::setPageControlAlignment(PageControlAlignment alignment)
{
    m_alignment = alignment;
    update();
}

QImage BannerCarousel::currentImage() const
{
    const QImage image = m_images.value(m_current);
    return image.isNull() ? m_placeholder : image;
}

void BannerCarousel::scrollToNext()
{
    if (!m_urls.isEmpty())
        setCurrent((m_current + 1) % int(m_urls.size()));
}

void BannerCarousel::scrollToPrevious()
{
    if (!m_urls.isEmpty())
        setCurrent((m_current + int(m_urls.size()) - 1) % int(m_urls.size()));
}

void BannerCarousel::setCurrent(int index)
{
    // The early return is skipped for an empty list, so that case always lands on 0 and emits.
    if (index == m_current && !m_urls.isEmpty())
        return;
    m_current = m_urls.isEmpty() ? 0 : index;
    update();
    Q_EMIT currentIndexChanged(m_current);
}

void BannerCarousel::stopTimer()
{
    if (m_timer != 0)
        Scheduler::instance().cancel(m_timer);
    m_timer = 0;
}

void BannerCarousel::restartTimer()
{
    stopTimer();
    // There is no timer while auto-scrolling is off or there are fewer than two pages.
    if (m_interval <= 0 || m_urls.size() < 2)
        return;
    // Seconds are converted to milliseconds, so 2.5 becomes 2500.
    m_timer = Scheduler::instance().every(qint64(m_interval * 1000), this, [this] { scrollToNext(); });
}

void BannerCarousel::drawPage(QPainter &painter, const QRectF &target, const QImage &image)
{
    if (image.isNull())
        return;
    // A one-pixel picture stands for its colour: filled, not scaled up (a
    // smooth scale of it costs millions of instructions and Qt's scaling
    // threads, on the first frame). A picture of the page's size is drawn
    // as it is.
    if (image.size() == QSize(1, 1))
        painter.fillRect(target, image.pixelColor(0, 0));
    else if (image.deviceIndependentSize() == target.size())
        painter.drawImage(target.topLeft(), image);
    else
        painter.drawImage(target, image);
}

void BannerCarousel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    drawPage(painter, QRectF(m_drag, 0, width(), height()), currentImage());
    if (m_drag != 0 && m_urls.size() > 1) {
        // The neighbour the drag uncovers.
        const int count = int(m_urls.size());
        // A leftward drag (negative m_drag) uncovers the next page on the right: with width 300
        // and m_drag -100, the current page starts at x -100 and the next at 200.
        const int neighbour = m_drag < 0 ? (m_current + 1) % count : (m_current + count - 1) % count;
        const QImage next = m_images.value(neighbour).isNull() ? m_placeholder : m_images.value(neighbour);
        drawPage(painter, QRectF(m_drag < 0 ? m_drag + width() : m_drag - width(), 0, width(), height()), next);
    }
    const int count = int(m_urls.size());
    if (count < 2)
        return;
    // For example, three dots span 3 * 7 + 2 * 6 = 33 pixels.
    const int dotsWidth = count * kDotSize + (count - 1) * kDotSpacing;
    // Right alignment ends kDotMargin from the right edge (a width of 320 gives x0 = 277); every
    // other alignment centres the dots.
    const int x0 = m_alignment == PageControlAlignment::Right ? width() - kDotMargin - dotsWidth
                                                               : (width() - dotsWidth) / 2;
    const int y = height() - kDotMargin - kDotSize;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        painter.setBrush(i == m_current ? QColor(Qt::white) : QColor(255, 255, 255, 110));
        painter.drawEllipse(QRectF(x0 + i * (kDotSize + kDotSpacing), y, kDotSize, kDotSize));
    }
}

void BannerCarousel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressAt = event->position().toPoint();
    m_drag = 0;
}

void BannerCarousel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // With fewer than two pages the offset stays 0, so nothing slides.
    m_drag = m_urls.size() > 1 ? event->position().toPoint().x() - m_pressAt.x() : 0;
    update();
}

void BannerCarousel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPoint moved = event->position().toPoint() - m_pressAt;
    m_drag = 0;
    update();
    // For example, a move of (6, 5) has a Manhattan length of 11, so it is not a tap, and at under
    // 40 pixels it turns no page either.
    if (moved.manhattanLength() <= kTapSlop) {
        if (m_urls.isEmpty())
            return;
        const int index = m_current;
        // m_onTap may destroy the carousel, so the QPointer is checked before the signal is
        // emitted.
        QPointer<BannerCarousel> self(this);
        if (m_onTap)
            m_onTap(index);
        if (self)
            Q_EMIT didSelectItemAtIndex(index);
        return;
    }
    // A leftward drag of at least 40 pixels goes to the next page and a rightward one to the
    // previous.
    if (moved.x() <= -kPageDragDistance)
        scrollToNext();
    else if (moved.x() >= kPageDragDistance)
        scrollToPrevious();
    // Any release that is not a tap restarts the timer, so the next automatic turn waits a full
    // interval.
    restartTimer();
}

} // namespace platform
