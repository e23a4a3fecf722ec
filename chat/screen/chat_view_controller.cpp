#include "chat/screen/chat_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/core/em_im_helper.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/chat_send_helper.h"
#include "chat/model/emoji.h"
#include "chat/rows/em_chat_base_bubble_view.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/rows/ns_date_category.h"
#include "chat/rows/router.h"
#include "chat/screen/chat_media_screens.h"
#include "chat/side/location_view_controller.h"
#include "chat/side/message_read_manager.h"
#include "chat/side/satisfaction_view_controller.h"
#include "chat/side/view_controller_hud.h"
#include "chat/voice/device_manager.h"
#include "chat/voice/record_view.h"
#include "platform/core/log.h"
#include "platform/core/scheduler.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/services/pasteboard.h"
#include "platform/services/url_opener.h"
#include "platform/ui/image_view.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/long_press_gesture.h"
#include "platform/ui/tap_gesture.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>

#include <limits>

using namespace Qt::StringLiterals;
namespace Keys = ChatMessageExtKeys;

namespace {

constexpr char kRemoveAllMessagesNotification[] = "RemoveAllMessages";
constexpr char kEnterBackgroundNotification[] = "applicationDidEnterBackground";
constexpr char kTransferAction[] = "TransferToKf";
const QColor kBackground(235, 235, 235);
// What the camera entry says when the system lists no camera.
constexpr char kNoCameraHint[] = "没有可用的相机";

// The screen's view: where the rows' events end their climb (handed to the
// screen); it lays the table and the bar out when its size changes.
class ChatView final : public chat::RouterView
{
public:
    ChatView(Handler handler, std::function<void()> layout)
        : chat::RouterView(std::move(handler)), m_layout(std::move(layout))
    {
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        chat::RouterView::resizeEvent(event);
        m_layout();
    }

private:
    std::function<void()> m_layout;
};

platform::ImMessageBody *firstBody(const MessageModelPtr &model)
{
    return model && model->message ? model->message->firstBody() : nullptr;
}

} // namespace

ChatViewController::ChatViewController(const QString &chatter, qint64 type)
    : m_client(&platform::ImClient::shared()), m_chatter(chatter), m_saleType(type)
{
    m_conversation = m_client->conversationForChatter(chatter);
    m_conversation.markAllMessagesAsRead();
}

ChatViewController *ChatViewController::initWithChatter_type(const QString &chatter, qint64 type)
{
    return new ChatViewController(chatter, type);
}

ChatViewController::~ChatViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_chatToolBar) {
        m_chatToolBar->setDelegate(nullptr);
        if (chat::DXChatBarMoreView *more = m_chatToolBar->moreView())
            more->setDelegate(nullptr);
    }
    chat::EMCDDeviceManager &devices = chat::EMCDDeviceManager::sharedInstance();
    devices.stopPlaying();
    devices.setDelegate(nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_client)
        m_client->removeDelegate(this);
    delete m_menu;
}

// --- load -----------------------------------------------------------------------

QWidget *ChatViewController::loadView()
{
    auto *view = new ChatView(
        [this](const QString &eventName, const QVariantMap &userInfo) { routerEventWithName_userInfo(eventName, userInfo); },
        [this] { layoutViews(); });
    return view;
}

void ChatViewController::viewDidLoad()
{
    registerBecomeActive();
    kit::setBackgroundColor(view(), kBackground);
    setExtendsUnderTopBar(false);

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(chat::kVoiceMessageSendSuccess),
                       [this](const platform::Notification &n) { reloadDataForVoiceRefresh(n); });
    chat::EMCDDeviceManager::sharedInstance().setDelegate(this);
    if (m_client) {
        m_client->removeDelegate(this);
        m_client->addDelegate(this);
    }
    center.addObserver(this, QString::fromLatin1(kRemoveAllMessagesNotification),
                       [this](const platform::Notification &) { removeAllMessages(); });
    center.addObserver(this, QString::fromLatin1(kEnterBackgroundNotification),
                       [this](const platform::Notification &) { applicationDidEnterBackground(); });

    m_isScrollToBottom = true;
    navigationItem()->setLeftBarButtonItem(
        kit::BarButtonItem::withTitle(u"返回"_s, [this] { back(); }, kit::BarButtonItem::Style::Done));
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withImage(u"delete"_s, [this] { creatDeleteAlertView(); }));

    tableView();
    if (chat::DXChatBarMoreView *more = chatToolBar()->moreView())
        more->setDelegate(this);
    // A tap anywhere ends editing in the bar; the tap still reaches its target.
    new platform::TapGestureRecognizer(view(), [this](platform::TapGestureRecognizer *) { keyBoardHidden(); });
    layoutViews();
    loadMoreMessages();
    if (m_commodityInfo)
        sendCommodityMessageWithInfo(*m_commodityInfo);
}

