/*
 * Drives the account tab. It is a table whose header shows the balances and whose single row is
 * the function grid. viewDidLoad builds the header, adds the pull-to-refresh header, makes the
 * signed-out placeholder and observes the user-info notification. viewWillAppear then shows or
 * hides the placeholder and adds or removes the refresh header by whether the session user is
 * loaded, keeping the stored refresh flag in step. A refresh asks the server for the account
 * summary; the notification callback fills the labels from VLKUser or shows the server's message.
 * Sign-out swaps in a fresh placeholder at once, while the logout request ends the local session
 * on either outcome.
 */
#include "account/personal/vlk_personal_information_table_view_controller.h"

#include "account/account_names.h"
#include "account/personal/vlk_function_cell.h"
#include "account/personal/vlk_personal_infroamtion_view_controller.h"
#include "app/forms/account_step_gate.h"
#include "app/forms/alerts.h"
#include "app/forms/filled_button.h"
#include "app/forms/styled_label.h"
#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "platform/core/format.h"
#include "platform/core/notification_center.h"
#include "platform/core/sent_text.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/net/cookie_store.h"
#include "platform/ui/refresh_control.h"
#include "server/api_base_url.h"
#include "server/net_work_afn_request.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The balance area: its sign-in cover always spans it.
class BalanceHeader final : public QWidget
{
public:
    using QWidget::QWidget;
    // A QPointer, so a deleted cover reads as null and the resize below simply skips it.
    QPointer<QWidget> cover;

protected:
    // Keeps the cover the same size as the header on every resize, so it spans the header however
    // the table sizes it.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (cover)
            cover->setGeometry(rect());
    }
};

platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

// Writes the flag and then synchronizes. It lives in the shared settings rather than on the
// controller, so every reader sees the last write.
void setSetupRefresh(bool value)
{
    settings().setBool(value, QString::fromLatin1(account::kIsSetupRefreshKey));
    settings().synchronize();
}

bool isSetupRefresh()
{
    return settings().boolForKey(QString::fromLatin1(account::kIsSetupRefreshKey));
}

// When the signed-in session began (the settings' "lastTime").
QString sessionStart()
{
    return settings().stringForKey(QString::fromLatin1(session_keys::kLastTime));
}

// The end of a sign-out request, whatever became of it: the local session
// that began at `signedOutStart` ends, and so does the cookie that carried
// the server's. A session begun since (the user signed in again while the
// answer was on its way) is not the one signed out and stays.
void endLocalSession(const QString &signedOutStart)
{
    // Skips only when a user is loaded under a different session start. Example: sign-out captured
    // start A, the user signed in again so lastTime is now B, and the reply arrives; B differs
    // from A, so the new session stays. With no user loaded, logOut and the cookie removal still
    // run.
    if (VLKUser::shareUser()->isLoad() && sessionStart() != signedOutStart)
        return;
    VLKUser::shareUser()->logOut();
    // The cookie host comes from the API base URL. An empty host means there is nothing to remove.
    const QString host = QUrl(ApiBaseUrl()).host();
    if (!host.isEmpty())
        platform::CookieStore::shared().removeCookiesForHost(host);
}

} // namespace

VLKPersonalInformationTableViewController::VLKPersonalInformationTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Plain, parent)
{
    // The title is set here, in viewDidLoad and in viewWillAppear.
    setTitle(QString::fromUtf8(kTitle));
    setExtendsUnderTopBar(false);
}

void VLKPersonalInformationTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    platform::TableView *table = tableView();
    table->setBackgroundColor(kit::theme::kBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // Must come before makePlaceholder, which parents the placeholder's view into the
    // m_loginStatusView that makeBalanceHeader creates and sizes.
    table->setTableHeaderView(makeBalanceHeader());
    table->reloadData();
    // Adding the header starts a refresh at once. The flag is then set to true, matching the rule
    // that the header exists exactly while the flag holds.
    setupRefresh();
    setSetupRefresh(true);
    makePlaceholder();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kUserInfoNotification), [this](const platform::Notification &) { userInfoIsOK(); });
    views::setBackTitle(this);
}

