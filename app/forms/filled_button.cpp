/*
 * Paints a QPushButton as a filled rounded rectangle with a centred title and a keyboard-focus
 * mark. Each setter stores its value and calls update(), so a change of style shows on the next
 * paint with no further call.
 */
#include "app/forms/filled_button.h"

#include "platform/kit/key_navigation.h"
#include "platform/kit/plain_text.h"

#include <QPainter>
#include <QPainterPath>

namespace forms {

FilledButton::FilledButton(const QString &title, QWidget *parent) : QPushButton(parent)
{
    kit::setButtonTitle(this, title);
    // Tab reaches it; a click leaves the focus where it is (in a field).
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(15);
    setFont(f);
}

void FilledButton::setBackgroundColor(const QColor &colour)
{
    m_background = colour;
    update();
}

void FilledButton::setCornerRadius(int radius)
{
    m_radius = radius;
    update();
}

void FilledButton::setTitleColor(const QColor &colour)
{
    m_titleColour = colour;
    update();
}

void FilledButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_background;
    // While pressed the fill is darker(115); the enabled state is not consulted, so a disabled
    // button is painted like an enabled one.
    if (isDown())
        fill = fill.darker(115);
    QPainterPath shape;
    // A radius of 0, the default, gives square corners.
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(shape, fill);
    painter.setPen(m_titleColour);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, kit::buttonTitle(this));
    kit::paintKeyboardFocus(painter, this, QRectF(rect()), m_radius, m_titleColour);
}

} // namespace forms
