/*
 * Finds and shows the tappable ranges of chat text, and turns a press or a key press on one into a
 * router event. linkMatchesInText scans for links. BubbleTextLabel lays the text out once per
 * text, width, font and formats, and uses that same layout to paint, find the character under a
 * point and find where a character is drawn. EMChatTextBubbleView keeps the ranges in _urlMatches;
 * setShownText builds the label's formats and the keyboard stops from them, so subclasses set
 * _urlMatches before calling it. The menu view replaces the ranges with item ranges. The transfer
 * and satisfaction views add a button below the text and grow the bubble's height to fit it.
 */
#include "chat/rows/em_chat_text_bubble_views.h"

#include "chat/core/chat_strings.h"
#include "chat/rows/router.h"
#include "chat/rows/text_measurer.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace chat {

using namespace ChatMessageExtKeys;

namespace {

// Only ASCII letters and digits count, so a prefix after a non-ASCII letter can still start a
// link.
bool isAsciiAlnum(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The length of the link prefix at `at`, or 0.
qsizetype linkPrefix(const QString &text, qsizetype at)
{
    if (at > 0 && isAsciiAlnum(text.at(at - 1)))
        return 0;
    for (const QLatin1StringView prefix : {QLatin1StringView("https://"), QLatin1StringView("http://"),
                                           QLatin1StringView("www.")}) {
        if (QStringView(text).mid(at).startsWith(prefix, Qt::CaseInsensitive))
            return prefix.size();
    }
    return 0;
}

bool endsLink(QChar c)
{
    return c.unicode() >= 128 || c.isSpace() || c.unicode() < 32;
}

bool trailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?)]}>").contains(c);
}

// Each call replaces the whole style sheet, so calling it again on a button swaps its background
// and text colour.
void styleButton(QPushButton *button, const QColor &background, const QColor &text, int pixels)
{
    button->setFont(chatSystemFont(pixels));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 5px; }")
                              .arg(background.name(), text.name()));
}

} // namespace

QList<TextCheckingResult> linkMatchesInText(const QString &text)
{
    QList<TextCheckingResult> out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype prefix = linkPrefix(text, i);
        if (prefix == 0) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !endsLink(text.at(end)))
            ++end;
        while (end > i + prefix && trailingPunctuation(text.at(end - 1)))
            --end;
        if (end > i + prefix) {
            QString address = text.mid(i, end - i);
            if (address.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive))
                address.prepend(QLatin1StringView("http://"));
            const QUrl url(address, QUrl::StrictMode);
            const QString scheme = url.scheme().toLower();
            // Candidates that fail strict parsing, have no host, or use another scheme are dropped
            // without a range.
            if (url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https"))
                out.append({TextCheckingResult::Type::Link, i, end - i, url, {}});
        }
        // Moving to at least the end of the prefix means a rejected candidate is not scanned
        // again, and the loop always moves forward.
        i = std::max(end, i + prefix);
    }
    return out;
}

// --- BubbleTextLabel

BubbleTextLabel::BubbleTextLabel(QWidget *parent)
    : QLabel(parent)
{
    // Markup in a message shows as literal text. Mouse events pass through to the bubble, which
    // finds the character itself through characterIndexAtPoint.
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(chatSystemFont(kTextFontSize));
    setWordWrap(true);
}

BubbleTextLabel::~BubbleTextLabel() = default;

void BubbleTextLabel::setFormats(const QList<QTextLayout::FormatRange> &formats)
{
    m_formats = formats;
    // The formats are built into the cached layout, and laidOut only compares text, width and
    // font, so without this reset new colours would not appear.
    m_laid.reset();
    update();
}

const QTextLayout &BubbleTextLabel::laidOut(qreal *top) const
{
    const QString shown = text();
    // The layout is rebuilt when the shown text, width or font differs from the cached one, or
    // when the cache was cleared.
    if (!m_laid || m_laid->text != shown || m_laid->width != width() || m_laid->font != font()) {
        m_laid = std::make_unique<Laid>();
        m_laid->text = shown;
        m_laid->width = width();
        m_laid->font = font();
        m_laid->layout.setText(shown);
        m_laid->layout.setFont(m_laid->font);
        m_laid->layout.setFormats(m_formats);
        m_laid->size = layoutText(m_laid->layout, m_laid->width);
    }
    *top = std::max(0.0, (height() - m_laid->size.height()) / 2);
    return m_laid->layout;
}

