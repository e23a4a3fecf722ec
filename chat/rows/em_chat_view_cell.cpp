/*
 * Maps each message to a row kind and builds the chat rows from that kind: the reuse identifier,
 * the bubble widget and the row height all come from messageRowKind(). EMChatViewBaseCell places
 * the head image and name label and passes router events to its parent. EMChatViewCell adds the
 * bubble and, for own messages, a 20×20 status area. That area holds a retry button with a spinner
 * stacked above it. setMessageModel() hands the model to the bubble, sizes it and then lays out.
 * layoutSubviews() reads the bubble's fitted size and the delivery state to place the bubble and
 * the status area beside the head.
 */
#include "chat/rows/em_chat_view_cell.h"

#include "chat/rows/em_chat_media_bubble_views.h"
#include "chat/rows/em_chat_text_bubble_views.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "platform/ui/tap_gesture.h"

#include <QLabel>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace chat {

namespace {

// Head image edge and top offset. The status area is kStatusSize square.
constexpr int kHeadSize = 40;
constexpr int kHeadY = 8;
constexpr int kStatusSize = 20;

} // namespace

MessageRowKind messageRowKind(const MessageModel &model)
{
    // The first match wins. A text body is tested as menu, then card, then transfer, then
    // satisfaction before it falls back to plain text, so a message passing two tests takes the
    // earlier kind.
    switch (model.type) {
    case platform::kImBodyText:
        if (EMChatTextMenuBubbleView::isMenuMessage(model))
            return MessageRowKind::Menu;
        if (ChatMessageExtKeys::isCardMessage(extOf(model)))
            return MessageRowKind::Card;
        if (EMChatTransferBubbleView::isTransferMessage(model))
            return MessageRowKind::Transfer;
        if (EMChatSatisfactionBubbleView::isSatisfactionMessage(model))
            return MessageRowKind::Satisfaction;
        return MessageRowKind::Text;
    case platform::kImBodyImage:
        return MessageRowKind::Image;
    case platform::kImBodyVideo:
        return MessageRowKind::Video;
    case platform::kImBodyLocation:
        return MessageRowKind::Location;
    case platform::kImBodyVoice:
        return MessageRowKind::Audio;
    default:
        return MessageRowKind::None;
    }
}

QString rowIdentifierSuffix(MessageRowKind kind)
{
    switch (kind) {
    case MessageRowKind::Menu:
        return QStringLiteral("Menu");
    case MessageRowKind::Card:
        return QStringLiteral("Custom");
    case MessageRowKind::Transfer:
        return QStringLiteral("transfe");
    case MessageRowKind::Satisfaction:
        return QStringLiteral("satisfaction");
    case MessageRowKind::Text:
        return QStringLiteral("Text");
    case MessageRowKind::Image:
        return QStringLiteral("Image");
    case MessageRowKind::Video:
        return QStringLiteral("Video");
    case MessageRowKind::Location:
        return QStringLiteral("Location");
    case MessageRowKind::Audio:
        return QStringLiteral("Audio");
    case MessageRowKind::None:
        break;
    }
    // MessageRowKind::None adds nothing, so such rows share the bare "MessageCellSender" or
    // "MessageCellReceiver" identifier.
    return QStringLiteral("");
}

double voiceExtraWidth(const MessageModel &model)
{
    if (model.type != platform::kImBodyVoice)
        return 0;
    // A negative duration is clamped to 0. Example: 10 s gives 24, 60 s gives 144, and anything
    // longer stays at 144, so the width is continuous at the cap.
    const int seconds = std::max(0, model.chatVoice.duration);
    return seconds <= 60 ? 2.4 * seconds : 144;
}

// --- ActivityIndicatorView

