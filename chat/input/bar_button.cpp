/*
 * Draws a button with a picture and a title for each state, kept in arrays indexed by the State
 * enum. Painting picks the state to show (selected first, then highlighted, then normal) and falls
 * back to the normal picture or title when that state has none. The mouse handlers follow one
 * left-button hold at a time and turn it into the touch signals. Hiding or disabling the button
 * ends a hold as a release outside.
 */
#include "chat/input/bar_button.h"

#include "platform/kit/image_named.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/ui/gesture_arena.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace chat {

namespace {

// Normal, Highlighted and Selected map to slots 0, 1 and 2 of both arrays; a new state would need
// the arrays to grow.
int index(BarButton::State state)
{
    return int(state);
}

} // namespace

BarButton::BarButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    platform::gestures::setHandlesOwnClicks(this);
    // Space or Enter is a touch down and up inside.
    kit::setClickableByKeys(this, [this] {
        Q_EMIT touchDown();
        Q_EMIT touchUpInside();
    });
}

void BarButton::setImageName(State state, const QString &name)
{
    m_images[index(state)] = name;
    update();
}

QString BarButton::imageName(State state) const
{
    return m_images[index(state)];
}

void BarButton::setTitle(State state, const QString &title)
{
    m_titles[index(state)] = title;
    update();
}

QString BarButton::title(State state) const
{
    return m_titles[index(state)];
}

QString BarButton::currentTitle() const
{
    const QString shown = m_titles[index(shownState())];
    // For example, a selected button with no selected title shows the normal title.
    return shown.isEmpty() ? m_titles[index(State::Normal)] : shown;
}

void BarButton::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void BarButton::setTitleFont(const QFont &font)
{
    setFont(font);
    update();
}

void BarButton::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void BarButton::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void BarButton::setBorder(double width, const QColor &color)
{
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

void BarButton::setSelected(bool selected)
{
    // Setting the same value again does not repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize BarButton::sizeHint() const
{
    return {36, 36};
}

BarButton::State BarButton::shownState() const
{
    // Selected wins even while the button is held inside.
    if (m_selected)
        return State::Selected;
    if (isHighlighted())
        return State::Highlighted;
    return State::Normal;
}

void BarButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    // A transparent background with no border draws no shape. The path is inset by half the border
    // width so the stroke stays inside the widget: a border 2 wide is inset by 1.
    if (m_background.alpha() > 0 || m_borderWidth > 0) {
        const double inset = m_borderWidth / 2;
        QPainterPath path;
        path.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
        p.fillPath(path, m_background);
        if (m_borderWidth > 0)
            p.strokePath(path, QPen(m_borderColor, m_borderWidth));
    }
    QString image = m_images[index(shownState())];
    if (image.isEmpty())
        image = m_images[index(State::Normal)];
    if (!image.isEmpty()) {
        const QImage picture = kit::imageNamed(image, size(), Qt::KeepAspectRatio);
        if (!picture.isNull()) {
            // Size is converted to logical units: a 72×72 picture at ratio 2 is 36×36, which is
            // then fitted to the bounds keeping its aspect ratio and centred.
            QSizeF shown = QSizeF(picture.size()) / picture.devicePixelRatio();
            shown.scale(bounds.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(0, 0), shown);
            target.moveCenter(bounds.center());
            p.drawImage(target, picture);
        }
    }
    const QString title = currentTitle();
    if (!title.isEmpty()) {
        p.setPen(m_titleColor);
        p.setFont(font());
        p.drawText(bounds, Qt::AlignCenter | Qt::TextWordWrap, title);
    }
}

void BarButton::mousePressEvent(QMouseEvent *event)
{
    // A second press during a hold, or a press of another button, is ignored and passed on to the
    // parent.
    if (event->button() != Qt::LeftButton || m_tracking) {
        event->ignore();
        return;
    }
    m_tracking = true;
    m_inside = true;
    update();
    Q_EMIT touchDown();
}

void BarButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // A signal fires only when the pointer crosses the edge, not on every move.
    if (inside == m_inside)
        return;
    m_inside = inside;
    update();
    if (inside)
        Q_EMIT touchDragEnter();
    else
        Q_EMIT touchDragExit();
}

void BarButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Releases of other mouse buttons leave the hold going.
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // The hold is cleared before the signal, so slots see the button as no longer tracking or
    // highlighted.
    m_tracking = false;
    m_inside = false;
    update();
    if (inside)
        Q_EMIT touchUpInside();
    else
        Q_EMIT touchUpOutside();
}

void BarButton::hideEvent(QHideEvent *event)
{
    endHold();
    QWidget::hideEvent(event);
}

void BarButton::changeEvent(QEvent *event)
{
    // Only the change to disabled ends a hold; becoming enabled again does nothing.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        endHold();
    QWidget::changeEvent(event);
}

void BarButton::endHold()
{
    // With no hold in progress, nothing is emitted, so a hide or disable while idle stays silent.
    if (!m_tracking)
        return;
    m_tracking = false;
    m_inside = false;
    update();
    Q_EMIT touchUpOutside();
}

} // namespace chat