qint64 BubbleTextLabel::characterIndexAtPoint(QPointF point) const
{
    qreal top = 0;
    const QTextLayout &layout = laidOut(&top);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF box = line.rect().translated(0, top);
        // Lines run top to bottom, so a point above the current line lies above the text or
        // between lines, and no later line can match.
        if (point.y() < box.top())
            return kNoIndex;
        // A point right of a line's natural text width, or left of its start, is on no character.
        if (point.y() < box.bottom() && point.x() >= line.x() && point.x() <= line.x() + line.naturalTextWidth())
            return line.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    }
    return kNoIndex;
}

QRectF BubbleTextLabel::rectForCharacter(qsizetype index) const
{
    qreal top = 0;
    const QTextLayout &layout = laidOut(&top);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // An index outside every line, for example one past the text's end, falls through to an
        // empty rectangle.
        if (index < line.textStart() || index >= line.textStart() + line.textLength())
            continue;
        const qreal x1 = line.cursorToX(int(index));
        // The two edges can come in either order in right-to-left text, hence min and abs.
        const qreal x2 = line.cursorToX(int(index + 1));
        return {std::min(x1, x2), top + line.y(), std::abs(x2 - x1), line.height()};
    }
    return {};
}

void BubbleTextLabel::paintEvent(QPaintEvent *)
{
    qreal top = 0;
    const QTextLayout &layout = laidOut(&top);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setClipRect(rect());
    layout.draw(&painter, QPointF(0, top));
}

// --- EMChatTextBubbleView

EMChatTextBubbleView::EMChatTextBubbleView(QWidget *parent)
    : EMChatBaseBubbleView(parent)
{
    textLabel = new BubbleTextLabel(this);
    textLabel->setObjectName(QStringLiteral("textLabel"));
}

// The range list is set before setShownText, because that call rebuilds the formats and the stops
// from it. A null model shows empty text with no ranges.
void EMChatTextBubbleView::setModel(const MessageModelPtr &model)
{
    EMChatBaseBubbleView::setModel(model);
    const QString content = model ? model->content : QString();
    _urlMatches = linkMatchesInText(content);
    setShownText(content);
}

void EMChatTextBubbleView::setShownText(const QString &text)
{
    kit::setPlainText(textLabel, text);
    // With kNoIndex, no range is highlighted and every range gets the link colour.
    highlightLinksWithIndex(kNoIndex);
    placeLinkStops();
}

QSizeF EMChatTextBubbleView::measure(const QString &text)
{
    return TextMeasurer::current().sizeOfText(text, chatSystemFont(kTextFontSize), kMaxTextWidth);
}

QSizeF EMChatTextBubbleView::sizeThatFits(QSizeF) const
{
    const QSizeF text = measure(m_model ? m_model->content : QString());
    // The bubble pads the text by 24 in width and 16 in height, with a height of at least 40. Text
    // of 100×20 gives 124×40; text of 100×40 gives 124×56.
    return {text.width() + 24, std::max(text.height() + 16, 40.0)};
}

double EMChatTextBubbleView::heightForBubbleWithObject(const MessageModel &model)
{
    // Only the 16 of padding is added here; the 40 minimum of sizeThatFits is not applied.
    return measure(model.content).height() + 16;
}

void EMChatTextBubbleView::layoutSubviews()
{
    EMChatBaseBubbleView::layoutSubviews();
    kit::setTextColor(textLabel, isSender() ? QColor(Qt::white) : QColor(Qt::black));
    // The text keeps 8 above and below. A sent bubble leaves 8 on the left and 13 on the right; a
    // received one the reverse. The stops depend on this geometry, so they are placed again
    // afterwards.
    textLabel->setGeometry(isSender() ? 8 : 13, 8, width() - 21, height() - 16);
    placeLinkStops();
}

