#pragma once
// The chat's views filled with one colour behind their children (a panel,
// a line, a screen's background).

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace chat {

inline void setBackgroundColor(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace chat