platform::TableView *ChatViewController::tableView()
{
    if (m_tableView)
        return m_tableView;
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(kBackground);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    auto *press = new platform::LongPressGestureRecognizer(m_tableView->viewport(),
                                                           [this](platform::LongPressGestureRecognizer *recognizer) {
        if (recognizer->state() == platform::LongPressGestureRecognizer::State::Began)
            handleLongPress(recognizer->locationInView());
    });
    press->setMinimumPressDuration(0.5);
    // The pull loads one more page and ends at once.
    platform::RefreshHeader *pull = m_tableView->addRefreshHeader([this] {
        loadMoreMessages();
        if (m_tableView && m_tableView->refreshHeader())
            m_tableView->refreshHeader()->endRefreshing();
    });
    for (auto state : {platform::RefreshHeader::State::Idle, platform::RefreshHeader::State::Pulling,
                       platform::RefreshHeader::State::Refreshing})
        pull->setTitle_forState(QString(), state);
    m_tableView->show();
    return m_tableView;
}

chat::DXMessageToolBar *ChatViewController::chatToolBar()
{
    if (m_chatToolBar)
        return m_chatToolBar;
    const double height = chat::DXMessageToolBar::defaultHeight();
    m_chatToolBar = new chat::DXMessageToolBar(
        QRectF(0, view()->height() - height, view()->width(), height), view());
    m_chatToolBar->setDelegate(this);
    m_chatToolBar->show();
    return m_chatToolBar;
}

void ChatViewController::layoutViews()
{
    if (!isViewLoaded() || !m_tableView || !m_chatToolBar)
        return;
    // The bar keeps to the bottom with its own height (a panel makes it
    // taller); the table takes the rest.
    const QSize size = view()->size();
    const double barHeight = m_chatToolBar->frame().height();
    m_chatToolBar->setFrame(QRectF(0, size.height() - barHeight, size.width(), barHeight));
    m_tableView->setGeometry(0, 0, size.width(), size.height() - int(barHeight));
}

void ChatViewController::registerBecomeActive()
{
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kit::kDidBecomeActiveNotification),
        [this](const platform::Notification &) { didBecomeActive(); });
}

void ChatViewController::didBecomeActive()
{
    reloadData();
}

void ChatViewController::viewWillAppear(bool)
{
    if (m_isScrollToBottom)
        scrollViewToBottom(true);
    else
        m_isScrollToBottom = true;
}

void ChatViewController::viewWillDisappear(bool)
{
    m_conversation.markAllMessagesAsRead();
    (void)chat::EMCDDeviceManager::sharedInstance().disableProximitySensor();
}

// --- rows -----------------------------------------------------------------------

void ChatViewController::loadMoreMessages()
{
    // The bound is the later of now and the latest message, so that messages
    // stamped ahead of a slow clock stay in every page.
    qint64 bound = platform::Scheduler::instance().nowMs();
    if (const platform::ImMessagePtr latest = m_conversation.latestMessage())
        bound = std::max(bound, latest->timestamp);
    // The largest bound reads up to the latest message already.
    if (bound < std::numeric_limits<qint64>::max())
        ++bound;
    const QList<platform::ImMessagePtr> page =
        m_conversation.loadNumbersOfMessages_before(int(m_messages.size()) + kPageSize, bound);
    if (page.isEmpty())
        return;
    m_messages = page;
    const int old = int(m_dataSource.size());
    m_dataSource = formatMessages(page);
    const int count = int(m_dataSource.size());
    for (int row = old; row < count; ++row) {
        if (!m_dataSource.at(row).isTime())
            downloadMessageAttachments(m_dataSource.at(row).model);
    }
    QPointer<ChatViewController> self(this);
    platform::Scheduler::instance().runOnMain([self, top = std::max(count - old - 1, 0)] {
        if (!self || !self->m_tableView)
            return;
        self->reloadTable();
        self->m_tableView->scrollToRowAtIndexPath({0, std::min(top, int(self->m_dataSource.size()) - 1)});
    });
}

QList<ChatRow> ChatViewController::formatMessages(const QList<platform::ImMessagePtr> &messages)
{
    QList<ChatRow> rows;
    for (const platform::ImMessagePtr &message : messages) {
        if (!message)
            continue;
        const QDateTime date = chat::NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(message->timestamp));
        const qint64 time = date.toMSecsSinceEpoch();
        // Apart in doubles: two time stamps far apart (any qint64 may come)
        // have no qint64 difference.
        const double seconds = (double(time) - double(m_chatTagDate)) / 1000.0;
        if (date.isValid() && (seconds > 60 || seconds < -60)) {
            rows.append(ChatRow::timeRow(chat::NSDateCategory::formattedTime(date)));
            m_chatTagDate = time;
        }
        rows.append(ChatRow::messageRow(MessageModelManager::modelWithMessage(message, m_client)));
    }
    return rows;
}