void EMChatTextBubbleView::placeLinkStops()
{
    // Tab reaches each link and menu item as a click does: a stop over its
    // characters that lets the clicks through to the bubble, whose Space or
    // Enter taps that link or item.
    QList<QWidget *> stops = findChildren<QWidget *>(QStringLiteral("chatLinkStop"), Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < _urlMatches.size(); ++i) {
        const TextCheckingResult &result = _urlMatches.at(i);
        QRectF place;
        for (qsizetype c = result.location; c < result.location + result.length; ++c)
            place |= rectForCharacter(c);
        QWidget *stop = i < stops.size() ? stops.at(i) : nullptr;
        if (!stop) {
            stop = new QWidget(this);
            stop->setObjectName(QStringLiteral("chatLinkStop"));
            stop->setAttribute(Qt::WA_TransparentForMouseEvents);
            kit::setFocusMarkRadius(stop, 2);
            stops.append(stop);
        }
        // The index is checked again when the stop fires, because a later setModel may have
        // shortened _urlMatches.
        kit::setClickableByKeys(stop, [this, i] {
            if (i < _urlMatches.size())
                openMatch(_urlMatches.at(i));
        });
        stop->setGeometry(place.toAlignedRect());
        // A range with no drawn characters, for example before the label has a size, gets a hidden
        // stop.
        stop->setVisible(!place.isEmpty());
    }
    for (qsizetype i = _urlMatches.size(); i < stops.size(); ++i)
        stops.at(i)->hide();
}

void EMChatTextBubbleView::highlightLinksWithIndex(qint64 index)
{
    QList<QTextLayout::FormatRange> formats;
    for (const TextCheckingResult &result : std::as_const(_urlMatches)) {
        QTextLayout::FormatRange range;
        range.start = int(result.location);
        range.length = int(result.length);
        // Only the range containing the index gets the notice colour. The others keep the link
        // colour, and all stay underlined.
        range.format.setForeground(isIndex_inRange(index, result) ? kit::theme::kNoticeText : kit::theme::kChatLink);
        range.format.setFontUnderline(true);
        formats.append(range);
    }
    textLabel->setFormats(formats);
}

bool EMChatTextBubbleView::isIndex_inRange(qint64 index, const TextCheckingResult &range)
{
    // The first character of a link or item counts: a one-character menu
    // item is tappable too.
    return index != kNoIndex && index >= range.location && index < range.location + range.length;
}

qint64 EMChatTextBubbleView::characterIndexAtPoint(QPointF point) const
{
    // The point must be inside both the bubble and the label. It is then moved into the label's
    // coordinates.
    if (!QRectF(rect()).contains(point) || !QRectF(textLabel->geometry()).contains(point))
        return kNoIndex;
    return textLabel->characterIndexAtPoint(point - textLabel->pos());
}

QRectF EMChatTextBubbleView::rectForCharacter(qsizetype index) const
{
    const QRectF inLabel = textLabel->rectForCharacter(index);
    // An empty rectangle is returned untranslated, so it stays empty for the caller's checks and
    // unions.
    return inLabel.isEmpty() ? inLabel : inLabel.translated(textLabel->pos());
}

void EMChatTextBubbleView::bubbleViewPressed(QPoint location)
{
    const qint64 index = characterIndexAtPoint(location);
    // Any highlight is cleared first. Then only the first range containing the pressed character
    // opens.
    highlightLinksWithIndex(kNoIndex);
    for (const TextCheckingResult &result : std::as_const(_urlMatches)) {
        if (!isIndex_inRange(index, result))
            continue;
        openMatch(result);
        return;
    }
}

void EMChatTextBubbleView::openMatch(const TextCheckingResult &result)
{
    // Both events carry the model's router info; a link adds its URL, and a menu item adds its
    // text.
    QVariantMap info = routerUserInfo(m_model);
    if (result.resultType == TextCheckingResult::Type::Link) {
        info.insert(QString::fromLatin1(kURLKey), result.URL);
        routerEventWithName_userInfo(this, kRouterEventTextURLTapEventName, info);
    } else {
        info.insert(QString::fromLatin1(kTextKey), result.replacementString);
        routerEventWithName_userInfo(this, kRouterEventMenuTapEventName, info);
    }
}