QWidget *VLKPersonalInformationTableViewController::makeBalanceHeader()
{
    auto *header = new BalanceHeader;
    // Screen width by kHeaderHeight, which is 210.
    header->resize(kit::Application::shared().screenSize().width(), kHeaderHeight);
    kit::setBackgroundColor(header, Qt::white);

    m_userHeadImageButton = new QPushButton(header);
    m_userHeadImageButton->setObjectName(QStringLiteral("userHeadImageButton"));
    m_userHeadImageButton->setFlat(true);
    m_userHeadImageButton->setFocusPolicy(Qt::TabFocus);
    m_userHeadImageButton->setIcon(QIcon(kit::imageNamed(QStringLiteral("userHead"))));
    m_userHeadImageButton->setIconSize(QSize(46, 46));
    m_userHeadImageButton->setFixedSize(48, 48);
    m_userHeadImageButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_userHeadImageButton, &QPushButton::clicked, this,
            [this] { userHeadImageButton(m_userHeadImageButton.data()); });
    m_userNameLabel = kit::makeLabel({.parent = header, .name = "userNameLabel", .size = 16,
                                      .color = kit::theme::kText, .alignment = Qt::AlignCenter});
    // Overrides the centred alignment the label was created with; the name sits left-aligned
    // beside the avatar.
    m_userNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_quitButton = new QPushButton(header);
    m_quitButton->setObjectName(QStringLiteral("quitButton"));
    kit::setButtonTitle(m_quitButton, QStringLiteral("退出登录"));
    m_quitButton->setFlat(true);
    m_quitButton->setFocusPolicy(Qt::TabFocus);
    m_quitButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; font-size: 14px; }")
            .arg(kit::css(kit::theme::kAmount)));
    connect(m_quitButton, &QPushButton::clicked, this, [this] { quiteButton(); });

    m_totalAssetLabel = kit::makeLabel({.parent = header, .name = "totalAssetLabel", .size = 30,
                                        .color = kit::theme::kAmount, .alignment = Qt::AlignCenter});
    m_AccumulateBbenefitLabel = kit::makeLabel({.parent = header, .name = "AccumulateBbenefitLabel", .size = 15,
                                                .color = kit::theme::kText, .alignment = Qt::AlignCenter});
    m_availableCashLabel = kit::makeLabel({.parent = header, .name = "availableCashLabel", .size = 15,
                                           .color = kit::theme::kText, .alignment = Qt::AlignCenter});
    m_voucher = kit::makeLabel({.parent = header, .name = "voucher", .size = 15, .color = kit::theme::kText,
                                .alignment = Qt::AlignCenter});
    m_voucherButton = new QPushButton(header);
    m_voucherButton->setObjectName(QStringLiteral("voucherButton"));
    m_voucherButton->setFlat(true);
    m_voucherButton->setFocusPolicy(Qt::TabFocus);
    m_voucherButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; font-size: 15px; }")
            .arg(kit::css(kit::theme::kAmount)));
    connect(m_voucherButton, &QPushButton::clicked, this, [this] { voucherButton(m_voucherButton.data()); });

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(m_userHeadImageButton);
    top->addWidget(m_userNameLabel, 1);
    top->addWidget(m_quitButton);

    auto *figures = new QGridLayout;
    figures->setVerticalSpacing(4);
    figures->setHorizontalSpacing(6);
    // Each entry becomes one grid column, with its caption on row 0 and its value on row 1.
    // Example: the fourth entry puts its caption at (0, 3) and the voucher button at (1, 3).
    const struct
    {
        const char *caption;
        QWidget *value;
    } columns[] = {
        {"累计收益(元)", m_AccumulateBbenefitLabel},
        {"可用余额(元)", m_availableCashLabel},
        {"红包(元)", m_voucher},
        {"代金券(张)", m_voucherButton},
    };
    int column = 0;
    for (const auto &c : columns) {
        figures->addWidget(kit::makeLabel({.parent = header, .text = QString::fromUtf8(c.caption), .size = 11,
                                           .color = kit::theme::kQuietCaptionText, .alignment = Qt::AlignCenter}),
                           0, column);
        figures->addWidget(c.value, 1, column, Qt::AlignHCenter);
        ++column;
    }

    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(15, 12, 15, 12);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(kit::makeLabel({.parent = header, .text = QStringLiteral("总资产(元)"), .size = 12,
                                      .color = kit::theme::kQuietCaptionText, .alignment = Qt::AlignCenter}));
    layout->addWidget(m_totalAssetLabel);
    // The stretch pushes the four figures to the bottom of the header, below the total.
    layout->addStretch(1);
    layout->addLayout(figures);

    // Created last among the header's children, so it stacks above them. It stays hidden until
    // showPlaceholder(true).
    m_loginStatusView = new QWidget(header);
    m_loginStatusView->setObjectName(QStringLiteral("loginStatusView"));
    header->cover = m_loginStatusView;
    m_loginStatusView->setGeometry(header->rect());
    m_loginStatusView->hide();
    return header;
}

