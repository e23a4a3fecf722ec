/*
 * Runs the invite-friends screen, with two tabs. One shows the invite code, the rules, and the
 * share and QR buttons; the other lists the invited friends with counters, and tapping a friend
 * fetches that friend's investments into a reused pop-up. The controller is data source and
 * delegate of both tables and tells them apart by their "tag" property, 0 or 1. Replies arrive
 * asynchronously: callbacks hold a QPointer to the controller, and LatestRequest tickets drop
 * replies that a newer request or an invalidate() has superseded. Notifications refresh the invite
 * code and the counters.
 */
#include "rewards/invite/share_view_controller.h"

#include "app/shell/hud_toast.h"
#include "app/views/table_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/tap_gesture.h"
#include "rewards/invite/invite_names.h"
#include "rewards/invite/invite_rules.h"
#include "rewards/invite/invite_views.h"
#include "rewards/invite/qr_code.h"
#include "rewards/invite/share_panel.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QJsonArray>

using namespace rewards::invite;

namespace {

// The tab strip's height; the panels below it start at y 60.
constexpr int kTabHeight = 50;
// The QR picture's side, and the side of the label that shows it.
constexpr int kQrSide = 200;

QSize screenSize()
{
    return kit::Application::shared().screenSize();
}

// Hiding takes the panel off screen at once; deleteLater destroys it from the event loop. A null
// panel is ignored.
void removePanel(QWidget *panel)
{
    if (panel) {
        panel->hide();
        panel->deleteLater();
    }
}

} // namespace

ShareViewController::ShareViewController(QObject *parent) : BaseViewController(parent) {}

ShareViewController::~ShareViewController()
{
    // The pop-up may lie on the window; it lives as long as the screen.
    delete m_inviteFriendAlertView.data();
}

void ShareViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QString title = QStringLiteral("邀请好友");
    setTitle(title);
    navigationItem()->setTitle(title);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kResetStaffChannelNotification),
        [this](const platform::Notification &) { getInviteCountDataInformation(); });
    // The counters of a return may come after the friends they go with.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kInviteCountDataNotification),
        [this](const platform::Notification &) { showCounters(); });
    // A palette, not a style sheet: a sheet here would style the tables too.
    kit::setBackgroundColor(view(), kit::theme::kShareBackground);
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(kHideNavigationBarNotification),
                                                       QStringLiteral("3"));

    // The list is asked for at once, so friends may already be held when the list tab is first
    // opened.
    loadDataDetail();

    const QSize screen = screenSize();
    // A single pop-up is built here, kept hidden, and reused for every friend tapped.
    m_inviteFriendAlertView = new InviteFriendAlertView(screen, view());
    m_inviteFriendAlertView->hide();
    connect(m_inviteFriendAlertView->enterButton, &QPushButton::clicked, this, [this] { buttonPress(); });
    // Enter and Esc are its "确定".
    kit::setDefaultButton(m_inviteFriendAlertView, m_inviteFriendAlertView->enterButton);
    kit::closesOnEscape(m_inviteFriendAlertView, [this] { m_inviteFriendAlertView->enterButton->click(); });
    m_testLabel = kit::makeLabel({.parent = m_inviteFriendAlertView->backView});
    m_testLabel->setObjectName(QStringLiteral("testLabel"));
    // The label is centred in backView later, when a friend turns out to have no investments.
    m_testLabel->resize(m_inviteFriendAlertView->titleView->width(), m_inviteFriendAlertView->backView->height() - 120);
    m_testLabel->setAlignment(Qt::AlignCenter);
    m_testLabel->hide();

    auto *strip = new QWidget(view());
    strip->setObjectName(QStringLiteral("tabStrip"));
    strip->setGeometry(0, 0, screen.width(), kTabHeight);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("#tabStrip{background:%1;}").arg(kit::css(kit::theme::kStrongSeparator)));
    const char *const titles[] = {"邀请好友", "好友列表"};
    // The tabs get consecutive tags from kInviteTabTag; tabButton relies on that order to map a
    // tag to an index.
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(QString::fromUtf8(titles[i]), strip);
        button->setObjectName(QStringLiteral("tab%1").arg(kInviteTabTag + i));
        button->setProperty("tag", kInviteTabTag + i);
        button->setCheckable(true);
        // Each tab is half the width; with a width of 375 they span 0–187 and 187–374.
        button->setGeometry(i * screen.width() / 2, 0, screen.width() / 2, kTabHeight);
        button->setStyleSheet(QStringLiteral("QPushButton{background:white;border:none;font-size:17px;color:%1;}"
                                             "QPushButton:checked{color:%2;}")
                                  .arg(kit::css(kit::theme::kHintText), kit::css(kit::theme::kAccent)));
        connect(button, &QPushButton::clicked, this, [this, button] { pressButton(button); });
        m_tabButtons.append(button);
    }
    auto *divider = new QWidget(strip);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(kit::css(kit::theme::kStrongSeparator)));
    // A 1 px divider at the middle, spanning y 15–35 of the 50 px strip.
    divider->setGeometry(screen.width() / 2, 15, 1, 20);
    // Selects the first tab, which opens the invite tab and asks for its rules.
    pressButton(m_tabButtons.first());
    views::setBackTitle(this);
}

