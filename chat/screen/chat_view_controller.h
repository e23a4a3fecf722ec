#pragma once
// ChatViewController: the customer-service chat screen. One conversation of
// the device's visitor with the service account, as a table of message rows
// with time rows between them; a pull at the top loads older messages, the
// input bar at the bottom sends text, faces, pictures and voice. Taps in the
// rows arrive as router events (routerEventWithName_userInfo); the agents'
// commands (robot menus, the transfer to a human agent, the rating) are
// answered here too.
//
// Rows are rebuilt wholesale by paging and by reloadData() (each time the
// application becomes active) and grow by addMessage(); table changes after
// paging, addMessage() and a row replacement run on the next turn of the main
// loop (platform::Scheduler::runOnMain), in order. A message shows in one row
// only: rows of addMessage() that a rebuild in between shows already are not
// added. A page fetches what the rows it added lack, wherever they land (older
// messages in front, those of a time offline at the end). The long-press
// menu finds its message's row again by id: a rebuild moves rows and makes
// new models. Everything runs on the main thread; the messaging client calls
// back there.
//
// One class, one file per job: the screen itself (chat_view_controller.cpp),
// the rows (chat_view_rows.cpp), sending (chat_view_sending.cpp), the
// attachments (chat_view_attachments.cpp), the taps and the long-press menu
// (chat_view_taps.cpp), the agents' commands (chat_view_commands.cpp) and the
// recording overlay (chat_view_recording.cpp); each group below names its
// file.

#include "chat/input/chat_bar_more_view.h"
#include "chat/input/message_tool_bar.h"
#include "chat/model/message_model.h"
#include "chat/side/location_view_controller.h"
#include "chat/side/satisfaction_view_controller.h"
#include "chat/voice/device_manager.h"
#include "chat/voice/record_view.h"
#include "platform/core/notification_center.h"
#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"
#include "platform/services/im/im_client.h"
#include "platform/ui/table_view.h"

#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

class QMenu;
class QAction;

// One row of the table: a time row (its text) or a message row (its model).
struct ChatRow
{
    QString time;
    MessageModelPtr model;

    [[nodiscard]] bool isTime() const { return !model; }
    [[nodiscard]] static ChatRow timeRow(const QString &text) { return {text, nullptr}; }
    [[nodiscard]] static ChatRow messageRow(MessageModelPtr model) { return {QString(), std::move(model)}; }
};

