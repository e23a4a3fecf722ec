/*
 * Builds the satisfaction rating screen and sends its reply. Each control getter makes its widget
 * on first call, parents it to the background view and places it 20 pixels below the control
 * above, so asking for any control also builds the ones it is measured against. commit() requires
 * a touch on the stars. It then turns the invitation's control arguments, the comment and the
 * score into the reply through replyExt(), hands that reply to the delegate and pops the screen.
 * The free functions send such a reply as an unstored message and, once per client and
 * conversation, delete earlier stored replies from the client's store.
 */
#include "chat/side/satisfaction_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/emoji.h"
#include "chat/side/cw_star_rate_view.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/services/im/im_client.h"
#include "platform/ui/image_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

namespace chat {

namespace {
// Side of the square head picture; half of it is the corner radius, which rounds the picture into
// a circle.
constexpr int kHeadSide = 50;
// How far the controls rise while the keyboard is up.
constexpr int kKeyboardLift = 190;

int screenWidth()
{
    return kit::Application::shared().screenSize().width();
}

QFont systemFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

QLabel *greyLabel(const QString &text, QWidget *parent)
{
    QLabel *label = kit::makeLabel(
        {.parent = parent, .text = text, .color = kit::theme::kSatisfactionCaptionText, .alignment = Qt::AlignCenter});
    label->setFont(systemFont(15));
    return label;
}
} // namespace

SatisfactionViewController::SatisfactionViewController(QObject *parent) : kit::ViewController(parent) {}

SatisfactionViewController::~SatisfactionViewController() = default;

void SatisfactionViewController::setDelegate(SatisfactionDelegate *delegate, QObject *owner)
{
    m_delegate.set(delegate, owner);
}

SatisfactionDelegate *SatisfactionViewController::delegate() const
{
    return m_delegate.get();
}

// Calling the getters builds every control. Each getter also builds the controls above it that it
// is positioned against, so the layout does not depend on this order.
void SatisfactionViewController::viewDidLoad()
{
    setTitle(localizedString("title.satisfaction"));
    setupBarButtonItem();
    QWidget *root = view();
    kit::setBackgroundColor(root, kit::theme::kChatBackground);
    bgView();
    headImage();
    nickLabel();
    textLabel();
    starRateView();
    textView();
    commitBtn();
}

void SatisfactionViewController::setupBarButtonItem()
{
    navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withImage(QStringLiteral("back"), [this] { back(); }));
}

void SatisfactionViewController::back()
{
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Spans the whole screen from the origin. Every control is its child, so moving this one widget
// moves them all, which keyboardWillChangeFrame relies on.
QWidget *SatisfactionViewController::bgView()
{
    if (!m_bgView) {
        m_bgView = new QWidget(view());
        m_bgView->setObjectName(QStringLiteral("satisfactionBackground"));
        m_bgView->setGeometry(QRect(QPoint(0, 0), kit::Application::shared().screenSize()));
    }
    return m_bgView;
}

platform::ImageView *SatisfactionViewController::headImage()
{
    if (!m_headImage) {
        m_headImage = new platform::ImageView(kit::imageNamed(QStringLiteral("customer")).toImage(), bgView());
        m_headImage->setObjectName(QStringLiteral("satisfactionHead"));
        // Centred horizontally with integer division: a 375-wide screen gives x = 162.
        m_headImage->setGeometry((screenWidth() - kHeadSide) / 2, 84, kHeadSide, kHeadSide);
        m_headImage->setCornerRadius(kHeadSide / 2.0);
        m_headImage->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    }
    return m_headImage;
}

QLabel *SatisfactionViewController::nickLabel()
{
    if (!m_nickLabel) {
        m_nickLabel = greyLabel(localizedString("satisfaction.nickname"), bgView());
        // QRect::bottom() is top + height - 1, so adding 1 gives the first free row and 20 more
        // gives the gap: the head at 84, 50 high, ends at 133, which puts this label at 154.
        m_nickLabel->setGeometry(0, headImage()->geometry().bottom() + 1 + 20, screenWidth(), 15);
    }
    return m_nickLabel;
}

QLabel *SatisfactionViewController::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = greyLabel(localizedString("satisfaction.message"), bgView());
        // Same rule as above: the nickname at 154, 15 high, ends at 168, so this label starts at
        // 189.
        m_textLabel->setGeometry(0, nickLabel()->geometry().bottom() + 1 + 20, screenWidth(), 15);
    }
    return m_textLabel;
}

