#pragma once
// The chat's message rows. A message gets a row kind (first match: robot
// menu, order or track card, transfer hint, satisfaction invitation, plain
// text, picture, video, place, voice, none), which decides the reuse
// identifier ("MessageCell" + "Sender"/"Receiver" + suffix), the bubble class
// and the bubble's height; own and received rows never share cells.
//
// EMChatViewCell shows the head image on the outer side, the bubble beside it
// and, for own messages, the status area (spinner while delivering, retry
// button after a failure). Row heights come from the model alone, so rows are
// sized before any cell exists. A cell passes router events on unchanged.

#include "chat/model/message_model.h"
#include "chat/rows/router.h"
#include "platform/ui/table_view.h"

#include <QString>

class QLabel;
class QPushButton;

namespace platform {
class ImageView;
class ImageButton;
}

namespace chat {

class EMChatBaseBubbleView;

enum class MessageRowKind { Menu, Card, Transfer, Satisfaction, Text, Image, Video, Location, Audio, None };

[[nodiscard]] MessageRowKind messageRowKind(const MessageModel &model);
// "Menu", "Custom", "transfe", "satisfaction", "Text", "Image", "Video",
// "Location", "Audio", and "" for none.
[[nodiscard]] QString rowIdentifierSuffix(MessageRowKind kind);
// The width a voice adds to its bubble: 2.4 points a second up to 60 s, 144
// above; 0 for other kinds and negative durations.
[[nodiscard]] double voiceExtraWidth(const MessageModel &model);

// A small gray spinner (a still frame: transitions are immediate here).
class ActivityIndicatorView final : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityIndicatorView(QWidget *parent = nullptr);
    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const { return m_animating; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_animating = false;
};

class EMChatViewBaseCell : public platform::TableViewCell, public RouterResponder
{
    Q_OBJECT
public:
    // initWithMessageModel:reuseIdentifier:
    EMChatViewBaseCell(const MessageModelPtr &model, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~EMChatViewBaseCell() override;

    [[nodiscard]] static QString cellIdentifierForMessageModel(const MessageModel &model);
    // 48; EMChatViewCell has the rows' own.
    [[nodiscard]] static double tableView_heightForRowAtIndexPath_withObject(platform::TableView *tableView,
                                                                            const platform::IndexPath &indexPath,
                                                                            const MessageModel &model);

    [[nodiscard]] const MessageModelPtr &messageModel() const { return m_messageModel; }
    virtual void setMessageModel(const MessageModelPtr &model);
    virtual void setupSubviewsForMessageModel(const MessageModel &model);
    void headImagePressed();
    // Passes the event on unchanged.
    void routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo) override;

    platform::ImageView *headImageView = nullptr;
    QLabel *nameLabel = nullptr;
    EMChatBaseBubbleView *bubbleView = nullptr;

protected:
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent *event) override;

    MessageModelPtr m_messageModel;
};

class EMChatViewCell final : public EMChatViewBaseCell
{
    Q_OBJECT
public:
    EMChatViewCell(const MessageModelPtr &model, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~EMChatViewCell() override;

    void setupSubviewsForMessageModel(const MessageModel &model) override;
    // A new bubble of the model's kind, or null.
    [[nodiscard]] static EMChatBaseBubbleView *bubbleViewForMessageModel(const MessageModel &model);
    [[nodiscard]] static double bubbleViewHeightForMessageModel(const MessageModel &model);
    // max(50, the bubble height truncated) + 8; 70 in place of 50 for a
    // received message of a group chat.
    [[nodiscard]] static double tableView_heightForRowAtIndexPath_withObject(platform::TableView *tableView,
                                                                            const platform::IndexPath &indexPath,
                                                                            const MessageModel &model);
    void setMessageModel(const MessageModelPtr &model) override;
    [[nodiscard]] bool canBecomeFirstResponder() const { return true; }
    void retryButtonPressed();

    QWidget *activityView = nullptr;
    platform::ImageButton *retryButton = nullptr;
    ActivityIndicatorView *activtiy = nullptr;

protected:
    void layoutSubviews() override;

private:
    void applyDeliveryState();
};

// A time row: one centred gray text.
class EMChatTimeCell final : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kHeight = 40;
    explicit EMChatTimeCell(Style style = Style::Default, const QString &reuseIdentifier = QStringLiteral("MessageCellTime"),
                            QWidget *parent = nullptr);
};

} // namespace chat