QList<ChatRow> ChatViewController::formatMessage(const platform::ImMessagePtr &message)
{
    return formatMessages({message});
}

void ChatViewController::addMessage(const platform::ImMessagePtr &message)
{
    if (!message)
        return;
    m_messages.append(message);
    const QList<ChatRow> rows = formatMessage(message);
    for (const ChatRow &row : rows) {
        if (!row.isTime())
            downloadMessageAttachments(row.model);
    }
    QPointer<ChatViewController> self(this);
    platform::Scheduler::instance().runOnMain([self, rows] {
        if (!self)
            return;
        self->m_dataSource += rows;
        self->reloadTable();
        self->scrollViewToBottom(true);
    });
}

void ChatViewController::reloadData()
{
    m_dataSource = formatMessages(m_messages);
    reloadTable();
}

void ChatViewController::reloadTable()
{
    if (m_tableView)
        m_tableView->reloadData();
}

int ChatViewController::rowOfMessage(const QString &messageId) const
{
    for (int row = 0; row < m_dataSource.size(); ++row) {
        const ChatRow &entry = m_dataSource.at(row);
        if (!entry.isTime() && entry.model->messageId() == messageId)
            return row;
    }
    return -1;
}

int ChatViewController::rowOfModel(const MessageModelPtr &model) const
{
    for (int row = 0; row < m_dataSource.size(); ++row) {
        if (m_dataSource.at(row).model == model)
            return row;
    }
    return -1;
}

void ChatViewController::reloadTableViewDataWithMessage(const platform::ImMessagePtr &message)
{
    if (!message || message->conversationChatter != m_conversation.chatter())
        return;
    if (rowOfMessage(message->messageId) < 0)
        return;
    MessageModelPtr model = MessageModelManager::modelWithMessage(message, m_client);
    QPointer<ChatViewController> self(this);
    platform::Scheduler::instance().runOnMain([self, model, id = message->messageId] {
        if (!self)
            return;
        // The row is looked up again: a rebuild may have moved it.
        const int row = self->rowOfMessage(id);
        if (row < 0)
            return;
        self->m_dataSource[row] = ChatRow::messageRow(model);
        self->reloadTable();
    });
}

void ChatViewController::downloadMessageAttachments(const MessageModelPtr &model)
{
    const platform::ImMessageBody *body = firstBody(model);
    if (!body || !m_client)
        return;
    const platform::ImMessagePtr message = model->message;
    if (body->type == platform::kImBodyImage || body->type == platform::kImBodyVideo) {
        fetchMissingThumbnail(*body, message);
    } else if (body->type == platform::kImBodyVoice && body->downloadState != platform::kImDownloaded) {
        m_client->asyncFetchMessage(message);
    }
}

void ChatViewController::scrollViewToBottom(bool)
{
    if (!m_tableView)
        return;
    const int height = m_tableView->viewport()->height();
    if (m_tableView->contentHeight() > height)
        m_tableView->setContentOffset(m_tableView->contentHeight() - height);
}

void ChatViewController::keyBoardHidden()
{
    if (m_chatToolBar)
        m_chatToolBar->endEditing(true);
}

void ChatViewController::didChangeFrameToHeight(double toHeight)
{
    if (!m_tableView)
        return;
    QRect frame = m_tableView->geometry();
    frame.setHeight(view()->height() - int(toHeight));
    m_tableView->setGeometry(frame);
    scrollViewToBottom(true);
}

void ChatViewController::inputTextViewWillBeginEditing(chat::MessageTextView *)
{
    if (m_menu) {
        m_menu->clear();
        m_menu->hide();
    }
}

// --- table ----------------------------------------------------------------------

int ChatViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_dataSource.size());
}

platform::TableViewCell *ChatViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    const ChatRow &row = m_dataSource.at(indexPath.row);
    if (row.isTime()) {
        const QString identifier = u"MessageCellTime"_s;
        platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = new chat::EMChatTimeCell(platform::TableViewCell::Style::Default, identifier);
            cell->setBackgroundColor(Qt::transparent);
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        }
        cell->textLabel()->setText(row.time);
        return cell;
    }
    const QString identifier = chat::EMChatViewCell::cellIdentifierForMessageModel(*row.model);
    auto *cell = qobject_cast<chat::EMChatViewCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new chat::EMChatViewCell(row.model, identifier);
        cell->setBackgroundColor(Qt::transparent);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->headImageView->setImage(
            kit::imageNamed(row.model->isSender ? u"usrPhoto"_s : u"kefu"_s).toImage());
    }
    cell->setMessageModel(row.model);
    return cell;
}