CWStarRateView *SatisfactionViewController::starRateView()
{
    if (!m_starRateView) {
        const int top = textLabel()->geometry().bottom() + 1 + 20;
        m_starRateView = new CWStarRateView(QRect(10, top, screenWidth() - 20, 40), 5, bgView());
        // Starts with all five stars filled; isTap() in commit() tells whether the user has
        // touched them since.
        m_starRateView->setScorePercent(1.0);
        m_starRateView->allowIncompleteStar = true;
        m_starRateView->hasAnimation = true;
    }
    return m_starRateView;
}

QPlainTextEdit *SatisfactionViewController::textView()
{
    if (!m_textView) {
        const int top = starRateView()->geometry().bottom() + 1 + 20;
        m_textView = new QPlainTextEdit(bgView());
        m_textView->setObjectName(QStringLiteral("satisfactionComment"));
        m_textView->setGeometry(20, top, screenWidth() - 40, 100);
        m_textView->setFont(systemFont(15));
        m_textView->setStyleSheet(
            QStringLiteral("QPlainTextEdit { background: white; border: 0.5px solid %1; border-radius: 5px; }")
                .arg(kit::css(kit::theme::kInputBorder)));
        // Routes the comment's key presses through eventFilter, where Return is caught.
        m_textView->installEventFilter(this);
    }
    return m_textView;
}

QPushButton *SatisfactionViewController::commitBtn()
{
    if (!m_commitBtn) {
        const int top = textView()->geometry().bottom() + 1 + 20;
        m_commitBtn = new QPushButton(bgView());
        m_commitBtn->setObjectName(QStringLiteral("satisfactionCommit"));
        kit::setButtonTitle(m_commitBtn, localizedString("satisfaction.commit"));
        m_commitBtn->setGeometry(20, top, screenWidth() - 40, 40);
        m_commitBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; "
                                                  "border: none; border-radius: 5px; font-size: 15px; }")
                                       .arg(kit::css(kit::theme::kSatisfactionCommit)));
        connect(m_commitBtn, &QPushButton::clicked, this, [this] { commit(); });
    }
    return m_commitBtn;
}

std::optional<QJsonObject> SatisfactionViewController::replyExt()
{
    // No model, no message, or no control arguments in the message's ext all give an empty reply.
    const std::optional<QJsonObject> ctrlArgs =
        messageModel && messageModel->message ? ChatMessageExtKeys::ctrlArgs(messageModel->message->ext) : std::nullopt;
    if (!ctrlArgs)
        return std::nullopt;
    QJsonObject args = *ctrlArgs;
    args.insert(QLatin1StringView(ChatMessageExtKeys::kDetail), textView()->toPlainText());
    // The percent times five, truncated to whole stars: 0.7 gives 3.5, which is sent as "3"; a
    // full row gives "5".
    const int score = int(starRateView()->scorePercent() * 5);
    args.insert(QLatin1StringView(ChatMessageExtKeys::kSummary), QString::number(score));
    return QJsonObject{{QLatin1StringView(ChatMessageExtKeys::kCtrlArgs), args},
                       {QLatin1StringView(ChatMessageExtKeys::kCtrlType),
                        QLatin1StringView(ChatMessageExtKeys::kEnquiry)}};
}

