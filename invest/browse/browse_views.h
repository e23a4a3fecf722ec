#pragma once
// Small view helpers of the browse screens: outlets named after their
// members, text colours, hairlines and the phone's screen size.

#include "platform/kit/theme.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace invest {

// A flat button with the outlet's name whose title is shown as it is.
QPushButton *outletButton(QWidget *parent, const char *name, const QString &title = {}, int pixelSize = 14);
// The text colour of a label or a button title.
using kit::setTextColor;
[[nodiscard]] QColor textColor(const QWidget *widget);
// A white (or other) card with rounded corners, painted by itself; unlike a
// style sheet it leaves its children's palettes alone.
class RoundedView final : public QWidget
{
public:
    explicit RoundedView(QWidget *parent = nullptr, const QColor &fill = Qt::white) : QWidget(parent), m_fill(fill) {}
    void setCornerRadius(double radius);
    [[nodiscard]] double cornerRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    double m_radius = 0;
};
// A button with a rounded outline whose border and title take `color`.
void setOutlineButton(QPushButton *button, const QColor &color, int radius);
// A filled rectangle (hairlines, dividers).
QWidget *lineView(QWidget *parent, const QRect &frame, const QColor &color);
// The phone screen the application lays itself out for.
[[nodiscard]] QSize screenSize();

} // namespace invest
