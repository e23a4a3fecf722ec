/*
 * Draws and drives the segmented control. A click maps to a segment by its x position. tapSegment
 * is the one path for a user's selection, and the only place that emits valueChanged. It does so
 * only when touches are accepted and the index really changes. The setters just store their value
 * and schedule a repaint.
 */
#include "rewards/coupons/views/segmented_control.h"

#include "platform/kit/keyboard_stops.h"
#include "platform/ui/gesture_arena.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SegmentedControl::SegmentedControl(const QStringList &items, QWidget *parent) : QWidget(parent), m_items(items)
{
    setObjectName(QStringLiteral("segmentedControl"));
    setMinimumHeight(29);
    platform::gestures::setHandlesOwnClicks(this);
    // Space or Enter taps the segment after the selected one.
    kit::setClickableByKeys(this, [this] {
        if (!m_items.isEmpty())
            tapSegment((m_selected + 1) % int(m_items.size()));
    });
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // Out-of-range indices are ignored, and no signal is emitted either way.
    if (index < 0 || index >= m_items.size())
        return;
    m_selected = index;
    update();
}

void SegmentedControl::setTitle_forSegmentAtIndex(const QString &title, int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items[index] = title;
    update();
}

void SegmentedControl::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void SegmentedControl::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void SegmentedControl::setSelectedTitleColor(const QColor &color)
{
    m_selectedTitle = color;
    update();
}

void SegmentedControl::tapSegment(int index)
{
    // Tapping the segment already selected emits nothing.
    if (!m_acceptsTouches || index < 0 || index >= m_items.size() || index == m_selected)
        return;
    m_selected = index;
    update();
    Q_EMIT valueChanged();
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the widget, e.g. after dragging off it, is not a tap.
    if (m_items.isEmpty() || !rect().contains(event->position().toPoint()))
        return;
    // Example: width 160, 2 items, x = 100 gives 100 × 2 / 160 = 1.25, which becomes segment 1.
    // qMax keeps a zero width from dividing by zero.
    tapSegment(int(event->position().x() * m_items.size() / qMax(1, width())));
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it stays crisp inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, 4, 4);
    p.fillPath(outline, m_background);
    const int count = int(m_items.size());
    if (count == 0)
        return;
    const double segment = frame.width() / count;
    p.save();
    // Clipping to the outline keeps the rounded corners on the first and last segments when they
    // are selected.
    p.setClipPath(outline);
    p.fillRect(QRectF(frame.left() + segment * m_selected, frame.top(), segment, frame.height()), m_tint);
    p.restore();
    p.setPen(m_tint);
    p.drawPath(outline);
    // Draws count - 1 dividers, one between each pair of segments.
    for (int i = 1; i < count; ++i)
        p.drawLine(QPointF(frame.left() + segment * i, frame.top()), QPointF(frame.left() + segment * i, frame.bottom()));
    QFont f = font();
    f.setPixelSize(13);
    p.setFont(f);
    for (int i = 0; i < count; ++i) {
        // The selected title is drawn in its own colour over the tint fill; the others are drawn
        // in the tint over the background.
        p.setPen(i == m_selected ? m_selectedTitle : m_tint);
        p.drawText(QRectF(frame.left() + segment * i, frame.top(), segment, frame.height()), Qt::AlignCenter,
                   m_items.at(i));
    }
}