ActivityIndicatorView::ActivityIndicatorView(QWidget *parent)
    : QWidget(parent)
{
    // Clicks pass through the spinner, so the retry button under it in the same frame can still be
    // pressed.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ActivityIndicatorView::startAnimating()
{
    m_animating = true;
    update();
}

void ActivityIndicatorView::stopAnimating()
{
    m_animating = false;
    update();
}

void ActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The radius is one less than half the shorter side so the round caps stay inside. For 20×20,
    // spokes run from 4.05 to 9.
    const double outer = std::min(width(), height()) / 2.0 - 1;
    for (int i = 0; i < 12; ++i) {
        const double angle = qDegreesToRadians(30.0 * i);
        QColor spoke = kit::theme::kActivity;
        // Integer arithmetic fades the twelve spokes from alpha 60 (i=0) to 255 (i=11); i=5 gives
        // 60+975/11=148.
        spoke.setAlpha(60 + 195 * i / 11);
        QPen pen(spoke, 2, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // With y pointing down, angle 0 points straight up and angles grow clockwise; i=3 (90°)
        // points right.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * outer * 0.45, centre + direction * outer);
    }
}

// --- EMChatViewBaseCell

EMChatViewBaseCell::EMChatViewBaseCell(const MessageModelPtr &model, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    headImageView = new platform::ImageView(contentView());
    headImageView->setObjectName(QStringLiteral("headImageView"));
    headImageView->setGeometry(5, kHeadY, kHeadSize, kHeadSize);
    headImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    // The tap recognizer's callback captures this, so a head tap always reports the cell's current
    // model.
    new platform::TapGestureRecognizer(headImageView, [this](platform::TapGestureRecognizer *) { headImagePressed(); });
    nameLabel = kit::makeLabel({.parent = contentView(), .name = "nameLabel", .size = 12,
                                .color = kit::theme::kNoticeText, .alignment = Qt::AlignCenter});
    nameLabel->hide();
    // The call is qualified, so only the base placement runs here even for a subclass;
    // EMChatViewCell's constructor then runs its own override.
    if (model)
        EMChatViewBaseCell::setupSubviewsForMessageModel(*model);
}

EMChatViewBaseCell::~EMChatViewBaseCell() = default;

QString EMChatViewBaseCell::cellIdentifierForMessageModel(const MessageModel &model)
{
    // Example: an own plain text gives "MessageCellSenderText". Sender and receiver never share
    // cells because their layouts differ.
    return QStringLiteral("MessageCell") + (model.isSender ? QStringLiteral("Sender") : QStringLiteral("Receiver"))
           + rowIdentifierSuffix(messageRowKind(model));
}

double EMChatViewBaseCell::tableView_heightForRowAtIndexPath_withObject(platform::TableView *,
                                                                       const platform::IndexPath &,
                                                                       const MessageModel &)
{
    return 48;
}

void EMChatViewBaseCell::setMessageModel(const MessageModelPtr &model)
{
    m_messageModel = model;
    // Group chats show the label; EMChatViewCell then hides it again for own messages.
    nameLabel->setVisible(model && model->isChatGroup);
}

void EMChatViewBaseCell::setupSubviewsForMessageModel(const MessageModel &model)
{
    // Provisional placement only, since layoutSubviews() sets the final head frame on every resize
    // and model change.
    headImageView->setGeometry(model.isSender ? width() - 45 : 0, kHeadY, kHeadSize, kHeadSize);
}

void EMChatViewBaseCell::headImagePressed()
{
    // The event starts at the head view and climbs the parents to the first RouterResponder,
    // carrying the model under "message".
    chat::routerEventWithName_userInfo(headImageView, kRouterEventChatHeadImageTapEventName,
                                 routerUserInfo(m_messageModel));
}

void EMChatViewBaseCell::routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo)
{
    // Starting from this cell's parent keeps the cell from handing the event back to itself.
    passRouterEventToNextResponder(this, eventName, userInfo);
}

void EMChatViewBaseCell::layoutSubviews()
{
    const bool own = m_messageModel && m_messageModel->isSender;
    const int width = this->width();
    // Example: width 320 puts an own head at x 275 (320−40−5); a received one sits at x 5.
    headImageView->setGeometry(own ? width - kHeadSize - 5 : 5, kHeadY, kHeadSize, kHeadSize);
    // The name label sits right under the head: y 48, 40 wide, 20 tall.
    nameLabel->setGeometry(headImageView->x(), headImageView->y() + kHeadSize, kHeadSize, 20);
}

void EMChatViewBaseCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // The base handles the resize first, then the subviews follow the new width.
    layoutSubviews();
}