double ChatViewController::tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    const ChatRow &row = m_dataSource.at(indexPath.row);
    if (row.isTime())
        return kTimeRowHeight;
    return chat::EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(tableView, indexPath, *row.model);
}

// --- long-press menu ------------------------------------------------------------

void ChatViewController::handleLongPress(const QPoint &point)
{
    if (m_dataSource.isEmpty() || !m_tableView)
        return;
    const QPoint inContent(point.x(), point.y() + m_tableView->contentOffset());
    for (int row = 0; row < m_dataSource.size(); ++row) {
        if (!m_tableView->rectForRowAtIndexPath({0, row}).contains(inContent))
            continue;
        const ChatRow &entry = m_dataSource.at(row);
        if (entry.isTime())
            return;
        auto *cell = qobject_cast<chat::EMChatViewCell *>(m_tableView->cellForRowAtIndexPath({0, row}));
        if (cell)
            cell->setFocus();
        m_longPressRow = row;
        m_longPressModel = entry.model;
        showMenuViewController_andIndexPath_messageType(cell ? static_cast<QWidget *>(cell->bubbleView) : nullptr,
                                                        row, entry.model->type);
        return;
    }
}

void ChatViewController::showMenuViewController_andIndexPath_messageType(QWidget *showInView, int, qint64 messageType)
{
    if (!m_menu) {
        m_menu = new QMenu;
        // Owned by the screen: clearing the menu deletes the actions it owns.
        m_copyMenuItem = new QAction(chat::localizedString("copy"), this);
        m_deleteMenuItem = new QAction(chat::localizedString("delete"), this);
        connect(m_copyMenuItem, &QAction::triggered, this, [this] { copyMenuAction(); });
        connect(m_deleteMenuItem, &QAction::triggered, this, [this] { deleteMenuAction(); });
    }
    m_menu->clear();
    if (messageType == platform::kImBodyText)
        m_menu->addAction(m_copyMenuItem);
    m_menu->addAction(m_deleteMenuItem);
    if (showInView && showInView->isVisible())
        m_menu->popup(showInView->mapToGlobal(showInView->rect().center()));
}

void ChatViewController::copyMenuAction()
{
    const int row = m_longPressModel ? rowOfModel(m_longPressModel) : -1;
    if (row >= 0)
        platform::Pasteboard::generalPasteboard().setString(m_dataSource.at(row).model->content);
    m_longPressRow.reset();
    m_longPressModel.reset();
}

void ChatViewController::deleteMenuAction()
{
    // The pressed message is found again by its model: a rebuild while the
    // menu was open may have moved it.
    const int row = m_longPressModel ? rowOfModel(m_longPressModel) : -1;
    if (row >= 0) {
        const platform::ImMessagePtr message = m_dataSource.at(row).model->message;
        m_conversation.removeMessage(message);
        m_messages.removeAll(message);
        int first = row;
        const bool timeAbove = row > 0 && m_dataSource.at(row - 1).isTime();
        const bool timeOrEndBelow = row + 1 >= m_dataSource.size() || m_dataSource.at(row + 1).isTime();
        if (timeAbove && timeOrEndBelow)
            first = row - 1;
        m_dataSource.remove(first, row - first + 1);
        reloadTable();
    }
    m_longPressRow.reset();
    m_longPressModel.reset();
}

// --- clearing and leaving -------------------------------------------------------

void ChatViewController::creatDeleteAlertView()
{
    kit::AlertView(u"提示"_s, u"是否清空消息记录"_s, this, u"取消"_s, {u"确定"_s}).show();
}

void ChatViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    if (buttonIndex != alertView.cancelButtonIndex())
        removeAllMessages();
}

void ChatViewController::removeAllMessages()
{
    if (m_dataSource.isEmpty()) {
        showHint(chat::localizedString("message.noMessage"));
        return;
    }
    showHudInView(u"正在删除..."_s);
    m_conversation.removeAllMessages();
    m_dataSource.clear();
    m_messages.clear();
    reloadTable();
    hideHud();
}

