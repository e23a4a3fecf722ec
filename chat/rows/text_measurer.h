#pragma once
// How the chat's rows measure text before any view exists: the bounding box
// of a text in a font, wrapped at a width (word wrapping, a word longer than
// the width broken anywhere), laid out from the top. An empty text is one
// line high and 0 wide. The measurer is replaceable (tests install a fixed
// one); the shown text is laid out by the same rules (layoutText()).

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <memory>

namespace chat {

// The chat's system font at `pixels`.
[[nodiscard]] QFont chatSystemFont(int pixels, bool bold = false);

class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    [[nodiscard]] virtual QSizeF sizeOfText(const QString &text, const QFont &font, qreal width) const = 0;

    // The one every row uses: the layout measurer unless one is installed.
    [[nodiscard]] static const TextMeasurer &current();
    // Installs `measurer` (not owned; nullptr restores the layout measurer).
    static void setCurrent(const TextMeasurer *measurer);
};

// QTextLayout, as the bubbles draw.
class LayoutTextMeasurer final : public TextMeasurer
{
public:
    [[nodiscard]] QSizeF sizeOfText(const QString &text, const QFont &font, qreal width) const override;
};

// Installs a measurer for the lifetime of the guard (tests, benchmarks).
class ScopedTextMeasurer
{
    Q_DISABLE_COPY_MOVE(ScopedTextMeasurer)
public:
    explicit ScopedTextMeasurer(const TextMeasurer &measurer);
    ~ScopedTextMeasurer();

private:
    const TextMeasurer *m_previous;
};

// Lays `layout` (text and font set) out at `width`, lines from the top;
// returns the bounding size as sizeOfText() gives it.
QSizeF layoutText(QTextLayout &layout, qreal width);

} // namespace chat
