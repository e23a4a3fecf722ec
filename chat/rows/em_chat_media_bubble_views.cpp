/*
 * The image, video, location, audio and card bubbles. Each one sets its content in setModel()
 * after the base has stored the model. It reports its size in sizeThatFits(), gives a class-level
 * height for a model without a view, and places its children in layoutSubviews(). Taps send each
 * bubble's own router event. Picture and location bubbles drop the background and cut their
 * picture to the bubble mask instead. The audio bubble moves its duration label and unread dot
 * into its parent, so they can stand outside the bubble. It then keeps them placed and shown as
 * the bubble moves, shows or hides.
 */
#include "chat/rows/em_chat_media_bubble_views.h"

#include "chat/rows/em_chat_text_bubble_views.h"
#include "chat/rows/router.h"
#include "chat/rows/text_measurer.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QEvent>
#include <QJsonArray>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace chat {

using namespace ChatMessageExtKeys;

namespace {

// Long side, in points, of a picture bubble's picture.
constexpr double kPictureSide = 120;
constexpr QLatin1StringView kDownloadFail{"imageDownloadFail.png"};

// Whether a picture of w x h is fitted by its sides: both above 0 and the
// fitted sides w*120/h and h*120/w finite (a size near the largest double
// fits to an infinite side, which no widget size holds). Any other size takes
// the road of a picture without a size, 120 x 120.
bool fitsBySides(double w, double h)
{
    return w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h) && std::isfinite(w * kPictureSide / h)
        && std::isfinite(h * kPictureSide / w);
}

QImage named(const QString &name)
{
    return kit::imageNamed(name).toImage();
}

// `picture` cut to the bubble shape of the side. A picture much larger than
// the bubble is first brought down to twice the bubble's size.
QImage cutToBubble(QImage picture, bool isSender, QSizeF shown)
{
    if (picture.isNull())
        return {};
    // The limit is twice the shown size. For example, shown 125 x 60 gives 250 x 120, and a 1000 x
    // 480 picture scales to 250 x 120 with its aspect kept. Smaller pictures are left as they are.
    const QSize limit = (shown * 2).toSize();
    if (limit.isValid() && (picture.width() > limit.width() || picture.height() > limit.height()))
        picture = picture.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The mask is rendered at the picture's own pixel size, so it lines up with the pixels it
    // cuts.
    const QImage mask = UIImageUtils::renderAtSize(bubbleMask(isSender), picture.size());
    return UIImageUtils::maskWithImage(picture, mask);
}

} // namespace

// --- EMChatImageBubbleView