void SatisfactionViewController::commit()
{
    // The stars start filled, so only a touch counts as a rating; without one an alert shows and
    // the screen stays open.
    if (!starRateView()->isTap()) {
        kit::AlertView(QString(), localizedString("satisfaction.alert"), nullptr, localizedString("cancel"),
                       {localizedString("ok")})
            .show();
        return;
    }
    if (SatisfactionDelegate *target = delegate()) {
        if (const std::optional<QJsonObject> reply = replyExt()) {
            // The screen may go while the delegate runs.
            QPointer<SatisfactionViewController> guard(this);
            target->commitSatisfactionWithExt_messageModel(*reply, messageModel);
            if (!guard)
                return;
        }
    }
    // Also reached with no delegate or an empty reply, so the screen closes without sending
    // anything.
    back();
}

void SatisfactionViewController::keyboardWillChangeFrame(const QRect &begin, const QRect &end)
{
    const int height = view()->height();
    QRect frame = bgView()->geometry();
    // A keyboard ending at the view's bottom edge has left; one beginning there has arrived. A
    // change with neither, such as a resize while shown, leaves the controls where they are.
    if (end.y() == height)
        frame.moveTop(0);
    else if (begin.y() == height)
        frame.moveTop(-kKeyboardLift);
    bgView()->setGeometry(frame);
}

bool SatisfactionViewController::textView_shouldChangeTextInRange_replacementText(QPlainTextEdit *textView,
                                                                                 const QString &text)
{
    // Only a text of exactly one line break is refused; pasted text that contains breaks passes.
    if (text != QLatin1String("\n"))
        return true;
    // Done: editing ends, no line break.
    if (textView)
        textView->clearFocus();
    return false;
}

bool SatisfactionViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textView && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true swallows the key, so the editor never sees Return and inserts no line
        // break.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return !textView_shouldChangeTextInRange_replacementText(m_textView, QStringLiteral("\n"));
    }
    return kit::ViewController::eventFilter(watched, event);
}

platform::ImMessagePtr sendSatisfactionReply(const QJsonObject &reply, const QString &chatter,
                                             const std::function<void(bool delivered)> &completion,
                                             platform::ImClient *client)
{
    // The given client sends when there is one; otherwise the shared client does.
    platform::ImClient &im = client ? *client : platform::ImClient::shared();
    platform::ImMessageBody body;
    body.type = platform::kImBodyText;
    body.text = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(QString());
    auto message = std::make_shared<platform::ImMessage>();
    message->to = chatter;
    message->conversationChatter = chatter;
    message->bodies = {body};
    message->ext = QJsonObject{{QLatin1StringView(ChatMessageExtKeys::kWeichat), reply}};
    // Never a row: the client does not store it, while it is out or after.
    message->unstored = true;
    // completion is copied into the callback, so it outlives the caller's reference; delivered is
    // true when the result carries no value.
    return im.asyncSendMessage(message, [completion](const platform::ImMessagePtr &, const platform::ImResult &result) {
        if (completion)
            completion(!result.has_value());
    });
}

void removeStoredSatisfactionReplies(platform::ImClient &client, const QString &chatter)
{
    // Once per client (a new one is a new run) and conversation.
    static QPointer<platform::ImClient> cleanedBy;
    static QStringList cleaned;
    if (cleanedBy != &client) {
        cleanedBy = &client;
        cleaned.clear();
    }
    // A repeated call for a chatter this client already cleaned does nothing. The chatter is
    // recorded before the scan, so a scan is never retried.
    if (cleaned.contains(chatter))
        return;
    cleaned.append(chatter);
    platform::ImConversation conversation = client.conversationForChatter(chatter);
    const QList<platform::ImMessagePtr> all =
        conversation.loadNumbersOfMessages_before(std::numeric_limits<int>::max(), std::numeric_limits<qint64>::max());
    for (const platform::ImMessagePtr &message : all) {
        // The visitor's own: anything of the conversation not from its other party.
        if (message->from != chatter
            && ChatMessageExtKeys::ctrlType(message->ext) == QLatin1StringView(ChatMessageExtKeys::kEnquiry))
            conversation.removeMessage(message);
    }
}

} // namespace chat
