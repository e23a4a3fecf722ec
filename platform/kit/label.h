#pragma once
// The one way screens make a plain-text label: an argument struct with
// designated initialisers, every field optional,
//   kit::makeLabel({.parent = content, .name = "timeLabel", .size = 12, .color = kit::theme::kHintText})
// The text is never read as rich text (plain_text.h).

#include <QColor>
#include <QRect>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace kit {

struct LabelArgs
{
    QWidget *parent = nullptr;
    // The object name: the outlet's name the tests find the label by.
    const char *name = nullptr;
    QString text{};
    // The font's pixel size; 0 keeps the inherited size.
    int size = 0;
    // Bold or not; unset keeps the inherited weight.
    std::optional<bool> bold{};
    // The text colour; an invalid colour keeps the palette's.
    QColor color{};
    // 0 keeps QLabel's own (left, vertically centred).
    Qt::Alignment alignment = {};
    bool wordWrap = false;
    // Where it lies in its parent; a null rectangle leaves it where it is.
    QRect geometry{};
};

// The label belongs to its parent: a caller that only places it may drop
// the pointer.
QLabel *makeLabel(const LabelArgs &args);

} // namespace kit
