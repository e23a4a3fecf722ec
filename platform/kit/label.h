#pragma once
// The one way screens make a plain-text label: an argument struct with
// designated initialisers, every field optional,
//   kit::makeLabel({.parent = content, .name = "timeLabel", .size = 12, .color = kit::theme::kGreyText})
// The text is never read as rich text (plain_text.h).

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace kit {

struct LabelArgs
{
    QWidget *parent = nullptr;
    // The object name: the outlet's name the tests find the label by.
    const char *name = nullptr;
    QString text{};
    // The font's pixel size; 0 keeps the inherited font.
    int size = 0;
    bool bold = false;
    // The text colour; an invalid colour keeps the palette's.
    QColor color{};
    // 0 keeps QLabel's own (left, vertically centred).
    Qt::Alignment alignment = {};
};

[[nodiscard]] QLabel *makeLabel(const LabelArgs &args);

} // namespace kit
