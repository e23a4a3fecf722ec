// ChatViewController, the screen itself: making and loading its view, the
// table and the input bar and their layout, appearing and disappearing, the
// bar's height and editing, clearing the conversation and leaving, and the
// hints. Its other jobs are in the chat_view_*.cpp files beside this one:
// the rows, sending, the attachments, the taps and the long-press menu, the
// agents' commands and the recording overlay.
#include "chat/screen/chat_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/rows/router.h"
#include "chat/side/view_controller_hud.h"
#include "chat/voice/device_manager.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/ui/long_press_gesture.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/tap_gesture.h"

#include <QMenu>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace {

// Notification names observed in viewDidLoad: one clears the conversation, the other reaches
// applicationDidEnterBackground().
constexpr char kRemoveAllMessagesNotification[] = "RemoveAllMessages";
constexpr char kEnterBackgroundNotification[] = "applicationDidEnterBackground";

// The screen's view: where the rows' events end their climb (handed to the
// screen); it lays the table and the bar out when its size changes.
class ChatView final : public chat::RouterView
{
public:
    // The handler receives every router event the rows send upward; `layout` runs after each
    // resize.
    ChatView(Handler handler, std::function<void()> layout)
        : chat::RouterView(std::move(handler)), m_layout(std::move(layout))
    {
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base handles the resize first, then the table and bar are laid out against the new
        // size.
        chat::RouterView::resizeEvent(event);
        m_layout();
    }

private:
    std::function<void()> m_layout;
};

} // namespace

ChatViewController::ChatViewController(const QString &chatter, qint64 type)
    : m_client(&platform::ImClient::shared()), m_chatter(chatter), m_saleType(type)
{
    // Rating replies that an earlier run left in the store never show.
    chat::removeStoredSatisfactionReplies(*m_client, chatter);
    // The conversation is fetched once per screen. All its messages are marked read on opening,
    // and again when the screen disappears.
    m_conversation = m_client->conversationForChatter(chatter);
    m_conversation.markAllMessagesAsRead();
}

ChatViewController *ChatViewController::initWithChatter_type(const QString &chatter, qint64 type)
{
    return new ChatViewController(chatter, type);
}

ChatViewController *ChatViewController::initWithChatter_isGroup(const QString &chatter, bool isGroup)
{
    // Group chats are made with sale type 0.
    auto *screen = new ChatViewController(chatter, 0);
    screen->m_isChatGroup = isGroup;
    return screen;
}

ChatViewController::~ChatViewController()
{
    // The table's, bar's and more view's links to this screen are cleared so that none of them
    // keeps pointing at the destroyed screen.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_chatToolBar) {
        m_chatToolBar->setDelegate(nullptr);
        if (chat::DXChatBarMoreView *more = m_chatToolBar->moreView())
            more->setDelegate(nullptr);
    }
    // Any voice that is playing stops, and the device manager, the notification centre and the
    // client all drop this screen as delegate or observer.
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
    // Router events from the rows reach routerEventWithName_userInfo(), and every resize runs
    // layoutViews().
    auto *view = new ChatView(
        [this](const QString &eventName, const QVariantMap &userInfo) { routerEventWithName_userInfo(eventName, userInfo); },
        [this] { layoutViews(); });
    return view;
}

void ChatViewController::viewDidLoad()
{
    registerBecomeActive();
    kit::setBackgroundColor(view(), kit::theme::kChatBackground);
    setExtendsUnderTopBar(false);

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromLatin1(chat::kVoiceMessageSendSuccess),
                       [this](const platform::Notification &n) { reloadDataForVoiceRefresh(n); });
    chat::EMCDDeviceManager::sharedInstance().setDelegate(this);
    if (m_client) {
        // Removing before adding keeps this screen registered only once, even if the view loads
        // again.
        m_client->removeDelegate(this);
        m_client->addDelegate(this);
    }
    center.addObserver(this, QString::fromLatin1(kRemoveAllMessagesNotification),
                       [this](const platform::Notification &) { removeAllMessages(); });
    center.addObserver(this, QString::fromLatin1(kEnterBackgroundNotification),
                       [this](const platform::Notification &) { applicationDidEnterBackground(); });

    // Starts true so the first viewWillAppear scrolls to the newest message.
    m_isScrollToBottom = true;
    navigationItem()->setLeftBarButtonItem(
        kit::BarButtonItem::withTitle(u"返回"_s, [this] { back(); }, kit::BarButtonItem::Style::Done));
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withImage(u"delete"_s, [this] { creatDeleteAlertView(); }));

    // Called for its effect: the table, and then the bar, are created here, which layoutViews()
    // below needs.
    tableView();
    if (chat::DXChatBarMoreView *more = chatToolBar()->moreView())
        more->setDelegate(this);
    // A tap anywhere ends editing in the bar; the tap still reaches its target.
    auto *backgroundTap =
        new platform::TapGestureRecognizer(view(), [this](platform::TapGestureRecognizer *) { keyBoardHidden(); });
    backgroundTap->setReachedByKeys(false);
    layoutViews();
    // The first page of messages loads before any commodity message is sent.
    loadMoreMessages();
    if (m_commodityInfo)
        sendCommodityMessageWithInfo(*m_commodityInfo);
}