// --- EMChatViewCell

EMChatViewCell::EMChatViewCell(const MessageModelPtr &model, const QString &reuseIdentifier, QWidget *parent)
    : EMChatViewBaseCell(model, reuseIdentifier, parent)
{
    if (model)
        setupSubviewsForMessageModel(*model);
    // A corner radius of half the 40-point side makes the head a circle.
    headImageView->setClipsToBounds(true);
    headImageView->setCornerRadius(20);
}

EMChatViewCell::~EMChatViewCell() = default;

void EMChatViewCell::setupSubviewsForMessageModel(const MessageModel &model)
{
    EMChatViewBaseCell::setupSubviewsForMessageModel(model);
    // Only own messages get a status area, and the null check keeps repeated setup calls from
    // building a second one.
    if (model.isSender && !activityView) {
        activityView = new QWidget(contentView());
        activityView->setObjectName(QStringLiteral("activityView"));
        activityView->resize(kStatusSize, kStatusSize);
        activityView->hide();
        retryButton = new platform::ImageButton(activityView);
        retryButton->setObjectName(QStringLiteral("retryButton"));
        retryButton->setFlat(true);
        retryButton->setBackgroundImage(kit::imageNamed(QStringLiteral("messageSendFail.png")).toImage());
        retryButton->setGeometry(0, 0, kStatusSize, kStatusSize);
        connect(retryButton, &QPushButton::clicked, this, [this] { retryButtonPressed(); });
        // The spinner is created after the button in the same frame, so it is stacked above it;
        // applyDeliveryState() decides which one shows.
        activtiy = new ActivityIndicatorView(activityView);
        activtiy->setGeometry(0, 0, kStatusSize, kStatusSize);
    }
    // The bubble is built once per cell. Reuse by identifier keeps the kind fixed, and a None kind
    // leaves it null.
    if (!bubbleView) {
        bubbleView = bubbleViewForMessageModel(model);
        if (bubbleView) {
            bubbleView->setObjectName(QStringLiteral("bubbleView"));
            bubbleView->setParent(contentView());
            // Reparenting a widget hides it, so it must be shown again after setParent().
            bubbleView->show();
        }
    }
}

EMChatBaseBubbleView *EMChatViewCell::bubbleViewForMessageModel(const MessageModel &model)
{
    // The bubble is returned unparented; the caller takes ownership, as
    // setupSubviewsForMessageModel() does by reparenting it to the content view.
    switch (messageRowKind(model)) {
    case MessageRowKind::Menu:
        return new EMChatTextMenuBubbleView;
    case MessageRowKind::Card:
        return new EMChatCustomBubbleView;
    case MessageRowKind::Transfer:
        return new EMChatTransferBubbleView;
    case MessageRowKind::Satisfaction:
        return new EMChatSatisfactionBubbleView;
    case MessageRowKind::Text:
        return new EMChatTextBubbleView;
    case MessageRowKind::Image:
        return new EMChatImageBubbleView;
    case MessageRowKind::Video:
        return new EMChatVideoBubbleView;
    case MessageRowKind::Location:
        return new EMChatLocationBubbleView;
    case MessageRowKind::Audio:
        return new EMChatAudioBubbleView;
    case MessageRowKind::None:
        break;
    }
    return nullptr;
}

double EMChatViewCell::bubbleViewHeightForMessageModel(const MessageModel &model)
{
    // Menu rows reuse the card's height and video rows the image's; None falls back to 40.
    switch (messageRowKind(model)) {
    case MessageRowKind::Menu:
    case MessageRowKind::Card:
        return EMChatCustomBubbleView::heightForBubbleWithObject(model);
    case MessageRowKind::Transfer:
        return EMChatTransferBubbleView::heightForBubbleWithObject(model);
    case MessageRowKind::Satisfaction:
        return EMChatSatisfactionBubbleView::heightForBubbleWithObject(model);
    case MessageRowKind::Text:
        return EMChatTextBubbleView::heightForBubbleWithObject(model);
    case MessageRowKind::Image:
    case MessageRowKind::Video:
        return EMChatImageBubbleView::heightForBubbleWithObject(model);
    case MessageRowKind::Location:
        return EMChatLocationBubbleView::heightForBubbleWithObject(model);
    case MessageRowKind::Audio:
        return EMChatAudioBubbleView::heightForBubbleWithObject(model);
    case MessageRowKind::None:
        break;
    }
    return 40;
}

double EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(platform::TableView *,
                                                                   const platform::IndexPath &,
                                                                   const MessageModel &model)
{
    const double minimum = model.isChatGroup && !model.isSender ? 70 : 50;
    const double bubble = bubbleViewHeightForMessageModel(model);
    // Example: a received group message with bubble height 35.7 truncates to 35 and rises to the
    // minimum 70, giving 78; an own bubble of 120.9 gives 128. A non-finite height falls back to
    // the minimum.
    return std::max(minimum, std::isfinite(bubble) ? std::trunc(bubble) : minimum) + 8;
}

void EMChatViewCell::setMessageModel(const MessageModelPtr &model)
{
    EMChatViewBaseCell::setMessageModel(model);
    if (model && model->isChatGroup) {
        kit::setPlainText(nameLabel, QStringLiteral("演示客户"));
        // In group chats only received messages show the label, which holds a fixed text.
        nameLabel->setVisible(!model->isSender);
    }
    if (bubbleView) {
        bubbleView->setModel(model);
        // The bubble must take the model and fit itself before layoutSubviews() reads
        // fittedSize().
        bubbleView->sizeToFit();
    }
    layoutSubviews();
}

void EMChatViewCell::retryButtonPressed()
{
    QVariantMap info;
    // The cell travels as a QObject pointer so that routerCell() can recover it with qobject_cast.
    info.insert(QString::fromLatin1(kShouldResendCell), QVariant::fromValue(static_cast<QObject *>(this)));
    chat::routerEventWithName_userInfo(retryButton, kResendButtonTapEventName, info);
}

void EMChatViewCell::applyDeliveryState()
{
    // Received cells have no status area, so they return here.
    if (!activityView || !m_messageModel)
        return;
    // Delivering shows the spinner over a hidden button. Delivered hides the whole area. Failed
    // swaps in the retry button. Other states leave the widgets as they are.
    switch (m_messageModel->status()) {
    case platform::kImDelivering:
        activityView->show();
        activtiy->show();
        activtiy->startAnimating();
        retryButton->hide();
        break;
    case platform::kImDelivered:
        activityView->hide();
        activtiy->stopAnimating();
        break;
    case platform::kImFailed:
        activityView->show();
        activtiy->stopAnimating();
        activtiy->hide();
        retryButton->show();
        break;
    default:
        break;
    }
}

void EMChatViewCell::layoutSubviews()
{
    EMChatViewBaseCell::layoutSubviews();
    if (!bubbleView || !m_messageModel)
        return;
    const QSizeF fitted = bubbleView->fittedSize();
    // Voice bubbles widen with their duration through voiceExtraWidth(); other kinds add 0.
    const double w = fitted.width() + voiceExtraWidth(*m_messageModel);
    const double h = fitted.height();
    if (m_messageModel->isSender) {
        applyDeliveryState();
        // Own bubbles end 5 points left of the head. Example: head x 275 and width 100 give a
        // bubble at x 170.
        const QRectF bubble(headImageView->x() - w - 5, headImageView->y(), w, h);
        bubbleView->setFrame(bubble);
        if (activityView)
            activityView->move(int(std::lround(bubble.x() - kStatusSize - 5)),
                               int(std::lround(bubble.center().y() - kStatusSize / 2.0)));
    } else {
        // Received bubbles start at 50, which is the head's x 5 plus its width 40 plus a 5-point
        // gap.
        bubbleView->setFrame(QRectF(50, headImageView->y(), w, h));
    }
}

// --- EMChatTimeCell

EMChatTimeCell::EMChatTimeCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    // A transparent background that cannot be selected leaves only the centred 14-pixel
    // notice-coloured text visible.
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    QLabel *label = textLabel();
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    kit::setTextColor(label, kit::theme::kNoticeText);
    label->setAutoFillBackground(false);
}

} // namespace chat
