#pragma once
// The bubbles that show something other than plain text: pictures
// (EMChatImageBubbleView), videos (EMChatVideoBubbleView: a picture with a
// play button), places (EMChatLocationBubbleView), voice
// (EMChatAudioBubbleView) and order or track cards (EMChatCustomBubbleView).
// Pictures and places are cut to the speech-bubble shape instead of lying on
// it; a picture is cut at no more than twice the size it is shown at.

#include "chat/rows/em_chat_base_bubble_view.h"
#include "platform/core/scheduler.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>

class QLabel;

namespace platform {
class ImageView;
class ImageButton;
}

namespace chat {

class EMChatImageBubbleView : public EMChatBaseBubbleView
{
    Q_OBJECT
public:
    explicit EMChatImageBubbleView(QWidget *parent = nullptr);
    void setModel(const MessageModelPtr &model) override;
    [[nodiscard]] QSizeF sizeThatFits(QSizeF size) const override;
    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);
    void bubbleViewPressed(QPoint location) override;
    // The picture a model shows: own messages their picture, received ones
    // the thumbnail, then the picture, then "imageDownloadFail.png".
    [[nodiscard]] static QImage pictureForModel(const MessageModel &model);

    platform::ImageView *imageView = nullptr;

protected:
    void layoutSubviews() override;
};

class EMChatVideoBubbleView final : public EMChatImageBubbleView
{
    Q_OBJECT
public:
    explicit EMChatVideoBubbleView(QWidget *parent = nullptr);
    void playVideoAction();

    platform::ImageButton *videoPlayButton = nullptr;

protected:
    void layoutSubviews() override;
};

class EMChatLocationBubbleView final : public EMChatBaseBubbleView
{
    Q_OBJECT
public:
    explicit EMChatLocationBubbleView(QWidget *parent = nullptr);
    void setModel(const MessageModelPtr &model) override;
    [[nodiscard]] QSizeF sizeThatFits(QSizeF size) const override;
    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);
    void bubbleViewPressed(QPoint location) override;

    platform::ImageView *locationImageView = nullptr;
    QLabel *addressLabel = nullptr;

protected:
    void layoutSubviews() override;
};

// The duration label and the unplayed mark of a received voice stick out of
// the bubble (right of it and above it); they live in the bubble's parent
// once it has one, placed from the bubble's position.
class EMChatAudioBubbleView final : public EMChatBaseBubbleView
{
    Q_OBJECT
public:
    // Four frames a second.
    static constexpr qint64 kFrameMs = 250;

    explicit EMChatAudioBubbleView(QWidget *parent = nullptr);
    ~EMChatAudioBubbleView() override;
    void setModel(const MessageModelPtr &model) override;
    [[nodiscard]] QSizeF sizeThatFits(QSizeF size) const override;
    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);
    void bubbleViewPressed(QPoint location) override;
    void startAudioAnimation();
    void stopAudioAnimation();
    [[nodiscard]] bool isAnimating() const { return m_timer != 0; }
    // The picture the loudspeaker shows now, by name.
    [[nodiscard]] QString shownImageName() const { return m_shownImage; }

    platform::ImageView *_animationImageView = nullptr;
    QLabel *_timeLabel = nullptr;
    QWidget *_isReadView = nullptr;
    QStringList _senderAnimationImages;
    QStringList _recevierAnimationImages;

protected:
    void layoutSubviews() override;
    bool event(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void showImage(const QString &name);
    // Places a child given in the bubble's coordinates, wherever it lives.
    void place(QWidget *child, const QRectF &inBubble);
    void adoptOverhangs();

    QString m_stillImage;
    QString m_shownImage;
    QStringList m_frames;
    int m_frame = 0;
    platform::Scheduler::TimerId m_timer = 0;
    platform::Scheduler *m_timerScheduler = nullptr;
};

class EMChatCustomBubbleView final : public EMChatBaseBubbleView
{
    Q_OBJECT
public:
    explicit EMChatCustomBubbleView(QWidget *parent = nullptr);
    void setModel(const MessageModelPtr &model) override;
    [[nodiscard]] QSizeF sizeThatFits(QSizeF size) const override;
    // Orders 126; robot menus the height of their menu text; the rest 106.
    [[nodiscard]] static double heightForBubbleWithObject(const MessageModel &model);
    // A "choice" dictionary's text: its title, then "\n" and each item.
    [[nodiscard]] static QString choiceToTextContent(const QJsonObject &choice);
    // The picture a card shows: a plain resource name (no "/", not starting
    // with ".") that names a picture, else "imageDownloadFail.png".
    [[nodiscard]] static QImage cardPicture(const QString &imageName);
    // Cards are not tappable.
    void bubbleViewPressed(QPoint location) override;

    QLabel *_topLabel = nullptr;
    QLabel *_titleLabel = nullptr;
    platform::ImageView *cimageView = nullptr;
    QLabel *nameLabel = nullptr;
    QLabel *priceLabel = nullptr;

protected:
    void layoutSubviews() override;

private:
    bool m_isOrder = false;
};

} // namespace chat