EMChatImageBubbleView::EMChatImageBubbleView(QWidget *parent)
    : EMChatBaseBubbleView(parent)
{
    // The cut picture itself is the bubble's shape, so no background is drawn behind it.
    removeBackImageView();
    imageView = new platform::ImageView(this);
    imageView->setObjectName(QStringLiteral("imageView"));
    // Lets presses pass through to the bubble, so its tap recognizer sees them.
    imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage EMChatImageBubbleView::pictureForModel(const MessageModel &model)
{
    // Sent messages try image() first, which for them reads the thumbnail file; received ones try
    // the thumbnail. Then the full image is tried, and finally the bundled download-failure
    // picture.
    QImage picture = model.isSender ? model.image() : model.thumbnailImage();
    if (picture.isNull())
        picture = model.image();
    if (picture.isNull())
        picture = named(kDownloadFail);
    return picture;
}

void EMChatImageBubbleView::setModel(const MessageModelPtr &model)
{
    EMChatBaseBubbleView::setModel(model);
    if (!model) {
        imageView->setImage({});
        return;
    }
    // Cuts at the fitted size, so the downscale limit in cutToBubble follows the bubble's real
    // size.
    const QSizeF shown = sizeThatFits(QSizeF());
    imageView->setImage(cutToBubble(pictureForModel(*model), model->isSender, shown));
}

QSizeF EMChatImageBubbleView::sizeThatFits(QSizeF) const
{
    double w = m_model ? m_model->size.width() : 0;
    double h = m_model ? m_model->size.height() : 0;
    // Worked sizes: 200 x 100 gives 125 x 60; 100 x 200 gives 65 x 120; a missing or unusable size
    // gives 125 x 120.
    if (!fitsBySides(w, h))
        w = h = kPictureSide;
    if (w > h)
        return {kPictureSide + 5, h * kPictureSide / w};
    return {w * kPictureSide / h + 5, kPictureSide};
}

double EMChatImageBubbleView::heightForBubbleWithObject(const MessageModel &model)
{
    const double w = model.size.width();
    const double h = model.size.height();
    // Only landscape sizes shrink the height, to h*120/w. Every other size, unusable ones
    // included, gives 120, matching the height sizeThatFits() reports.
    if (w > h && fitsBySides(w, h))
        return h * kPictureSide / w;
    return kPictureSide;
}

void EMChatImageBubbleView::layoutSubviews()
{
    EMChatBaseBubbleView::layoutSubviews();
    // Received bubbles shift the picture 5 points right and sent ones keep it flush left. Either
    // way, the 5-point tail strip stays free on the tail's side.
    imageView->setGeometry(isSender() ? 0 : 5, 0, width() - 5, height());
}

void EMChatImageBubbleView::bubbleViewPressed(QPoint)
{
    sendEvent(kRouterEventImageBubbleTapEventName);
}

// --- EMChatVideoBubbleView

EMChatVideoBubbleView::EMChatVideoBubbleView(QWidget *parent)
    : EMChatImageBubbleView(parent)
{
    // Adds a play button on top of the image bubble's picture, tap and sizing.
    videoPlayButton = new platform::ImageButton(this);
    videoPlayButton->setObjectName(QStringLiteral("videoPlayButton"));
    videoPlayButton->setFlat(true);
    videoPlayButton->setBackgroundImage(named(QStringLiteral("chat_video_play.png")));
    videoPlayButton->resize(50, 50);
    // A click on the button sends the video event; a tap elsewhere on the bubble still sends the
    // inherited image event.
    connect(videoPlayButton, &QPushButton::clicked, this, [this] { playVideoAction(); });
}

void EMChatVideoBubbleView::playVideoAction()
{
    sendEvent(kRouterEventChatCellVideoTapEventName);
}

void EMChatVideoBubbleView::layoutSubviews()
{
    EMChatImageBubbleView::layoutSubviews();
    // A 50 x 50 button centred on the bubble, rounded to whole pixels.
    videoPlayButton->setGeometry(QRectF(width() / 2.0 - 25, height() / 2.0 - 25, 50, 50).toRect());
}

// --- EMChatLocationBubbleView

EMChatLocationBubbleView::EMChatLocationBubbleView(QWidget *parent)
    : EMChatBaseBubbleView(parent)
{
    removeBackImageView();
    locationImageView = new platform::ImageView(this);
    locationImageView->setObjectName(QStringLiteral("locationImageView"));
    locationImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    locationImageView->resize(95, 95);
    // The label is a child of the preview, so its geometry is in the preview's coordinates.
    addressLabel = kit::makeLabel({.parent = locationImageView, .name = "addressLabel", .color = Qt::white});
    addressLabel->setFont(chatSystemFont(10));
    addressLabel->setWordWrap(true);
}

void EMChatLocationBubbleView::setModel(const MessageModelPtr &model)
{
    EMChatBaseBubbleView::setModel(model);
    const bool own = isSender();
    // The mask is always rendered at 95 x 95, whatever size the preview is later given.
    const QImage mask = UIImageUtils::renderAtSize(bubbleMask(own), QSize(95, 95));
    locationImageView->setImage(UIImageUtils::maskWithImage(named(QStringLiteral("chat_location_preview")), mask));
    kit::setPlainText(addressLabel, model ? model->address : QString());
}

QSizeF EMChatLocationBubbleView::sizeThatFits(QSizeF) const
{
    // The address is measured wrapped at 130 points, and its width is clamped to 95..130 before 21
    // is added. An empty address gives 116 x 111; a long one gives 151 x 111.
    const double aw = TextMeasurer::current()
                          .sizeOfText(m_model ? m_model->address : QString(), chatSystemFont(10), 130)
                          .width();
    return {std::max(std::min(aw, 130.0), 95.0) + 21, 111};
}

double EMChatLocationBubbleView::heightForBubbleWithObject(const MessageModel &)
{
    return 111;
}

void EMChatLocationBubbleView::layoutSubviews()
{
    EMChatBaseBubbleView::layoutSubviews();
    // The preview is inset 8 points on each side within the bubble minus its 5-point tail strip.
    // Received bubbles start it at 13 so it clears the tail on the left.
    const QRectF r = QRectF(0, 0, width() - 5, height()).adjusted(8, 8, -8, -8);
    locationImageView->setGeometry(QRectF(isSender() ? 8 : 13, 8, r.width(), r.height()).toRect());
    // Places the address as a 25-point strip near the preview's bottom, 5 points in from each
    // side.
    addressLabel->setGeometry(5, locationImageView->height() - 30, locationImageView->width() - 10, 25);
}

void EMChatLocationBubbleView::bubbleViewPressed(QPoint)
{
    sendEvent(kRouterEventLocationBubbleTapEventName);
}

// --- EMChatAudioBubbleView

EMChatAudioBubbleView::EMChatAudioBubbleView(QWidget *parent)
    : EMChatBaseBubbleView(parent)
{
    _animationImageView = new platform::ImageView(this);
    _animationImageView->setObjectName(QStringLiteral("animationImageView"));
    _animationImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    _animationImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    _animationImageView->resize(25, 25);
    _timeLabel = kit::makeLabel({.parent = this, .name = "timeLabel", .size = 14, .bold = true, .color = Qt::white,
                                 .alignment = Qt::AlignCenter});
    _timeLabel->setFont(chatSystemFont(14, true));
    _timeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    _timeLabel->resize(30, 15);
    _isReadView = new platform::ImageView(this);
    _isReadView->setObjectName(QStringLiteral("isReadView"));
    _isReadView->setAttribute(Qt::WA_TransparentForMouseEvents);
    _isReadView->setAttribute(Qt::WA_StyledBackground);
    // A 10-point round dot in the theme's alert colour, drawn through its style sheet.
    _isReadView->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(kit::css(kit::theme::kAlert)));
    _isReadView->resize(10, 10);
    for (int i = 0; i < 4; ++i) {
        // Four frame names per side, numbered 0 to 3.
        _senderAnimationImages << QStringLiteral("chat_sender_audio_playing_00%1").arg(i);
        _recevierAnimationImages << QStringLiteral("chat_receiver_audio_playing00%1").arg(i);
    }
}