void ChatViewController::back()
{
    if (m_client && !m_conversation.latestMessage())
        m_client->removeConversationByChatter_deleteMessages_append2Chat(m_conversation.chatter(), false, true);
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- sending --------------------------------------------------------------------

std::optional<QJsonObject> ChatViewController::getWeiChat() const
{
    return ::getWeiChat(m_saleType, EMIMHelper::defaultHelper()->nickname());
}

void ChatViewController::sendTextMessage(const QString &text)
{
    addMessage(ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
        text, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendImageMessage(const QImage &image)
{
    addMessage(ChatSendHelper::sendImageMessageWithImage_toUsername_isChatGroup_requireEncryption_ext(
        image, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendVideoMessage(const platform::ImMessageBody &video)
{
    addMessage(ChatSendHelper::sendVideo_toUsername_isChatGroup_requireEncryption_ext(
        video, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendAudioMessage(const platform::ImMessageBody &voice)
{
    addMessage(ChatSendHelper::sendVoice_toUsername_isChatGroup_requireEncryption_ext(
        voice, m_conversation.chatter(), m_isChatGroup, false, getWeiChat(), m_client));
}

void ChatViewController::sendLocationLatitude_longitude_andAddress(double latitude, double longitude,
                                                                   const QString &address)
{
    addMessage(ChatSendHelper::sendLocationLatitude_longitude_address_toUsername_isChatGroup_requireEncryption_ext(
        latitude, longitude, address, m_conversation.chatter(), m_isChatGroup, false, std::nullopt, m_client));
}

void ChatViewController::sendCommodityMessageWithInfo(const QJsonObject &info)
{
    // An order card when the info names an order, else a browsing track.
    const bool order = info.contains(QLatin1StringView(Keys::kOrderTitle));
    QJsonObject card;
    for (const char *key : {Keys::kTitle, Keys::kOrderTitle, Keys::kDesc, Keys::kPrice}) {
        if (info.contains(QLatin1StringView(key)) && (order || qstrcmp(key, Keys::kOrderTitle) != 0))
            card.insert(QLatin1StringView(key), info.value(QLatin1StringView(key)));
    }
    QJsonObject ext = getWeiChat().value_or(QJsonObject());
    ext.insert(QLatin1StringView(Keys::kMsgtype),
               QJsonObject{{QLatin1StringView(order ? Keys::kOrder : Keys::kTrack), card}});
    ext.insert(QLatin1StringView(Keys::kImageName), info.value(QLatin1StringView(Keys::kImageName)).toString());
    addMessage(ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
        u"客服图文混排消息"_s, m_conversation.chatter(), m_isChatGroup, false, ext, m_client));
}

void ChatViewController::didSendText(const QString &text)
{
    if (!text.isEmpty())
        sendTextMessage(text);
}

// --- the more panel -------------------------------------------------------------

void ChatViewController::moreViewPhotoAction(chat::DXChatBarMoreView *)
{
    keyBoardHidden();
    pickImage(int(chat::ImagePickerController::SourceType::PhotoLibrary));
}

void ChatViewController::moreViewTakePicAction(chat::DXChatBarMoreView *)
{
    keyBoardHidden();
    if (!chat::ImagePickerController::instance().isSourceTypeAvailable(
            chat::ImagePickerController::SourceType::Camera)) {
        showHint(QString::fromUtf8(kNoCameraHint));
        return;
    }
    pickImage(int(chat::ImagePickerController::SourceType::Camera));
}

void ChatViewController::moreViewLocationAction(chat::DXChatBarMoreView *)
{
    keyBoardHidden();
    auto *location = new chat::LocationViewController;
    location->setDelegate(this, this);
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(location, true);
    else
        delete location;
}

void ChatViewController::pickImage(int source)
{
    QPointer<ChatViewController> self(this);
    chat::ImagePickerController::instance().present(
        this, chat::ImagePickerController::SourceType(source),
        [self](const QString &path, const QImage &image) {
            if (!self)
                return;
            const QImage picture = image.isNull() ? readPictureFile(path) : image;
            if (picture.isNull())
                self->showHint(chat::localizedString("message.imageFail"));
            else
                self->sendImageMessage(picture);
        },
        [] {});
}

// --- taps in the rows -----------------------------------------------------------

void ChatViewController::routerEventWithName_userInfo(const QString &eventName, const QVariantMap &userInfo)
{
    const auto is = [&eventName](const char *name) { return eventName == QLatin1StringView(name); };
    const MessageModelPtr model = chat::routerMessage(userInfo);
    if (is(chat::kRouterEventTextURLTapEventName)) {
        chatTextCellUrlPressed(userInfo.value(QLatin1StringView(chat::kURLKey)).toUrl());
    } else if (is(chat::kRouterEventAudioBubbleTapEventName)) {
        chatAudioCellBubblePressed(model);
    } else if (is(chat::kRouterEventImageBubbleTapEventName)) {
        chatImageCellBubblePressed(model);
    } else if (is(chat::kRouterEventLocationBubbleTapEventName)) {
        chatLocationCellBubblePressed(model);
    } else if (is(chat::kResendButtonTapEventName)) {
        if (auto *cell = qobject_cast<chat::EMChatViewBaseCell *>(chat::routerCell(userInfo)))
            resendMessage(cell->messageModel());
    } else if (is(chat::kRouterEventChatCellVideoTapEventName)) {
        chatVideoCellPressed(model);
    } else if (is(chat::kRouterEventMenuTapEventName)) {
        sendTextMessage(userInfo.value(QLatin1StringView(chat::kTextKey)).toString());
    } else if (is(chat::kRouterEventSatisfactionBubbleTapEventName)) {
        satisfactionTapped(model);
    } else if (is(chat::kRouterEventTransferBubbleTapEventName)) {
        transferTapped(model);
    }
}

void ChatViewController::chatTextCellUrlPressed(const QUrl &url)
{
    // Only web links leave the application.
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http"_s || scheme == u"https"_s))
        platform::UrlOpener::instance().openURL(url);
}

void ChatViewController::chatAudioCellBubblePressed(const MessageModelPtr &model)
{
    const platform::ImMessageBody *body = firstBody(model);
    if (!body || !m_client)
        return;
    if (body->downloadState == platform::kImDownloadFailed) {
        showHint(chat::localizedString("message.downloadingAudio"));
        m_client->asyncFetchMessage(model->message);
        return;
    }
    if (body->downloadState == platform::kImDownloading) {
        showHint(chat::localizedString("message.downloadingAudio"));
        return;
    }
    if (body->type != platform::kImBodyVoice)
        return;
    QPointer<ChatViewController> self(this);
    chat::MessageReadManager *reader = chat::MessageReadManager::defaultManager();
    const bool play = reader->prepareMessageAudioModel_updateViewCompletion(
        model,
        [self](const MessageModelPtr &previous, const MessageModelPtr &current) {
            if (self && (previous || current))
                self->reloadTable();
        },
        m_client);
    if (!play) {
        m_isPlayingAudio = false;
        return;
    }
    m_isPlayingAudio = true;
    chat::EMCDDeviceManager &devices = chat::EMCDDeviceManager::sharedInstance();
    (void)devices.enableProximitySensor();
    devices.asyncPlayingWithPath_completion(body->localPath, [self](const chat::VoiceResult &) {
        chat::MessageReadManager::defaultManager()->stopMessageAudioModel();
        platform::Scheduler::instance().runOnMain([self] {
            if (!self)
                return;
            self->reloadTable();
            self->m_isPlayingAudio = false;
            (void)chat::EMCDDeviceManager::sharedInstance().disableProximitySensor();
        });
    });
}

void ChatViewController::chatImageCellBubblePressed(const MessageModelPtr &model)
{
    const platform::ImMessageBody *body = firstBody(model);
    if (!body || !m_client)
        return;
    const platform::ImMessagePtr message = model->message;
    QPointer<ChatViewController> self(this);
    if (body->type == platform::kImBodyImage && body->thumbnailDownloadState == platform::kImDownloaded) {
        showHudInView(chat::localizedString("message.downloadingImage"));
        m_client->asyncFetchMessage(message, [self, model](const platform::ImMessagePtr &fetched,
                                                          const platform::ImResult &error) {
            if (!self)
                return;
            self->hideHud();
            QString path;
            if (!error) {
                const platform::ImMessageBody *fetchedBody = fetched ? fetched->firstBody() : nullptr;
                path = fetched ? (fetchedBody ? fetchedBody->localPath : QString()) : model->localPath;
            }
            if (path.isEmpty()) {
                self->showHint(chat::localizedString("message.imageFail"));
                return;
            }
            self->m_isScrollToBottom = false;
            chat::MessageReadManager *reader = chat::MessageReadManager::defaultManager();
            reader->showBrowserWithImages({QVariant::fromValue(QUrl::fromLocalFile(path))});
            self->presentViewController_animated_completion(reader->photoNavigationController(), true);
        });
        return;
    }
    if (body->type == platform::kImBodyImage || body->type == platform::kImBodyVideo)
        fetchMissingThumbnail(*body, message);
}

void ChatViewController::fetchMissingThumbnail(const platform::ImMessageBody &body,
                                               const platform::ImMessagePtr &message)
{
    if (body.thumbnailDownloadState == platform::kImDownloaded)
        return;
    QPointer<ChatViewController> self(this);
    m_client->asyncFetchMessageThumbnail(message, [self, message](const platform::ImMessagePtr &,
                                                                  const platform::ImResult &error) {
        if (!self)
            return;
        if (error)
            self->showHint(chat::localizedString("message.thumImageFail"));
        else
            self->reloadTableViewDataWithMessage(message);
    });
}

void ChatViewController::chatVideoCellPressed(const MessageModelPtr &model)
{
    if (!model || !model->message || !m_client)
        return;
    showHudInView(chat::localizedString("message.downloadingVideo"));
    QPointer<ChatViewController> self(this);
    m_client->asyncFetchMessage(model->message, [self, model](const platform::ImMessagePtr &fetched,
                                                              const platform::ImResult &error) {
        if (!self)
            return;
        self->hideHud();
        if (error) {
            self->showHint(chat::localizedString("message.videoFail"));
            return;
        }
        const platform::ImMessageBody *body = fetched ? fetched->firstBody() : nullptr;
        const QString path = fetched ? (body ? body->localPath : QString()) : model->localPath;
        if (!path.isEmpty())
            self->playVideoWithVideoPath(path);
    });
}

void ChatViewController::playVideoWithVideoPath(const QString &videoPath)
{
    m_isScrollToBottom = false;
    presentViewController_animated_completion(new chat::MoviePlayerViewController(videoPath), true);
}

void ChatViewController::chatLocationCellBubblePressed(const MessageModelPtr &model)
{
    if (!model)
        return;
    // A coordinate that is no place on the earth opens no map.
    const chat::LocationCoordinate place{model->latitude, model->longitude};
    if (!place.isValid()) {
        showHint(chat::localizedString("location.fail"));
        return;
    }
    m_isScrollToBottom = false;
    auto *location = chat::LocationViewController::initWithLocation(place);
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(location, true);
    else
        delete location;
}

void ChatViewController::resendMessage(const MessageModelPtr &model)
{
    if (!model || !model->message || !m_client)
        return;
    reloadTable();
    // A message that failed in an earlier run goes out again with the
    // visitor description in its order, as a first send would.
    m_client->setKeyOrder(extKeyOrder());
    m_client->asyncResendMessage(model->message);
}

// --- the agents' commands -------------------------------------------------------

void ChatViewController::transferTapped(const MessageModelPtr &model)
{
    VLK_DLOG(u"--- 转人工 ---"_s);
    if (m_isSendingTransferCMD || !model || !model->message)
        return;
    const std::optional<QJsonObject> args = Keys::ctrlArgs(model->message->ext);
    if (!args)
        return;
    QJsonObject sent = *args;
    sent.remove(QLatin1StringView(Keys::kLabel));
    sendTransferCmdMessage_messageModel(
        QJsonObject{{QLatin1StringView(Keys::kWeichat), QJsonObject{{QLatin1StringView(Keys::kCtrlArgs), sent}}}},
        model);
}

void ChatViewController::sendTransferCmdMessage_messageModel(const QJsonObject &ext, const MessageModelPtr &model)
{
    if (!m_client || !model || !model->message)
        return;
    m_isSendingTransferCMD = true;
    auto command = std::make_shared<platform::ImMessage>();
    command->to = m_conversation.chatter();
    command->conversationChatter = m_conversation.chatter();
    platform::ImMessageBody body;
    body.type = platform::kImBodyCommand;
    body.action = QString::fromLatin1(kTransferAction);
    command->bodies = {body};
    command->ext = ext;
    // The hint's "hasTransfer" is written on the main thread when the command
    // is acknowledged, also when the screen has gone by then: the client
    // finds the hint again by its id. Only the reload needs the screen.
    QPointer<ChatViewController> self(this);
    QPointer<platform::ImClient> client(m_client);
    const QString hintId = model->message->messageId;
    m_client->asyncSendMessage(command, [self, client, hintId](const platform::ImMessagePtr &,
                                                               const platform::ImResult &error) {
        if (self)
            self->m_isSendingTransferCMD = false;
        if (error) {
            if (self)
                self->showHint(chat::localizedString("transferToKf.fail"));
            return;
        }
        if (!client)
            return;
        const platform::ImMessagePtr hint = client->messageWithId(hintId);
        if (hint && updateTransferMessageExt(*client, hint) && self)
            self->reloadTable();
    });
}

bool ChatViewController::updateTransferMessageExt(platform::ImClient &client, const platform::ImMessagePtr &message)
{
    if (!message)
        return false;
    QJsonObject ext = message->ext.value_or(QJsonObject());
    ext.insert(QLatin1StringView(Keys::kHasTransfer), true);
    message->ext = ext;
    return client.updateMessageExtToDB(message);
}

void ChatViewController::satisfactionTapped(const MessageModelPtr &model)
{
    if (!model)
        return;
    auto *rating = new chat::SatisfactionViewController;
    rating->messageModel = model;
    rating->setDelegate(this, this);
    if (kit::NavigationController *navigation = navigationController())
        navigation->pushViewController_animated(rating, true);
    else
        delete rating;
}

void ChatViewController::commitSatisfactionWithExt_messageModel(const QJsonObject &ext, const MessageModelPtr &)
{
    if (!m_client)
        return;
    // The reply never shows as a row: it leaves the store once sent.
    QPointer<ChatViewController> self(this);
    chat::sendSatisfactionReply(
        ext, m_conversation.chatter(),
        [self](bool delivered) {
            if (delivered && self)
                self->reloadTable();
        },
        m_client);
}

// --- voice-recording events -----------------------------------------------------

void ChatViewController::reloadDataForVoiceRefresh(const platform::Notification &notification)
{
    const QString type = notification.userInfo.value(QString::fromLatin1(chat::kVoiceRecordEventTypeKey)).toString();
    const QSize screen = kit::Application::shared().screenSize();
    const auto dropRecordView = [this] {
        if (m_recordView) {
            m_recordView->hide();
            m_recordView->deleteLater();
        }
        m_recordView = nullptr;
    };
    if (type == QString::fromUtf8(chat::kVoiceRecordEventStart)) {
        dropRecordView();
        m_recordView = new chat::DXRecordView(view());
        m_recordView->setGeometry((screen.width() - 150) / 2, (screen.height() - 170) / 2, 150, 170);
        m_recordView->show();
        m_recordView->raise();
        m_recordView->recordButtonTouchDown();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventSent)) {
        if (m_recordView)
            m_recordView->recordButtonTouchUpInside();
        dropRecordView();
        addMessage(notification.object.value<platform::ImMessagePtr>());
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventDragOutside)) {
        if (m_recordView)
            m_recordView->recordButtonDragOutside();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventCancel)) {
        if (m_recordView)
            m_recordView->recordButtonTouchUpOutside();
        dropRecordView();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventDragInside)) {
        if (m_recordView)
            m_recordView->recordButtonDragInside();
    } else if (type == QString::fromUtf8(chat::kVoiceRecordEventTooShort)) {
        dropRecordView();
        if (m_warmingLabel)
            return;
        auto *label = new QLabel(u"录音时间太短"_s, view());
        label->setObjectName(u"warmingLabel"_s);
        label->setGeometry((screen.width() - 150) / 2, screen.height() - 200, 150, 40);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(u"QLabel { color: white; background: rgb(20, 20, 20); border-radius: 20px; }"_s);
        label->show();
        label->raise();
        m_warmingLabel = label;
        platform::Scheduler::instance().after(2000, this, [this] { removeWarmingLabel(); });
    }
}

void ChatViewController::removeWarmingLabel()
{
    if (m_warmingLabel)
        m_warmingLabel->deleteLater();
    m_warmingLabel = nullptr;
}

// --- the client's callbacks -----------------------------------------------------

void ChatViewController::didReceiveMessage(const platform::ImMessagePtr &message)
{
    if (message && message->conversationChatter == m_conversation.chatter())
        addMessage(message);
}

void ChatViewController::didReceiveCmdMessage(const platform::ImMessagePtr &message)
{
    if (message && message->conversationChatter == m_conversation.chatter())
        showHint(chat::localizedString("receiveCmd"));
}

void ChatViewController::didSendMessage(const platform::ImMessagePtr &message, const platform::ImResult &)
{
    if (!message)
        return;
    const int row = rowOfMessage(message->messageId);
    if (row >= 0 && m_dataSource.at(row).model->message)
        m_dataSource.at(row).model->message->deliveryState = message->deliveryState;
    reloadTable();
}

void ChatViewController::didMessageAttachmentsStatusChanged(const platform::ImMessagePtr &message,
                                                            const platform::ImResult &error)
{
    const platform::ImMessageBody *body = message ? message->firstBody() : nullptr;
    if (error || !body)
        return;
    const bool picture = (body->type == platform::kImBodyImage || body->type == platform::kImBodyVideo)
                         && body->thumbnailDownloadState == platform::kImDownloaded;
    const bool voice = body->type == platform::kImBodyVoice && body->downloadState == platform::kImDownloaded;
    if (picture || voice)
        reloadTableViewDataWithMessage(message);
}

void ChatViewController::didFetchingMessageAttachments(const platform::ImMessagePtr &, double progress)
{
    VLK_DLOG(u"didFetchingMessageAttachment: %1"_s.arg(progress, 0, 'f', 6));
}

void ChatViewController::didFinishedReceiveOfflineMessages()
{
    loadMoreMessages();
}

// --- hints ----------------------------------------------------------------------

void ChatViewController::showHint(const QString &hint)
{
    chat::showHint(this, hint);
}

void ChatViewController::showHudInView(const QString &hint)
{
    chat::showHudInView_hint(this, view(), hint);
}

void ChatViewController::hideHud()
{
    chat::hideHud(this);
}