// --- EMChatTextMenuBubbleView

bool EMChatTextMenuBubbleView::isMenuMessage(const MessageModel &model)
{
    return ChatMessageExtKeys::isMenuMessage(extOf(model));
}

QString EMChatTextMenuBubbleView::_getMessageContent(const MessageModel &model)
{
    return menuText(extOf(model));
}

void EMChatTextMenuBubbleView::setModel(const MessageModelPtr &model)
{
    // A model without a menu shows as plain text with its links.
    EMChatTextBubbleView::setModel(model);
    if (!model)
        return;
    const Ext ext = extOf(*model);
    if (!ChatMessageExtKeys::isMenuMessage(ext))
        return;
    const QString text = menuText(ext);
    // The model's content becomes the menu text, so measuring the content afterwards gives the
    // menu's size.
    model->content = text;
    // Each item where the menu text put it: the items close the text, each
    // after a line break.
    const QStringList items = menuItems(ext);
    QList<TextCheckingResult> ranges;
    qsizetype end = text.size();
    // Ranges are found from the end: each item ends one character, its "\n", before the next item
    // starts. Title "T" with items "ab" and "c" gives "T\nab\nc" of length 6: "c" is (5,1), then
    // end is 4, so "ab" is (2,2).
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const qsizetype start = end - items.at(i).size();
        ranges.prepend({TextCheckingResult::Type::Replacement, start, items.at(i).size(), {}, items.at(i)});
        end = start - 1;
    }
    // The item ranges replace the link ranges, so links inside a menu cannot be tapped.
    _urlMatches = ranges;
    setShownText(text);
}

// --- EMChatTransferBubbleView

EMChatTransferBubbleView::EMChatTransferBubbleView(QWidget *parent)
    : EMChatTextBubbleView(parent)
{
    transferBtn = new QPushButton(this);
    transferBtn->setObjectName(QStringLiteral("transferBtn"));
    kit::setButtonTitle(transferBtn, QStringLiteral("转人工客服"));
    styleButton(transferBtn, kit::theme::kTransferButton, Qt::white, 13);
    // A click sends the transfer router event through transferAction.
    connect(transferBtn, &QPushButton::clicked, this, [this] { transferAction(); });
}

bool EMChatTransferBubbleView::isTransferMessage(const MessageModel &model)
{
    return !model.isSender && ChatMessageExtKeys::isTransferMessage(extOf(model));
}

void EMChatTransferBubbleView::setModel(const MessageModelPtr &model)
{
    EMChatTextBubbleView::setModel(model);
    // Once the model records a transfer, the button turns grey and is disabled. A null model
    // leaves it active.
    const bool used = model && hasTransfer(extOf(*model));
    styleButton(transferBtn, used ? kit::theme::kInactive : kit::theme::kTransferButton, Qt::white, 13);
    transferBtn->setEnabled(!used);
}

QSizeF EMChatTransferBubbleView::sizeThatFits(QSizeF) const
{
    const QSizeF text = measure(m_model ? m_model->content : QString());
    // The width is at least 80 plus 21. The height adds 55 for the button strip: text 20 high
    // gives 36 ≤ 40, so 95; text 40 high gives 40 + 71 = 111.
    return {std::max(text.width(), 80.0) + 21, text.height() + 16 > 40 ? text.height() + 71 : 95};
}

double EMChatTransferBubbleView::heightForBubbleWithObject(const MessageModel &model)
{
    const double th = measure(model.content).height();
    return th + 16 > 40 ? th + 71 : 95;
}

void EMChatTransferBubbleView::layoutSubviews()
{
    EMChatTextBubbleView::layoutSubviews();
    fitSize = size();
    updateLayout(rect());
}

