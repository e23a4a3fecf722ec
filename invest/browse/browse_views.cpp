/*
 * Small widget helpers for the browse screens. RoundedView and the file-local ColorView paint
 * their fill in paintEvent instead of taking a style sheet. setOutlineButton uses a style sheet,
 * and it also sets the title colour through kit::setTextColor.
 */
#include "invest/browse/browse_views.h"

#include "platform/kit/application.h"
#include "platform/kit/plain_text.h"

#include <QFont>
#include <QPainter>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace invest {

QPushButton *outletButton(QWidget *parent, const char *name, const QString &title, int pixelSize)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button's own font is copied, so only the pixel size changes and the family and weight
    // stay.
    QFont font = button->font();
    font.setPixelSize(pixelSize);
    button->setFont(font);
    kit::setButtonTitle(button, title);
    return button;
}

QColor textColor(const QWidget *widget)
{
    // A QPushButton reports its ButtonText role; any other widget, a QLabel for one, reports
    // WindowText.
    return widget->palette().color(qobject_cast<const QPushButton *>(widget) ? QPalette::ButtonText
                                                                              : QPalette::WindowText);
}

void RoundedView::setCornerRadius(double radius)
{
    m_radius = radius;
    // Schedules a repaint, so the new radius shows on the next paint.
    update();
}

void RoundedView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    // The same radius is used on both axes; at the default 0 the view draws a plain rectangle.
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

void setOutlineButton(QPushButton *button, const QColor &color, int radius)
{
    // %1 appears twice, so the border and the title both take the colour; the second arg fills %2
    // with the radius in pixels.
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: %2px; color: %1;"
                                         " background: transparent; }")
                              .arg(kit::css(color))
                              .arg(radius));
    setTextColor(button, color);
}

namespace {
// Paints its colour itself, so a style sheet on a parent (the filter
// buttons' own) cannot hide it.
class ColorView final : public QWidget
{
public:
    ColorView(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};
} // namespace

QWidget *lineView(QWidget *parent, const QRect &frame, const QColor &color)
{
    // The parent owns the line through QObject parenting, so the caller doesn't delete it.
    auto *line = new ColorView(color, parent);
    line->setGeometry(frame);
    return line;
}

QSize screenSize()
{
    return kit::Application::shared().screenSize();
}

} // namespace invest