void VLKPersonalInformationTableViewController::makePlaceholder()
{
    // Deletes the earlier placeholder controller, if any, so each call starts from a freshly built
    // one. On the first call the pointer is null.
    delete m_login.data();
    m_login = new VLKPersonalInfroamtionViewController(this);
    QWidget *cover = m_login->view();
    cover->setParent(m_loginStatusView);
    // The cover is 15 px taller than its container.
    cover->setGeometry(0, 0, m_loginStatusView->width(), m_loginStatusView->height() + 15);
    cover->hide();
    forms::FilledButton *button = m_login->loginButton();
    // The button is captured by its raw pointer. A later makePlaceholder builds a new controller
    // and connects that controller's button again.
    connect(button, &QPushButton::clicked, this, [this, button] { login(button); });
}

void VLKPersonalInformationTableViewController::showPlaceholder(bool shown)
{
    // Does nothing if called before the header and placeholder exist.
    if (!m_login || !m_loginStatusView)
        return;
    m_login->view()->setVisible(shown);
    // The empty container must not take the taps meant for the balances.
    m_loginStatusView->setVisible(shown);
    // Raising puts the container above the balance widgets it covers.
    if (shown)
        m_loginStatusView->raise();
}

bool VLKPersonalInformationTableViewController::isPlaceholderShown() const
{
    // isViewLoaded is tested before view(), so this query never forces the placeholder's view to
    // load.
    return m_login && m_login->isViewLoaded() && !m_login->view()->isHidden() && m_loginStatusView
        && !m_loginStatusView->isHidden();
}

void VLKPersonalInformationTableViewController::viewWillAppear(bool)
{
    setTitle(QString::fromUtf8(kTitle));
    // A snapshot of the session user's state, taken at each appearance.
    m_isLogin = VLKUser::shareUser()->isLoad();
    // Requested on every appearance, whether or not anyone is signed in.
    VLKUrlRequest::sharedManager()->getInviteCode();
    if (m_isLogin) {
        showPlaceholder(false);
        // Covers a sign-in that happened while the tab was away. After a sign-out the flag is
        // false, so the header is added again. While the flag is true the header is not added
        // twice.
        if (!isSetupRefresh()) {
            setupRefresh();
            setSetupRefresh(true);
        }
    } else {
        // The signed-out branch mirrors this: the header is removed only if the flag says it
        // exists, and the flag follows.
        if (isSetupRefresh()) {
            tableView()->removeRefreshHeader();
            setSetupRefresh(false);
        }
        showPlaceholder(true);
    }
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kShowNavigationBarNotification),
                                                       QStringLiteral("3"));
}