void ShareViewController::viewWillAppear(bool)
{
    VLKUrlRequest::sharedManager()->getCountData();
    // m_qqShare is emptied and refilled on every appearance.
    loadShareContent();
    // The list was dropped on leaving: on the friend list, coming back asks
    // for it (and with it the counters) again.
    if (onFriendListTab())
        loadDataDetail();
    setTitle(QStringLiteral("邀请好友"));
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(kHideNavigationBarNotification),
                                                       QStringLiteral("3"));
}

void ShareViewController::viewWillDisappear(bool)
{
    // A friend's investments still on their way are not shown once the user
    // has left.
    m_borrowRequest.invalidate();
    m_friends.clear();
    // Nothing may ask for a row the list no longer has.
    if (m_inviteListTableView)
        m_inviteListTableView->reloadData();
}

QPushButton *ShareViewController::tabButton(int tag) const
{
    const int index = tag - kInviteTabTag;
    // A tag outside the created tabs gives null.
    return index >= 0 && index < m_tabButtons.size() ? m_tabButtons.at(index) : nullptr;
}

bool ShareViewController::onFriendListTab() const
{
    // False while no tab has been chosen yet.
    return m_currentButton && m_currentButton->property("tag").toInt() == kFriendListTabTag;
}

void ShareViewController::selectTab(QPushButton *button)
{
    // Nor are they over the other tab.
    m_borrowRequest.invalidate();
    if (m_currentButton)
        m_currentButton->setChecked(false);
    button->setChecked(true);
    m_currentButton = button;
}

void ShareViewController::pressButton(QPushButton *button)
{
    if (!button)
        return;
    // The friend-list tab reloads the list on every press, even when it is already chosen; the
    // invite tab rebuilds only when switching to it.
    const int tag = button->property("tag").toInt();
    if (tag == kFriendListTabTag) {
        HudToast::showMessage(QStringLiteral("加载中"));
        loadDataDetail();
        if (button != m_currentButton) {
            selectTab(button);
            removePanel(m_inviteView);
            addInviteListView();
        } else {
            // Clicking a checked checkable button unchecks it, so it is checked again here.
            button->setChecked(true);
        }
        return;
    }
    if (button != m_currentButton) {
        selectTab(button);
        removePanel(m_inviteListTitleView);
        addInviteDetailView();
    } else {
        button->setChecked(true);
    }
}