EMChatAudioBubbleView::~EMChatAudioBubbleView()
{
    // Cancels the frame timer before the widget goes away.
    stopAudioAnimation();
    // The parts that stuck out into the parent go with the bubble.
    if (_timeLabel && _timeLabel->parentWidget() != this)
        delete _timeLabel;
    if (_isReadView && _isReadView->parentWidget() != this)
        delete _isReadView;
}

void EMChatAudioBubbleView::setModel(const MessageModelPtr &model)
{
    EMChatBaseBubbleView::setModel(model);
    const bool own = isSender();
    // Shows the duration in seconds followed by a prime, with negatives shown as 0. For example, 7
    // gives "7'".
    kit::setPlainText(_timeLabel, QStringLiteral("%1'").arg(model ? std::max<qint64>(0, model->time) : 0));
    // A received voice's duration stands beside the bubble, on the chat's
    // light background, where white would not show.
    kit::setTextColor(_timeLabel, own ? QColor(Qt::white) : kit::theme::kChatCaptionText);
    // The unread dot shows only on received voices that have not been played.
    _isReadView->setVisible(!own && !(model && model->isPlayed));
    m_stillImage = own ? QStringLiteral("chat_sender_audio_playing_003") : QStringLiteral("chat_receiver_audio_playing_full");
    m_frames = own ? _senderAnimationImages : _recevierAnimationImages;
    // Stops any running animation first, so a reused bubble does not keep cycling frames from its
    // previous model. It restarts only when this model is playing.
    stopAudioAnimation();
    if (model && model->isPlaying)
        startAudioAnimation();
    layoutSubviews();
}

QSizeF EMChatAudioBubbleView::sizeThatFits(QSizeF) const
{
    return {81, 41};
}

double EMChatAudioBubbleView::heightForBubbleWithObject(const MessageModel &)
{
    return 41;
}

void EMChatAudioBubbleView::startAudioAnimation()
{
    // While a timer runs, a second start neither adds a timer nor resets the frame.
    if (m_timer)
        return;
    m_frame = 0;
    // Shows the first frame, or the still image when there are no frames.
    showImage(m_frames.value(0, m_stillImage));
    m_timerScheduler = &platform::Scheduler::instance();
    m_timer = m_timerScheduler->every(kFrameMs, this, [this] {
        if (m_frames.isEmpty())
            return;
        // Each tick advances the frame, wrapping 0, 1, 2, 3 and back to 0.
        m_frame = (m_frame + 1) % int(m_frames.size());
        showImage(m_frames.at(m_frame));
    });
}