class ChatViewController : public kit::ViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public platform::ImChatDelegate,
                           public kit::AlertViewDelegate,
                           public chat::EMCDDeviceManagerDelegate,
                           public chat::DXMessageToolBarDelegate,
                           public chat::DXChatBarMoreViewDelegate,
                           public chat::LocationViewDelegate,
                           public chat::SatisfactionDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr double kTimeRowHeight = 40;

    // The screen of the one-to-one conversation with `chatter`; `type` is the
    // visitor's queue (0 pre-sale, 1 after-sale, 2 none). The conversation is
    // opened (made when new) in the shared messaging client and marked read.
    ChatViewController(const QString &chatter, qint64 type);
    [[nodiscard]] static ChatViewController *initWithChatter_type(const QString &chatter, qint64 type);
    // The same screen marked as a group's (or not), in queue 0; no screen
    // opens one.
    [[nodiscard]] static ChatViewController *initWithChatter_isGroup(const QString &chatter, bool isGroup);
    ~ChatViewController() override;

    [[nodiscard]] QString className() const override { return QStringLiteral("ChatViewController"); }

    // State.
    [[nodiscard]] QString chatter() const { return m_chatter; }
    [[nodiscard]] bool isChatGroup() const { return m_isChatGroup; }
    [[nodiscard]] qint64 saleType() const { return m_saleType; }
    [[nodiscard]] const platform::ImConversation &conversation() const { return m_conversation; }
    [[nodiscard]] const QList<platform::ImMessagePtr> &messages() const { return m_messages; }
    [[nodiscard]] const QList<ChatRow> &dataSource() const { return m_dataSource; }
    // The time of the last time row made, in ms (0 until the first).
    [[nodiscard]] qint64 chatTagDate() const { return m_chatTagDate; }
    [[nodiscard]] bool isScrollToBottom() const { return m_isScrollToBottom; }
    [[nodiscard]] bool isPlayingAudio() const { return m_isPlayingAudio; }
    [[nodiscard]] bool isSendingTransferCMD() const { return m_isSendingTransferCMD; }
    // A card to send once the screen has loaded (nothing sets it today).
    void setCommodityInfo(const std::optional<QJsonObject> &info) { m_commodityInfo = info; }

    // Views, made on first read.
    platform::TableView *tableView();
    chat::DXMessageToolBar *chatToolBar();

    // Conversation and rows (chat_view_rows.cpp; the fetching of what a row
    // shows in chat_view_attachments.cpp).
    void loadMoreMessages();
    [[nodiscard]] QList<ChatRow> formatMessages(const QList<platform::ImMessagePtr> &messages);
    [[nodiscard]] QList<ChatRow> formatMessage(const platform::ImMessagePtr &message);
    void addMessage(const platform::ImMessagePtr &message);
    void reloadData();
    void reloadTableViewDataWithMessage(const platform::ImMessagePtr &message);
    void downloadMessageAttachments(const MessageModelPtr &model);
    // A picture's or video's thumbnail not here yet is fetched; the row is
    // reloaded when it comes, a hint said when it fails.
    void fetchMissingThumbnail(const platform::ImMessageBody &body, const platform::ImMessagePtr &message);
    void scrollViewToBottom(bool animated = true);

    // The long-press menu (chat_view_taps.cpp): `point` in the table's
    // viewport.
    void handleLongPress(const QPoint &point);
    void showMenuViewController_andIndexPath_messageType(QWidget *showInView, int row, qint64 messageType);
    void copyMenuAction();
    void deleteMenuAction();
    [[nodiscard]] QMenu *menuController() const { return m_menu; }
    [[nodiscard]] std::optional<int> longPressIndexPath() const { return m_longPressRow; }

    // Clearing and leaving (chat_view_controller.cpp).
    void creatDeleteAlertView();
    void removeAllMessages();
    void back();

    // Sending (chat_view_sending.cpp).
    void sendTextMessage(const QString &text);
    void sendImageMessage(const QImage &image);
    void sendVideoMessage(const platform::ImMessageBody &video);
    void sendAudioMessage(const platform::ImMessageBody &voice);
    void sendLocationLatitude_longitude_andAddress(double latitude, double longitude, const QString &address) override;
    void sendCommodityMessageWithInfo(const QJsonObject &info);
    // The visitor's ext of this screen's queue type.
    [[nodiscard]] std::optional<QJsonObject> getWeiChat() const;

    // Taps in the rows, by event name (the names of chat/rows); unknown
    // names do nothing (chat_view_taps.cpp; an attachment opened in
    // chat_view_attachments.cpp, a message sent again in
    // chat_view_sending.cpp).
    void routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo);
    void chatTextCellUrlPressed(const QUrl &url);
    void chatAudioCellBubblePressed(const MessageModelPtr &model);
    void chatImageCellBubblePressed(const MessageModelPtr &model);
    void chatVideoCellPressed(const MessageModelPtr &model);
    void playVideoWithVideoPath(const QString &videoPath);
    void chatLocationCellBubblePressed(const MessageModelPtr &model);
    void resendMessage(const MessageModelPtr &model);

    // The agents' commands (chat_view_commands.cpp).
    void transferTapped(const MessageModelPtr &model);
    void sendTransferCmdMessage_messageModel(const QJsonObject &ext, const MessageModelPtr &model);
    // Adds "hasTransfer" to the message's ext and writes it to `client`'s
    // store; false when the store refused.
    static bool updateTransferMessageExt(platform::ImClient &client, const platform::ImMessagePtr &message);
    void satisfactionTapped(const MessageModelPtr &model);
    void commitSatisfactionWithExt_messageModel(const QJsonObject &ext, const MessageModelPtr &model) override;

    // Voice-recording events of the input bar ("VoiceMessageSendSuccess";
    // chat_view_recording.cpp).
    void reloadDataForVoiceRefresh(const platform::Notification &notification);
    void removeWarmingLabel();
    [[nodiscard]] chat::DXRecordView *recordView() const { return m_recordView; }
    [[nodiscard]] QLabel *warmingLabel() const { return m_warmingLabel; }

    // Ends editing in the input bar (chat_view_controller.cpp).
    void keyBoardHidden();

    // chat::DXMessageToolBarDelegate (chat_view_controller.cpp; didSendText
    // in chat_view_sending.cpp)
    void inputTextViewWillBeginEditing(chat::MessageTextView *messageInputTextView) override;
    void didSendText(const QString &text) override;
    void didChangeFrameToHeight(double toHeight) override;

    // chat::DXChatBarMoreViewDelegate (chat_view_sending.cpp): pictures from
    // the photo library or the camera (a hint when none is listed), and the
    // location screen.
    void moreViewPhotoAction(chat::DXChatBarMoreView *moreView) override;
    void moreViewTakePicAction(chat::DXChatBarMoreView *moreView) override;
    // The picker's answers: a picked picture (its file, or the picture the
    // picker decoded) goes out at full size, one that does not decode shows
    // "message.imageFail"; a cancel sends nothing. The picker closes itself.
    void imagePickerController_didFinishPickingMediaWithInfo(const QString &path, const QImage &image);
    void imagePickerControllerDidCancel();
    void moreViewLocationAction(chat::DXChatBarMoreView *moreView) override;

    // platform::TableViewDataSource / TableViewDelegate (chat_view_rows.cpp)
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                             const platform::IndexPath &indexPath) override;

    // platform::ImChatDelegate (chat_view_rows.cpp)
    void didReceiveMessage(const platform::ImMessagePtr &message) override;
    void didReceiveCmdMessage(const platform::ImMessagePtr &message) override;
    void didSendMessage(const platform::ImMessagePtr &message, const platform::ImResult &error) override;
    void didMessageAttachmentsStatusChanged(const platform::ImMessagePtr &message,
                                            const platform::ImResult &error) override;
    void didFetchingMessageAttachments(const platform::ImMessagePtr &message, double progress) override;
    void didFinishedReceiveOfflineMessages() override;

    // kit::AlertViewDelegate (chat_view_controller.cpp)
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    QWidget *loadView() override;