void ShareViewController::addInviteDetailView()
{
    HudToast::showMessage(QStringLiteral("正在加载"));
    QPointer<ShareViewController> self(this);
    // The success flag is ignored; rulesText makes the text from the content either way.
    VLKSafeCenterRequest().getInviteFriendsDescribe([self](bool, const QJsonValue &content) {
        if (!self)
            return;
        HudToast::hideHUD();
        // The rules are kept even when the reply finds the other tab chosen.
        self->m_detailStr = rulesText(content);
        // The other tab may have been chosen while the rules were on their way.
        if (!self->m_currentButton || self->m_currentButton->property("tag").toInt() != kInviteTabTag)
            return;
        removePanel(self->m_inviteView);
        const QSize screen = screenSize();
        auto *panel = new InviteView(screen, self->view());
        // The panel starts below the strip at y 60 and is screen height minus 50 tall.
        panel->setGeometry(0, 60, screen.width(), screen.height() - 50);
        kit::setButtonTitle(panel->inviteNumberUIButton, InviteCode::current());
        panel->deatilTextView->setPlainText(self->m_detailStr);
        // The controller is the context object, so these connections end with it; the lambdas also
        // reach it through self.
        connect(panel->inviteButton, &QPushButton::clicked, self, [self] { self->pressInvite(); });
        connect(panel->barcodeButton, &QPushButton::clicked, self, [self] { self->pressBarcode(); });
        connect(panel->inviteNumberUIButton, &QPushButton::clicked, self, [self] { self->press(); });
        panel->show();
        self->m_inviteView = panel;
    });
}

void ShareViewController::loadDataDetail()
{
    m_friends.clear();
    // Each call takes a new ticket, so only the latest call's reply fills the list; earlier
    // replies are dropped.
    const platform::LatestRequest::Ticket request = m_friendListRequest.next();
    QPointer<ShareViewController> self(this);
    const auto received = [self, request](bool ok, ReplyRows rows) {
        if (!self || !self->m_friendListRequest.isCurrent(request))
            return;
        if (ok) {
            const InviteFriendList friends(std::move(rows));
            // The model is the last friend listed.
            if (!friends.isEmpty())
                self->m_model = friends.at(friends.size() - 1);
            // The rows are appended to the list that was cleared when the request was made.
            self->m_friends += friends;
        }
        if (self->m_inviteListTableView)
            self->m_inviteListTableView->reloadData();
        // Rebuilding the panel on the list tab picks the table or the empty label for the new
        // data.
        if (self->onFriendListTab())
            self->addInviteListView();
    };
    VLKSafeCenterRequest().getInviteFriendList(GetInviteFriendInviteList::emptyRows(), received);
}

void ShareViewController::addInviteListView()
{
    const QSize screen = screenSize();
    const int w = screen.width();
    // Any earlier panel goes, and its table with it, since the table is the panel's child.
    removePanel(m_inviteListTitleView);
    auto *panel = new InviteListTitleView(screen, view());
    panel->setGeometry(0, 60, w, screen.height() - 80);

    auto *table = new platform::TableView(platform::TableView::Style::Grouped, panel);
    table->setObjectName(QStringLiteral("inviteListTableView"));
    // Tag 0 marks the friend table for isFriendList.
    table->setProperty("tag", 0);
    table->setBackgroundColor(Qt::white);
    // The rows draw their separators across the whole width.
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);
    table->registerClass_forCellReuseIdentifier([w](const QString &) { return new InvitListTableViewCell(w); },
                                                QString::fromLatin1(InvitListTableViewCell::kReuseIdentifier));
    QPointer<ShareViewController> self(this);
    table->addRefreshHeader([self] {
        if (self)
            self->headerRereshing();
    });
    table->refreshHeader()->beginRefreshing();
    m_inviteListTableView = table;

    m_inviteListTitleView = panel;
    // The table shows only when friends are held; otherwise a 200×40 label is centred at y 80–120
    // of the panel.
    if (!m_friends.isEmpty()) {
        table->setGeometry(10, 65, w - 20, screen.height() - 125);
        table->show();
    } else {
        table->hide();
        m_emptyLabel = kit::makeLabel({.parent = panel, .text = QStringLiteral("您还没有邀请过好友")});
        m_emptyLabel->setObjectName(QStringLiteral("emptyListLabel"));
        m_emptyLabel->setAlignment(Qt::AlignCenter);
        m_emptyLabel->setGeometry(w / 2 - 100, 100 - 20, 200, 40);
    }
    showCounters();
    HudToast::hideHUD();
    panel->show();
    table->reloadData();
}