void EMChatAudioBubbleView::stopAudioAnimation()
{
    // Always ends by showing the still image, even when no timer was running.
    if (m_timer && m_timerScheduler)
        m_timerScheduler->cancel(m_timer);
    m_timer = 0;
    m_timerScheduler = nullptr;
    showImage(m_stillImage);
}

void EMChatAudioBubbleView::showImage(const QString &name)
{
    m_shownImage = name;
    _animationImageView->setImage(name.isEmpty() ? QImage() : named(name));
}

void EMChatAudioBubbleView::place(QWidget *child, const QRectF &inBubble)
{
    // A child moved into the parent is placed in the parent's coordinates by shifting the
    // in-bubble rect by the bubble's position. For example, a bubble at (100, 40) puts a rect at
    // (-25, 13) at (75, 53).
    const QRectF at = child->parentWidget() == this ? inBubble : inBubble.translated(pos());
    child->setGeometry(at.toRect());
}

void EMChatAudioBubbleView::adoptOverhangs()
{
    // Without a parent, the label and dot stay inside the bubble.
    QWidget *host = parentWidget() ? parentWidget() : this;
    for (QWidget *child : {static_cast<QWidget *>(_timeLabel), _isReadView}) {
        if (child->parentWidget() != host) {
            // setParent() hides a widget, so its visibility is read first and restored afterwards.
            const bool visible = !child->isHidden();
            child->setParent(host);
            child->setVisible(visible);
        }
        // Raised above their new siblings so neighbouring widgets do not cover them.
        if (host != this)
            child->raise();
    }
}

void EMChatAudioBubbleView::layoutSubviews()
{
    EMChatBaseBubbleView::layoutSubviews();
    const double f = width();
    // The bubble's fixed height, used for vertical centring whatever the widget's actual height.
    const double h = 41;
    if (isSender()) {
        // Sent: the icon sits 8 points inside the 5-point tail strip on the right. The label sits
        // 5 points into the background on the left, its 15-point height centred on the icon.
        _animationImageView->setGeometry(QRectF(f - 5 - 25 - 8, h / 2 - 12.5, 25, 25).toRect());
        const double back = backImageView ? backImageView->x() : 0;
        place(_timeLabel, QRectF(back + 5, _animationImageView->geometry().center().y() + 0.5 - 7.5, 30, 15));
    } else {
        _animationImageView->setGeometry(QRectF(13, h / 2 - 12.5, 25, 25).toRect());
        // Received: the label starts 5 points before the background's right edge and so reaches 25
        // points past it. The dot sits at the label's right end, 5 points above the bubble's top.
        const double right = backImageView ? backImageView->geometry().right() + 1 : f;
        const QRectF label(right - 5, _animationImageView->geometry().center().y() + 0.5 - 7.5, 30, 15);
        place(_timeLabel, label);
        place(_isReadView, QRectF(label.x() + 30 - 5, -5, 10, 10));
    }
}

bool EMChatAudioBubbleView::event(QEvent *event)
{
    const bool done = EMChatBaseBubbleView::event(event);
    // After moving to a new parent, the label and dot follow it and are placed again.
    if (event->type() == QEvent::ParentChange) {
        adoptOverhangs();
        layoutSubviews();
    } else if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        // The parts in the parent show with the bubble.
        if (_timeLabel->parentWidget() != this) {
            _timeLabel->setVisible(event->type() == QEvent::Show);
            _isReadView->setVisible(event->type() == QEvent::Show && !isSender() && !(m_model && m_model->isPlayed));
        }
    }
    return done;
}

void EMChatAudioBubbleView::moveEvent(QMoveEvent *event)
{
    EMChatBaseBubbleView::moveEvent(event);
    // The overhangs are in the parent's coordinates, so every move of the bubble must move them
    // too.
    layoutSubviews();
}

void EMChatAudioBubbleView::bubbleViewPressed(QPoint)
{
    sendEvent(kRouterEventAudioBubbleTapEventName);
}

// --- EMChatCustomBubbleView