void EMChatTransferBubbleView::updateLayout(const QRectF &rect)
{
    // The bottom 55 holds the button. The label and the background cover only the top e, and the
    // label has 8 of margin above and below.
    const double e = rect.height() - 55;
    const double labelX = isSender() ? 8 : 13;
    textLabel->setGeometry(QRectF(labelX, 8, rect.width() - 21, e - 16).toRect());
    if (backImageView) {
        QRect back = backImageView->geometry();
        back.setHeight(int(e));
        backImageView->setGeometry(back);
    }
    // The button is 80×35, 45 above the bottom, at x 0 for a sent bubble and 5 for a received one.
    transferBtn->setGeometry(QRectF(labelX - 8, rect.y() + rect.height() - 45, 80, 35).toRect());
}

void EMChatTransferBubbleView::transferAction()
{
    sendEvent(kRouterEventTransferBubbleTapEventName);
}

// --- EMChatSatisfactionBubbleView

EMChatSatisfactionBubbleView::EMChatSatisfactionBubbleView(QWidget *parent)
    : EMChatTextBubbleView(parent)
{
    satisfactionBtn = new QPushButton(this);
    satisfactionBtn->setObjectName(QStringLiteral("satisfactionBtn"));
    satisfactionBtn->setCheckable(true);
    styleButton(satisfactionBtn, kit::theme::kEvaluateButton, Qt::black, 16);
    kit::setButtonTitle(satisfactionBtn, localizedString("satisfaction.evaluate"));
    // A checkable button toggles itself on click, so its checked state is set back to whether the
    // invitation is answered.
    connect(satisfactionBtn, &QPushButton::clicked, this, [this] {
        // The selection follows the invitation, not the click.
        satisfactionBtn->setChecked(m_model && isInvitationAnswered(extOf(*m_model)));
        satisfactionAction();
    });
}

bool EMChatSatisfactionBubbleView::isSatisfactionMessage(const MessageModel &model)
{
    return !model.isSender && ChatMessageExtKeys::isSatisfactionMessage(extOf(model));
}

void EMChatSatisfactionBubbleView::setModel(const MessageModelPtr &model)
{
    EMChatTextBubbleView::setModel(model);
    // The bubble shows the invitation text, so only its links can be tapped.
    const QString shown = localizedString("satisfaction.message");
    _urlMatches = linkMatchesInText(shown);
    setShownText(shown);
    const bool answered = model && isInvitationAnswered(extOf(*model));
    satisfactionBtn->setChecked(answered);
    // An answered invitation disables the button and shows the "evaluated" title.
    satisfactionBtn->setEnabled(!answered);
    kit::setButtonTitle(satisfactionBtn,
                        localizedString(answered ? "satisfaction.evaluated" : "satisfaction.evaluate"));
}

QSizeF EMChatSatisfactionBubbleView::sizeThatFits(QSizeF) const
{
    const QSizeF text = measure(localizedString("message.satisfaction"));
    // The height adds 75 for the button below the text, with 115 as the least height.
    return {text.width() + 24, text.height() + 16 > 40 ? text.height() + 91 : 115};
}

double EMChatSatisfactionBubbleView::heightForBubbleWithObject(const MessageModel &model)
{
    return measure(model.content).height() + 16 + 75;
}

void EMChatSatisfactionBubbleView::layoutSubviews()
{
    EMChatTextBubbleView::layoutSubviews();
    // A 200×150 bubble gives a = (8, 8, 179, 59). The received label is (13, 8, 179, 59), and the
    // button sits 20 below it at y 87, 50 high.
    const QRectF a = QRectF(0, 0, width() - 5, height() - 75).adjusted(8, 8, -8, -8);
    const QRectF label(isSender() ? 8 : 13, 8, a.width(), a.height());
    textLabel->setGeometry(label.toRect());
    satisfactionBtn->setGeometry(QRectF(label.x(), label.bottom() + 20, a.width(), 50).toRect());
    // The background covers only the part above the 75 strip that holds the button.
    if (backImageView)
        backImageView->setGeometry(0, 0, width(), height() - 75);
}

void EMChatSatisfactionBubbleView::satisfactionAction()
{
    sendEvent(kRouterEventSatisfactionBubbleTapEventName);
}

} // namespace chat