void ShareViewController::showCounters()
{
    InviteListTitleView *panel = m_inviteListTitleView;
    if (!panel)
        return;
    // The counters combine the shared count data with the number of friends held now.
    const FriendCounters counters = friendCounters(*getCountDataInformation::sharedManager(), int(m_friends.size()));
    kit::setPlainText(panel->friendNumberLabel, counters.friends);
    kit::setPlainText(panel->registerAwardNumberLabel, counters.vouchers);
    kit::setPlainText(panel->investAwardNumberLabel, counters.cash);
}

void ShareViewController::headerRereshing()
{
    if (!m_inviteListTableView || !m_inviteListTableView->refreshHeader())
        return;
    platform::RefreshHeader *header = m_inviteListTableView->refreshHeader();
    header->setTitle_forState(QStringLiteral("正在更新"), platform::RefreshHeader::State::Refreshing);
    // The account index request is only started; the header is ended right away, without waiting
    // for its reply.
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
    header->endRefreshing();
}

bool ShareViewController::isFriendList(const platform::TableView *tableView) const
{
    // Tag 0 is the friend table; any other tag, such as the pop-up's 1, counts as the investments
    // table.
    return tableView && tableView->property("tag").toInt() == 0;
}

int ShareViewController::tableView_numberOfRowsInSection(platform::TableView *tableView, int)
{
    return int(isFriendList(tableView) ? m_friends.size() : m_borrows.size());
}

platform::TableViewCell *ShareViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    const int w = screenSize().width();
    if (isFriendList(tableView)) {
        auto *cell = qobject_cast<InvitListTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(
            QString::fromLatin1(InvitListTableViewCell::kReuseIdentifier)));
        if (!cell)
            cell = new InvitListTableViewCell(w);
        // The row index comes from the table, which has been told m_friends.size() rows.
        const GetInviteFriendInviteList record = m_friends.at(indexPath.row);
        kit::setPlainText(cell->userfriend_nameLabel, platform::textValue(record.userfriend_name));
        kit::setPlainText(cell->addtimeLable, platform::asSentText(record.addtime, QString()));
        kit::setPlainText(cell->register_awardLabel, wholeNumber(record.vouchers));
        kit::setPlainText(cell->invest_awardLabel, wholeNumber(record.invest_award));
        return cell;
    }
    auto *cell = qobject_cast<FriendBorrowDetialListTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(
        QString::fromLatin1(FriendBorrowDetialListTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new FriendBorrowDetialListTableViewCell(w);
    const GetInviteFriendDetail record = m_borrows.at(indexPath.row);
    // The investment as received; nothing for a value no screen may show.
    kit::setPlainText(cell->borrowTitleLabel, platform::asSentText(record.product_name, QString()));
    kit::setPlainText(cell->borrowTimeLabel, platform::asSentText(record.add_time, QString()));
    kit::setPlainText(cell->borrowMoneyLabel, platform::asSentText(record.total_money, QString()));
    return cell;
}

double ShareViewController::tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // Every row of both tables is 40 high.
    return 40;
}

double ShareViewController::tableView_heightForHeaderInSection(platform::TableView *tableView, int)
{
    // The friend table gets a 1-high header with no view; the investments table gets a 30-high
    // header from investmentsHeader.
    return isFriendList(tableView) ? 1 : 30;
}

QWidget *ShareViewController::tableView_viewForHeaderInSection(platform::TableView *tableView, int)
{
    if (isFriendList(tableView))
        return nullptr;
    return investmentsHeader(tableView->width());
}

bool ShareViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    // A friend opens what the friend invested; the investments only show.
    return isFriendList(tableView) && indexPath.row >= 0 && indexPath.row < m_friends.size();
}

void ShareViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    // Deselecting comes first, so the row is never left highlighted, even when the tap is ignored.
    tableView->deselectRowAtIndexPath_animated(indexPath, false);
    if (!isFriendList(tableView) || indexPath.row < 0 || indexPath.row >= m_friends.size())
        return;
    const GetInviteFriendInviteList tapped = m_friends.at(indexPath.row);
    m_model = tapped;
    HudToast::showMessage(QStringLiteral("正在加载..."));
    m_borrows.clear();
    // The tapped row's index is recorded in m_buttontag.
    m_buttontag = indexPath.row;
    // Only the friend tapped last, and only while this screen and its friend
    // list are on top: an earlier tap's late reply is someone else's.
    const platform::LatestRequest::Ticket request = m_borrowRequest.next();
    QPointer<ShareViewController> self(this);
    VLKSafeCenterRequest().getInviteFriendDetialList_complete(
        {{QStringLiteral("userfriend_id"), platform::textValue(tapped.userfriend_id)}}, GetInviteFriendDetail::emptyRows(),
        [self, request, tapped](bool ok, ReplyRows rows) {
            if (!self)
                return;
            HudToast::hideHUD();
            // The HUD is hidden even for a reply that is then dropped.
            if (!self->m_borrowRequest.isCurrent(request) || !self->isOnScreen() || !self->onFriendListTab())
                return;
            self->m_model = tapped;
            // A failed reply counts as no investments, which shows the empty message.
            self->m_borrows = ok ? FriendInvestmentList(std::move(rows)) : FriendInvestmentList();
            self->getFriendBorrowDetail();
        });
}

void ShareViewController::getFriendBorrowDetail()
{
    InviteFriendAlertView *popup = m_inviteFriendAlertView;
    kit::Window *window = this->window();
    if (!popup || !window)
        return;
    const QSize screen = screenSize();
    // Any table from an earlier friend is destroyed; the QPointer is null when there is none.
    delete m_borrowListTableView.data();
    if (!m_borrows.isEmpty()) {
        m_testLabel->hide();
        auto *table = new platform::TableView(platform::TableView::Style::Plain, popup);
        table->setObjectName(QStringLiteral("borrowListTableView"));
        table->setProperty("tag", 1);
        // The table sits at y 120 with 20 px side margins, and its height is backView's height
        // minus 135.
        table->setGeometry(20, 120, screen.width() - 40, popup->backView->height() - 135);
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        table->setBackgroundColor(Qt::white);
        table->setDataSource(this);
        table->setDelegate(this);
        const int w = screen.width();
        table->registerClass_forCellReuseIdentifier(
            [w](const QString &) { return new FriendBorrowDetialListTableViewCell(w); },
            QString::fromLatin1(FriendBorrowDetialListTableViewCell::kReuseIdentifier));
        table->show();
        m_borrowListTableView = table;
        table->reloadData();
    } else {
        kit::setPlainText(m_testLabel, QStringLiteral("您的好友没有投资"));
        // The label is centred in backView using the size it was given in viewDidLoad.
        m_testLabel->move((popup->backView->width() - m_testLabel->width()) / 2,
                          (popup->backView->height() - m_testLabel->height()) / 2);
        m_testLabel->show();
    }
    popup->setTitle(QStringLiteral("您的好友【%1】的投资记录").arg(platform::textValue(m_model.userfriend_name)));
    kit::setTextColor(popup->titleLable, kit::theme::kSecondaryText);
    // The pop-up is laid over the window each time a friend's reply arrives.
    window->addOverlay(popup, true);
    popup->show();
}

void ShareViewController::buttonPress()
{
    // Closing removes the friend's table and the empty message, then puts the pop-up back under
    // view(), hidden, for the next friend.
    delete m_borrowListTableView.data();
    if (m_testLabel)
        m_testLabel->hide();
    if (m_inviteFriendAlertView) {
        m_inviteFriendAlertView->hide();
        m_inviteFriendAlertView->setParent(view());
        m_inviteFriendAlertView->hide();
    }
}

void ShareViewController::getInviteCountDataInformation()
{
    // Only a built invite tab has a code button to re-label.
    if (m_inviteView)
        kit::setButtonTitle(m_inviteView->inviteNumberUIButton, InviteCode::current());
}