platform::TableView *ChatViewController::tableView()
{
    // Created under the view on the first call and reused after that.
    if (m_tableView)
        return m_tableView;
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(kit::theme::kChatBackground);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    auto *press = new platform::LongPressGestureRecognizer(m_tableView->viewport(),
                                                           [this](platform::LongPressGestureRecognizer *recognizer) {
        if (recognizer->state() == platform::LongPressGestureRecognizer::State::Began)
            handleLongPress(recognizer->locationInView());
    });
    // A press held this long starts the long-press handling, which acts once per press, in its
    // Began state.
    press->setMinimumPressDuration(0.5);
    // The pull loads one more page and ends at once.
    platform::RefreshHeader *pull = m_tableView->addRefreshHeader([this] {
        loadMoreMessages();
        if (m_tableView && m_tableView->refreshHeader())
            m_tableView->refreshHeader()->endRefreshing();
    });
    // Empty titles for every state leave the pull header without text.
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
    // The bar starts at its default height along the bottom of the view; layoutViews() and
    // didChangeFrameToHeight() resize it later.
    const double height = chat::DXMessageToolBar::defaultHeight();
    m_chatToolBar = new chat::DXMessageToolBar(
        QRectF(0, view()->height() - height, view()->width(), height), view());
    m_chatToolBar->setDelegate(this);
    m_chatToolBar->show();
    return m_chatToolBar;
}

void ChatViewController::layoutViews()
{
    // Runs only once the view, the table and the bar all exist, so resizes before viewDidLoad
    // finishes are skipped.
    if (!isViewLoaded() || !m_tableView || !m_chatToolBar)
        return;
    // The bar keeps to the bottom with its own height (a panel makes it
    // taller); the table takes the rest.
    const QSize size = view()->size();
    const double barHeight = m_chatToolBar->frame().height();
    m_chatToolBar->setFrame(QRectF(0, size.height() - barHeight, size.width(), barHeight));
    // With a 600-high view and a 50-high bar, the bar sits at y 550 and the table is 550 high.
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
    // A flag left false by opening an attachment skips this one scroll, and is set back for the
    // next appearance.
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

// --- the input bar --------------------------------------------------------------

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
    // Only the table's height follows the bar; its top and width stay the same, and the list is
    // scrolled to the newest row.
    frame.setHeight(view()->height() - int(toHeight));
    m_tableView->setGeometry(frame);
    scrollViewToBottom(true);
}

void ChatViewController::inputTextViewWillBeginEditing(chat::MessageTextView *)
{
    // Starting to type empties and closes any open long-press menu.
    if (m_menu) {
        m_menu->clear();
        m_menu->hide();
    }
}

// --- clearing and leaving -------------------------------------------------------

void ChatViewController::creatDeleteAlertView()
{
    kit::AlertView(u"提示"_s, u"是否清空消息记录"_s, this, u"取消"_s, {u"确定"_s}).show();
}

void ChatViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Any button except cancel clears the conversation.
    if (buttonIndex != alertView.cancelButtonIndex())
        removeAllMessages();
}

void ChatViewController::removeAllMessages()
{
    // An empty list shows a hint instead of deleting.
    if (m_dataSource.isEmpty()) {
        showHint(chat::localizedString("message.noMessage"));
        return;
    }
    showHudInView(u"正在删除..."_s);
    // The store, the rows and the message list are emptied together, so the reload shows an empty
    // table.
    m_conversation.removeAllMessages();
    m_dataSource.clear();
    m_messages.clear();
    reloadTable();
    hideHud();
}

void ChatViewController::back()
{
    // Leaving a conversation with no latest message removes that conversation, without deleting
    // messages, before the screen is popped.
    if (m_client && !m_conversation.latestMessage())
        m_client->removeConversationByChatter_deleteMessages_append2Chat(m_conversation.chatter(), false, true);
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- hints ----------------------------------------------------------------------

void ChatViewController::showHint(const QString &hint)
{
    // The three hint helpers pass this screen to the shared chat hint and hud functions.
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
