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

namespace {

bool isEmoji(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F || c == 0x200D
           || (c >= 0xE0020 && c <= 0xE007F);
}

} // namespace

QList<QTextLayout::FormatRange> emojiFormats(const QString &text)
{
    QList<QTextLayout::FormatRange> out;
    static const QStringList families{QStringLiteral("Noto Color Emoji")};
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        while (i < text.size()) {
            char32_t c = text.at(i).unicode();
            qsizetype units = 1;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                units = 2;
            }
            if (!isEmoji(c))
                break;
            i += units;
        }
        if (i > start) {
            QTextLayout::FormatRange range;
            range.start = int(start);
            range.length = int(i - start);
            range.format.setFontFamilies(families);
            out.append(range);
        } else {
            ++i;
        }
    }
    return out;
}

QSizeF layoutText(QTextLayout &layout, qreal width)
{
    // A line break of the text breaks the line; emoji come in colour.
    QString text = layout.text();
    text.replace(u'\n', QChar::LineSeparator);
    const QList<QTextLayout::FormatRange> formats = layout.formats();
    layout.setText(text);
    layout.setFormats(emojiFormats(text) + formats);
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