void VLKPersonalInformationTableViewController::setupRefresh()
{
    // The callback runs headerRereshing. beginRefreshing starts the first refresh immediately.
    platform::RefreshHeader *header = tableView()->addRefreshHeader([this] { headerRereshing(); });
    header->beginRefreshing();
}

void VLKPersonalInformationTableViewController::headerRereshing()
{
    platform::RefreshHeader *header = tableView()->refreshHeader();
    if (header)
        header->setTitle_forState(QString::fromUtf8(kUpdatingTitle), platform::RefreshHeader::State::Pulling);
    // The result is not read here. It arrives through the user-info notification observed in
    // viewDidLoad, which leads to userInfoIsOK.
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
    // The header closes at once; the balances follow with "用户信息".
    if (header)
        header->endRefreshing();
}

platform::TableViewCell *VLKPersonalInformationTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &)
{
    // A dequeued cell is returned as it is. Its buttons were connected when it was created, so
    // only freshly made cells are wired, and no button gets a second connection.
    auto *cell = qobject_cast<VLKFunctionCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKFunctionCell::kReuseIdentifier)));
    if (cell)
        return cell;
    cell = new VLKFunctionCell;
    cell->setBackgroundColor(Qt::white);
    // Pairs each grid button with its action in the cell's grid order. Changing a pair changes
    // what that button opens.
    const std::pair<QToolButton *, void (VLKPersonalInformationTableViewController::*)()> actions[] = {
        {cell->rechargeButton, &VLKPersonalInformationTableViewController::recharge},
        {cell->withDrawsButton, &VLKPersonalInformationTableViewController::withDraw},
        {cell->cashDetailsButton, &VLKPersonalInformationTableViewController::cashDetail},
        {cell->investmentRecordButton, &VLKPersonalInformationTableViewController::investmentRecord},
        {cell->safeCenterButton, &VLKPersonalInformationTableViewController::safeCenter},
        {cell->addFriendsButton, &VLKPersonalInformationTableViewController::addFriends},
        {cell->bankCardButton, &VLKPersonalInformationTableViewController::bankCard},
        {cell->loanRecordButton, &VLKPersonalInformationTableViewController::loanRecord},
        {cell->InvitationButton, &VLKPersonalInformationTableViewController::invitation},
    };
    for (const auto &[button, action] : actions)
        connect(button, &QToolButton::clicked, this, action);
    // Keeps the most recently created grid cell.
    m_functionCell = cell;
    return cell;
}

void VLKPersonalInformationTableViewController::userHeadImageButton(QAbstractButton *) {}

void VLKPersonalInformationTableViewController::recharge()
{
    // The account-completion gate decides whether the segue runs. Its alert's answer returns
    // through alertView_clickedButtonAtIndex with the same GateSite.
    forms::AccountStepGate::performGated(forms::GateSite::AccountTab, this, this,
                                           QString::fromLatin1(account::kRechargeSegue));
}

void VLKPersonalInformationTableViewController::withDraw()
{
    forms::AccountStepGate::performGated(forms::GateSite::AccountTab, this, this,
                                           QString::fromLatin1(account::kWithdrawSegue));
}

void VLKPersonalInformationTableViewController::cashDetail()
{
    forms::AccountStepGate::performGated(forms::GateSite::AccountTab, this, this,
                                           QString::fromLatin1(account::kBankcardSegue));
}

void VLKPersonalInformationTableViewController::performSignedIn(const char *segue)
{
    // Example: with no user loaded, any of these actions performs forms::kLoginSegue instead of
    // its own segue.
    const bool signedIn = VLKUser::shareUser()->isLoad();
    performSegueWithIdentifier_sender(QString::fromLatin1(signedIn ? segue : forms::kLoginSegue));
}