EMChatCustomBubbleView::EMChatCustomBubbleView(QWidget *parent)
    : EMChatBaseBubbleView(parent)
{
    auto label = [this](const char *name, int size) {
        QLabel *made = kit::makeLabel({.parent = this, .name = name});
        made->setFont(chatSystemFont(size));
        made->setAttribute(Qt::WA_TransparentForMouseEvents);
        return made;
    };
    _topLabel = label("topLabel", 14);
    // Placeholder text, replaced by the card title on setModel().
    kit::setPlainText(_topLabel, QStringLiteral("我正在看"));
    _topLabel->setGeometry(10, 5, 100, 20);
    _titleLabel = label("titleLabel", 12);
    cimageView = new platform::ImageView(this);
    cimageView->setObjectName(QStringLiteral("cimageView"));
    cimageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLabel = label("nameLabel", 13);
    nameLabel->setWordWrap(true);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    priceLabel = label("priceLabel", 13);
    kit::setTextColor(priceLabel, kit::theme::kAlert);
}

QString EMChatCustomBubbleView::choiceToTextContent(const QJsonObject &choice)
{
    // Wraps the choice as {msgtype: {choice: ...}}, so the menu text comes from the same
    // menuText() used for messages.
    const Ext ext = QJsonObject{{QLatin1StringView(kMsgtype), QJsonObject{{QLatin1StringView(kChoice), choice}}}};
    return menuText(ext);
}

QImage EMChatCustomBubbleView::cardPicture(const QString &imageName)
{
    // Only a name among the application's pictures: a path from the peer
    // would read any file that kit::imageNamed can reach.
    const bool plain = !imageName.isEmpty() && !imageName.contains(u'/') && !imageName.startsWith(u'.');
    // An empty name, a name containing a slash or one starting with a dot falls back to the
    // download-failure picture.
    QImage picture = plain ? named(imageName) : QImage();
    return picture.isNull() ? named(kDownloadFail) : picture;
}

void EMChatCustomBubbleView::setModel(const MessageModelPtr &model)
{
    EMChatBaseBubbleView::setModel(model);
    // A model without card fields shows empty texts and the failure picture.
    const CardFields fields = model ? cardFields(extOf(*model)).value_or(CardFields{}) : CardFields{};
    m_isOrder = fields.isOrder;
    kit::setPlainText(_topLabel, fields.title);
    kit::setPlainText(_titleLabel, fields.orderTitle);
    kit::setPlainText(nameLabel, fields.desc);
    kit::setPlainText(priceLabel, fields.price);
    cimageView->setImage(cardPicture(fields.imageName));
    layoutSubviews();
}

QSizeF EMChatCustomBubbleView::sizeThatFits(QSizeF) const
{
    // Order cards are 20 points taller, which makes room for the order title row.
    return {214, m_isOrder ? 126.0 : 106.0};
}

double EMChatCustomBubbleView::heightForBubbleWithObject(const MessageModel &model)
{
    const Ext ext = extOf(model);
    // Order cards are 126 high; robot menus take their measured menu text plus 16; every other
    // card is 106.
    if (const std::optional<CardFields> card = cardFields(ext); card && card->isOrder)
        return 126;
    // A robot menu is measured on its menu text, whatever the message's own
    // text: the menu bubble shows that text.
    if (isMenuMessage(ext))
        return EMChatTextBubbleView::measure(menuText(ext)).height() + 16;
    return 106;
}

// A tap on a card sends no event.
void EMChatCustomBubbleView::bubbleViewPressed(QPoint)
{
}

void EMChatCustomBubbleView::layoutSubviews()
{
    EMChatBaseBubbleView::layoutSubviews();
    // The title row has zero height on non-order cards. Everything below it moves up 20: picture
    // and name at y 30 and price at 70, against 50 and 90 on an order card.
    _titleLabel->setGeometry(10, 25, width() - 20, m_isOrder ? 20 : 0);
    const int titleBottom = _titleLabel->y() + _titleLabel->height();
    cimageView->setGeometry(10, titleBottom + 5, 40, 70);
    const int pictureRight = cimageView->x() + cimageView->width();
    nameLabel->setGeometry(pictureRight + 5, titleBottom + 5, 150, 35);
    priceLabel->setGeometry(pictureRight + 5, nameLabel->y() + nameLabel->height() + 5, 150, 15);
    _topLabel->setGeometry(10, 5, 100, 20);
}

} // namespace chat
