#pragma once
// Small view helpers of the browse screens: outlets named after their
// members, text colours, hairlines and the phone's screen size.

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace invest {

// A plain-text label with the outlet's name as its object name.
QLabel *outletLabel(QWidget *parent, const char *name, int pixelSize, const QColor &color,
                    const QString &text = {}, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// A flat button with the outlet's name whose title is shown as it is.
QPushButton *outletButton(QWidget *parent, const char *name, const QString &title = {}, int pixelSize = 14);
// The text colour of a label or a button title.
void setTextColor(QWidget *widget, const QColor &color);
[[nodiscard]] QColor textColor(const QWidget *widget);
// A filled rectangle (hairlines, dividers).
QWidget *lineView(QWidget *parent, const QRect &frame, const QColor &color);
// A background colour painted behind the widget's children.
void setBackgroundColor(QWidget *widget, const QColor &color);
// The phone screen the application lays itself out for.
[[nodiscard]] QSize screenSize();

} // namespace invest