void VLKPersonalInformationTableViewController::investmentRecord()
{
    performSignedIn(account::kCashDetailSegue);
}

void VLKPersonalInformationTableViewController::safeCenter()
{
    performSignedIn(account::kInvestmentSegue);
}

void VLKPersonalInformationTableViewController::addFriends()
{
    performSignedIn(account::kPersonalSegue);
}

void VLKPersonalInformationTableViewController::bankCard()
{
    performSignedIn(account::kFriendSegue);
}

void VLKPersonalInformationTableViewController::loanRecord()
{
    performSignedIn(account::kExperienceGoldSegue);
}

void VLKPersonalInformationTableViewController::invitation()
{
    performSignedIn(account::kInvitationSegue);
}

void VLKPersonalInformationTableViewController::voucherButton(QAbstractButton *)
{
    // Unlike performSignedIn, a signed-out tap does nothing here.
    if (VLKUser::shareUser()->isLoad())
        performSegueWithIdentifier_sender(QString::fromLatin1(account::kVouchersSegue));
}

void VLKPersonalInformationTableViewController::login(QAbstractButton *)
{
    performSegueWithIdentifier_sender(QString::fromLatin1(forms::kLoginSegue));
}

void VLKPersonalInformationTableViewController::quiteButton()
{
    // Both ends of the request end the local session: a sign-out that could
    // not reach the server must not leave a signed-in user behind a tab that
    // shows nobody signed in.
    const QString start = sessionStart();
    NetWorkAFNRequest::Post_parameters_success_failure(
        ApiBaseUrl() + QStringLiteral("Sso/doLogout"), {}, [start](const QJsonValue &) { endLocalSession(start); },
        [start](const platform::HttpError &) { endLocalSession(start); });
    // The tab switches to the signed-out state at once, without waiting for the server. The
    // refresh header is removed and the flag cleared together, so a later signed-out
    // viewWillAppear finds nothing to remove.
    makePlaceholder();
    showPlaceholder(true);
    tableView()->removeRefreshHeader();
    setSetupRefresh(false);
}

void VLKPersonalInformationTableViewController::userInfoIsOK()
{
    // The HUD is hidden whatever the reply said.
    HudToast::hideHUD();
    const getUserAccountInformation *store = getUserAccountInformation::sharedManager();
    // A nonzero status fills the balances. A zero status shows the store's content as an alert
    // instead, and leaves the labels as they were.
    if (store->status() != 0) {
        textVoluation();
        return;
    }
    forms::showOneButtonAlert(account::kKindTitle, platform::alertMessage(store->content()));
}

void VLKPersonalInformationTableViewController::textVoluation()
{
    const VLKUser *user = VLKUser::shareUser();
    // Balances as the server sent them; one the summary lacks, or that no
    // screen shows, reads "0"; a missing name shows nothing.
    const QString none = QStringLiteral("0");
    kit::setPlainText(m_availableCashLabel, platform::asSentText(user->ableCount(), none));
    kit::setPlainText(m_totalAssetLabel, platform::asSentText(user->sumAcount(), none));
    kit::setPlainText(m_AccumulateBbenefitLabel, platform::asSentText(user->waitAccount(), none));
    kit::setPlainText(m_userNameLabel, platform::textValue(user->phone()));
    kit::setPlainText(m_voucher, platform::asSentText(user->djj_mony_total(), none));
    // Kept as an integer and shown as its decimal text. Example: a count of 3 gives the title "3".
    m_vouchersCount = platform::integerValue(user->vouchers());
    kit::setButtonTitle(m_voucherButton, platform::format(QStringLiteral("%ld"), m_vouchersCount));
}

void VLKPersonalInformationTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView,
                                                                              int buttonIndex)
{
    // The gate decides what the tapped button leads to.
    forms::AccountStepGate::answer(forms::GateSite::AccountTab, alertView, buttonIndex, this);
}