void ShareViewController::press()
{
    // Staff get nothing on a tap; everyone else is asked whether to go on.
    if (VLKUser::shareUser()->isStaff())
        return;
    kit::AlertView alert(QStringLiteral("温馨提示"), QStringLiteral("此功能为内部员工专用，是否前往？"), this,
                         QStringLiteral("取消"), {QStringLiteral("确定")});
    alert.show();
}

void ShareViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Any button other than cancel performs the kGoToTieSegue segue.
    if (buttonIndex != alertView.cancelButtonIndex())
        performSegueWithIdentifier_sender(QString::fromLatin1(kGoToTieSegue));
}

// ---- Share panel, posts and QR code

void ShareViewController::loadShareContent()
{
    m_qqShare = ShareContentInformation();
    QPointer<ShareViewController> self(this);
    VLKSafeCenterRequest().getShareContent_complete(
        {{QStringLiteral("type"), QStringLiteral("ios")}}, [self](bool ok, const QJsonValue &content) {
            if (!self || !ok)
                return;
            for (const QJsonValue &element : content.toArray()) {
                const QJsonObject entry = element.toObject();
                if (entry.value(QLatin1String("type")) == QJsonValue(QStringLiteral("wx")))
                    self->m_qqShare.initWithDictionary(entry);
            }
        });
}

void ShareViewController::pressInvite()
{
    // The panel starts without a parent and is laid on the window by showOn.
    auto *panel = new ShareBaseView(screenSize());
    m_shareView = panel;
    // The panel calls post with the tapped target; the panel stays open afterwards.
    panel->setTargetAction([this](platform::ShareTarget target) { post(target); });
    panel->showOn(window());
    // showOn returns early when window() is null, leaving the panel parentless; it is then deleted
    // here.
    if (!panel->parent())
        delete panel;
}

void ShareViewController::post(platform::ShareTarget target)
{
    // The picture address comes from the share content. While that has not arrived, the address is
    // not an http(s) one, so the post goes without a picture.
    const InvitationPost plan = invitationPost(target, InviteCode::current());
    sendPost({plan.target, plan.title, plan.url, plan.content, plan.timelineMessage,
              platform::textValue(m_qqShare.imgurl)},
             this);
}

void ShareViewController::wechatFriend()
{
    post(platform::ShareTarget::WechatSession);
}

void ShareViewController::weixinpengyouquan()
{
    post(platform::ShareTarget::WechatTimeline);
}

void ShareViewController::qqFriend()
{
    post(platform::ShareTarget::QQ);
}

void ShareViewController::pressBarcode()
{
    kit::Window *window = this->window();
    if (!window)
        return;
    const QSize screen = screenSize();
    // The overlay has no parent until addOverlay places it on the window.
    auto *overlay = new QWidget;
    overlay->setObjectName(QStringLiteral("backgroudView"));
    overlay->resize(screen);
    overlay->setAttribute(Qt::WA_StyledBackground);
    overlay->setStyleSheet(QStringLiteral("#backgroudView{background:%1;}").arg(kit::css(kit::theme::kBackdrop)));
    QLabel *image = kit::makeLabel({.parent = overlay, .name = "qrCodeImageView",
                                    .geometry = QRect(screen.width() / 2 - kQrSide / 2,
                                                      screen.height() / 2 - kQrSide / 2, kQrSide, kQrSide)});
    image->setStyleSheet(QStringLiteral("background:white;"));
    // The QR image encodes the registration link for the current invite code; an empty link gives
    // a null image and an empty pixmap.
    image->setPixmap(QPixmap::fromImage(qrCodeImage(registrationLink(InviteCode::current()), kQrSide)));
    // A tap anywhere, the picture included, or Esc takes this overlay away.
    const auto close = [overlay] {
        // The same close runs for a tap and for Esc.
        overlay->hide();
        overlay->deleteLater();
    };
    auto *tap = new platform::TapGestureRecognizer(overlay, [close](platform::TapGestureRecognizer *) { close(); });
    tap->setReachedByKeys(false);
    kit::closesOnEscape(overlay, close);
    window->addOverlay(overlay, true);
}