private:
    void registerBecomeActive();
    void didBecomeActive();
    void applicationDidEnterBackground() {}
    void layoutViews();
    void reloadTable();
    // loadMoreMessages; with `keepBottom` (the page read at the end of the
    // offline messages while the list was at its bottom) the list stays at
    // its bottom whatever the page put in front.
    void readPage(bool keepBottom);
    [[nodiscard]] int rowOfMessage(const QString &messageId) const;
    [[nodiscard]] int rowOfModel(const MessageModelPtr &model) const;
    // The row of the long-pressed message (-1 when it is gone).
    [[nodiscard]] int rowOfLongPress() const;
    void pickImage(int source);
    void showHint(const QString &hint);
    void showHudInView(const QString &hint);
    void hideHud();

    QPointer<platform::ImClient> m_client;
    QString m_chatter;
    bool m_isChatGroup = false;
    qint64 m_saleType = 0;
    platform::ImConversation m_conversation;
    QList<platform::ImMessagePtr> m_messages;
    QList<ChatRow> m_dataSource;
    qint64 m_chatTagDate = 0;
    bool m_isScrollToBottom = true;
    bool m_isPlayingAudio = false;
    bool m_isSendingTransferCMD = false;
    std::optional<int> m_longPressRow;
    MessageModelPtr m_longPressModel;
    std::optional<QJsonObject> m_commodityInfo;

    QPointer<platform::TableView> m_tableView;
    QPointer<chat::DXMessageToolBar> m_chatToolBar;
    QMenu *m_menu = nullptr;
    QAction *m_copyMenuItem = nullptr;
    QAction *m_deleteMenuItem = nullptr;
    QPointer<chat::DXRecordView> m_recordView;
    QPointer<QLabel> m_warmingLabel;
};
