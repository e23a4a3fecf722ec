/*
 * Text is measured through one process-wide pointer: current() returns the installed measurer or,
 * when none is set, a LayoutTextMeasurer made on first use. ScopedTextMeasurer remembers the
 * pointer it replaces and restores it on destruction, so nested guards must end in reverse order.
 * layoutText() does the wrapping for both measuring and drawing.
 */
#include "chat/rows/text_measurer.h"

#include <QApplication>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace chat {

namespace {

const TextMeasurer *g_current = nullptr;

const LayoutTextMeasurer &layoutMeasurer()
{
    static const LayoutTextMeasurer measurer;
    return measurer;
}

} // namespace

QFont chatSystemFont(int pixels, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

const TextMeasurer &TextMeasurer::current()
{
    return g_current ? *g_current : layoutMeasurer();
}

void TextMeasurer::setCurrent(const TextMeasurer *measurer)
{
    g_current = measurer;
}

QSizeF layoutText(QTextLayout &layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    qreal y = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Width is the widest line rounded up but never past the wrap width: 99.2 at width 120 gives
    // 100, and 130 gives 120. Height is the sum of the line heights.
    return {std::min(std::ceil(widest), width), y};
}

QSizeF LayoutTextMeasurer::sizeOfText(const QString &text, const QFont &font, qreal width) const
{
    QTextLayout layout(text, font);
    return layoutText(layout, width);
}

ScopedTextMeasurer::ScopedTextMeasurer(const TextMeasurer &measurer)
    : m_previous(g_current)
{
    TextMeasurer::setCurrent(&measurer);
}

ScopedTextMeasurer::~ScopedTextMeasurer()
{
    TextMeasurer::setCurrent(m_previous);
}

} // namespace chat
