#pragma once
// The bubbles that show text: plain text with tappable links
// (EMChatTextBubbleView), the robot menu with tappable items
// (EMChatTextMenuBubbleView), the transfer hint with its button
// (EMChatTransferBubbleView) and the satisfaction invitation with its rating
// button (EMChatSatisfactionBubbleView).
//
// Text is measured in the system font 16 at width 200 by the current
// TextMeasurer, and drawn by the same layout rules. A tap on a character of a
// link or menu item (its first character included) sends the link's URL or
// the item's text. A link runs from "http://", "https://" or "www." to white
// space or a non-ASCII character, less trailing ". , ; : ! ?" and closing
// brackets; "www." links open as http.

#include "chat/rows/em_chat_base_bubble_view.h"

#include <QLabel>
#include <QList>
#include <QTextLayout>
#include <QUrl>

#include <limits>
#include <memory>

class QPushButton;

namespace chat {

// No character: the largest signed 64-bit integer.
inline constexpr qint64 kNoIndex = std::numeric_limits<qint64>::max();
inline constexpr double kMaxTextWidth = 200;
inline constexpr int kTextFontSize = 16;

// A tappable range of the shown text: a link (its URL) or a menu item (its
// text, the replacement string).
struct TextCheckingResult
{
    enum class Type { Link, Replacement };
    Type resultType = Type::Link;
    qsizetype location = 0;
    qsizetype length = 0;
    QUrl URL;
    QString replacementString;
    friend bool operator==(const TextCheckingResult &, const TextCheckingResult &) = default;
};

// The links of a text, in order.
[[nodiscard]] QList<TextCheckingResult> linkMatchesInText(const QString &text);

// The text label: plain text (so tests and the copy menu read it) drawn with
// the link colour and underline over the tappable ranges, vertically centred.
// The text is laid out once for each text, width, font and formats, not at
// every paint or hit test.
class BubbleTextLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit BubbleTextLabel(QWidget *parent = nullptr);
    ~BubbleTextLabel() override;
    void setFormats(const QList<QTextLayout::FormatRange> &formats);
    [[nodiscard]] const QList<QTextLayout::FormatRange> &formats() const { return m_formats; }
    // The character under `point` (label coordinates), or kNoIndex.
    [[nodiscard]] qint64 characterIndexAtPoint(QPointF point) const;
    // Where character `index` is drawn (label coordinates); empty when none.
    [[nodiscard]] QRectF rectForCharacter(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The layout at the label's width, and its top in the label.
    const QTextLayout &laidOut(qreal *top) const;
    struct Laid
    {
        QString text;
        int width = 0;
        QFont font;
        QTextLayout layout;
        QSizeF size;
    };
    QList<QTextLayout::FormatRange> m_formats;
    mutable std::unique_ptr<Laid> m_laid;
};

class EMChatTextBubbleView : public EMChatBaseBubbleView
{
    Q_OBJECT
public:
    explicit EMChatTextBubbleView(QWidget *parent = nullptr);

    void setModel(const MessageModelPtr &model) override;
    [[nodiscard]] QSizeF sizeThatFits(QSizeF size) const override;
    // th of the model's content + 16.
    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);
    // The measured size of `text` in the bubbles' font and width.
    [[nodiscard]] static QSizeF measure(const QString &text);

    void highlightLinksWithIndex(qint64 index);
    // start <= index < start + length.
    [[nodiscard]] static bool isIndex_inRange(qint64 index, const TextCheckingResult &range);
    // The character under a point of the bubble, or kNoIndex.
    [[nodiscard]] qint64 characterIndexAtPoint(QPointF point) const;
    // Where character `index` of the shown text is, in the bubble.
    [[nodiscard]] QRectF rectForCharacter(qsizetype index) const;
    void bubbleViewPressed(QPoint location) override;

    BubbleTextLabel *textLabel = nullptr;
    QList<TextCheckingResult> _urlMatches;

protected:
    void layoutSubviews() override;
    // Shows `text` with the paragraph style and the current ranges.
    void setShownText(const QString &text);

private:
    // What a tap on a link or item does: the router's event for it.
    void openMatch(const TextCheckingResult &result);
    void placeLinkStops();
};

class EMChatTextMenuBubbleView final : public EMChatTextBubbleView
{
    Q_OBJECT
public:
    using EMChatTextBubbleView::EMChatTextBubbleView;
    [[nodiscard]] static bool isMenuMessage(const MessageModel &model);
    // The menu text: the title, then "\n" and each item.
    [[nodiscard]] static QString _getMessageContent(const MessageModel &model);
    // Shows the menu text (it becomes the model's content) with one range per
    // item, where the menu text placed it.
    void setModel(const MessageModelPtr &model) override;
};

class EMChatTransferBubbleView final : public EMChatTextBubbleView
{
    Q_OBJECT
public:
    explicit EMChatTransferBubbleView(QWidget *parent = nullptr);
    // A received message whose "ctrlType" is "TransferToKfHint".
    [[nodiscard]] static bool isTransferMessage(const MessageModel &model);
    void setModel(const MessageModelPtr &model) override;
    [[nodiscard]] QSizeF sizeThatFits(QSizeF size) const override;
    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);
    void updateLayout(const QRectF &rect);
    void transferAction();

    QPushButton *transferBtn = nullptr;
    QSizeF fitSize;

protected:
    void layoutSubviews() override;
};

class EMChatSatisfactionBubbleView final : public EMChatTextBubbleView
{
    Q_OBJECT
public:
    explicit EMChatSatisfactionBubbleView(QWidget *parent = nullptr);
    // A received message whose "ctrlType" is "inviteEnquiry".
    [[nodiscard]] static bool isSatisfactionMessage(const MessageModel &model);
    // Shows "satisfaction.message"; only that text's links are tappable.
    void setModel(const MessageModelPtr &model) override;
    // Sized on "message.satisfaction".
    [[nodiscard]] QSizeF sizeThatFits(QSizeF size) const override;
    // th of the model's content + 16 + 75.
    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);
    void satisfactionAction();

    QPushButton *satisfactionBtn = nullptr;

protected:
    void layoutSubviews() override;
};

} // namespace chat
