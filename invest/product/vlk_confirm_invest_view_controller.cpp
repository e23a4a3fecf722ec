/*
 * Runs the confirm-investment page. At load it sends a trade preview built from m_voucherdic and
 * shows that preview in a grouped table. On confirm it checks the trade password and, once the
 * check passes, places the order. Replies come back as notifications whose data sits in shared
 * stores, and m_steps (TradeSteps) marks what is awaited before each request, so each handler acts
 * only on a reply this page is waiting for. A successful order segues to the achieve page with the
 * preview's start and end days. If the submit toast hides while the order is still outstanding, an
 * alert warns that the outcome is unconfirmed.
 */
#include "invest/product/vlk_confirm_invest_view_controller.h"

#include "app/shell/hud_toast.h"
#include "app/shell/shell_names.h"
#include "app/views/table_view_controller.h"
#include "invest/product/achieve_view_controller.h"
#include "invest/product/detail_get_pay_view_controller.h"
#include "invest/product/product_facts.h"
#include "invest/product/product_names.h"
#include "invest/product/product_style.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/sent_text.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "server/notification_names.h"
#include "server/reply_stores_product.h"
#include "server/vlk_url_request.h"

#include <QLabel>

namespace {

// One reuse identifier for every preview row, because all seven rows share the Value1 layout.
constexpr char kPreviewCell[] = "cell";

// The store the confirm-trade reply fills; the table, the usability check and the achieve segue's
// dates all read it.
const ConfirmTradeInformation &preview()
{
    return *ConfirmTradeInformation::sharedManager();
}


} // namespace

VLKConfirmInvestViewController::VLKConfirmInvestViewController(QObject *parent) : kit::ViewController(parent)
{
    setTitle(QStringLiteral("确认投资"));
    setHidesBottomBarWhenPushed(true);
}

// The table is detached first so it cannot call back into a page being destroyed. The
// payout-detail overlay is placed over the window rather than under this page, so it is deleted
// here explicitly.
VLKConfirmInvestViewController::~VLKConfirmInvestViewController()
{
    if (vlkTableView) {
        vlkTableView->setDataSource(nullptr);
        vlkTableView->setDelegate(nullptr);
    }
    delete alertBackgroundButton.data();
}

// Builds the table and a 130-high footer holding the password field and the confirm button.
// Selection is off because the rows only display values, and row 13 handles taps with its own
// button.
QWidget *VLKConfirmInvestViewController::loadView()
{
    const QSize screen = kit::Application::shared().screenSize();
    auto *table = new platform::TableView(platform::TableView::Style::Grouped);
    table->resize(screen);
    vlkTableView = table;
    table->setObjectName(QStringLiteral("vlkTableView"));
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAllowsSelection(false);

    auto *footer = new QWidget;
    footer->resize(screen.width(), 130);
    investField = new QLineEdit(footer);
    investField->setObjectName(QStringLiteral("investField"));
    investField->setEchoMode(QLineEdit::Password);
    investField->setPlaceholderText(QStringLiteral("请输入交易密码"));
    investField->setGeometry(15, 20, screen.width() - 30, 44);
    determineButton = new QPushButton(QStringLiteral("确认投资"), footer);
    determineButton->setObjectName(QStringLiteral("determineButton"));
    invest::styleFilledButton(determineButton, kit::theme::kInvest, Qt::white, 5);
    invest::setFontPixels(determineButton, 17);
    determineButton->setGeometry(15, 76, screen.width() - 30, 44);
    connect(determineButton, &QPushButton::clicked, this, [this] { clickDetermein(); });
    // Enter in the trade password orders, as the button does.
    kit::setDefaultButton(investField, determineButton);
    table->setTableFooterView(footer);
    return table;
}

// The loading toast stays up until the preview reply arrives. Each observer routes to a handler
// that first asks m_steps whether that reply is awaited. The first reload happens before the
// reply, so the value column starts blank except for the detail link.
void VLKConfirmInvestViewController::viewDidLoad()
{
    m_toast = HudToast::showMessage(QStringLiteral("加载中"));
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromUtf8(kConfirmTradeNotification),
                       [this](const platform::Notification &) { confirmTradeInformationData(); });
    center.addObserver(this, QString::fromUtf8(kCheckTradePayPasswordNotification),
                       [this](const platform::Notification &) { investIsOk(); });
    center.addObserver(this, QString::fromUtf8(kDoTradeNotification), [this](const platform::Notification &) { doTradeIsOK(); });
    getSource();
    views::setBackTitle(this);
    vlkTableView->reloadData();
}

void VLKConfirmInvestViewController::hideToast()
{
    if (m_toast)
        m_toast->hide_animated(true);
}

// previewSent is called before the request so the matching reply is accepted when it is posted.
void VLKConfirmInvestViewController::getSource()
{
    const invest::TradeValues values = invest::TradeValues::fromVoucherDic(m_voucherdic);
    m_steps.previewSent();
    VLKUrlRequest::sharedManager()->confirmTrade_money_moneys_0_voucher_ids_voucher_money(
        values.pid, values.money, values.moneys_0, values.voucher_ids, values.voucher_money);
}

// Non-zero status means success. If the status is 0, the server's content is shown. If the status
// is non-zero but money is unreadable, a generic message from an empty value is shown. In both
// failure cases the page pops only when it is still the top screen, so a screen pushed above it is
// not removed.
void VLKConfirmInvestViewController::confirmTradeInformationData()
{
    if (!m_steps.takePreviewReply())
        return;
    hideToast();
    // A preview without an amount it can show is refused like any other:
    // the amount on screen is always the amount that will be ordered.
    const bool usable = platform::amountValue(preview().money()).has_value();
    if (preview().status() != 0 && usable) {
        m_previewShown = true;
        vlkTableView->reloadData();
        return;
    }
    HudToast::showError(preview().status() == 0 ? platform::textValue(preview().content())
                                                : platform::alertMessage(QJsonValue()));
    if (kit::NavigationController *navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

// Section 0 holds amount, coupon and total; section 1 holds start day, end day, earnings and the
// detail link; section 2 is empty. Any section outside 0 to 2 also gets no rows.
int VLKConfirmInvestViewController::tableView_numberOfRowsInSection(platform::TableView *, int section)
{
    static constexpr int kRows[] = {3, 4, 0};
    return section >= 0 && section < 3 ? kRows[section] : 0;
}

platform::TableViewCell *VLKConfirmInvestViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Reused cells may carry row 13's overlay button, so it is removed below before the cell is
    // filled; otherwise a stray tap target would sit over another row.
    auto *cell = tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(kPreviewCell));
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, QString::fromLatin1(kPreviewCell));
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    invest::setFontPixels(cell->textLabel(), 14);
    invest::setFontPixels(cell->detailTextLabel(), 14);
    invest::setTextColor(cell->textLabel(), kit::theme::kText);
    cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(kit::css(kit::theme::kHintText)));
    if (QWidget *old = cell->contentView()->findChild<QPushButton *>(QStringLiteral("clickChack")))
        delete old;

    const ConfirmTradeInformation &store = preview();
    // The coupon amount comes from virtualData's moneys_0; if it is missing or unreadable, it adds
    // 0 to the total.
    const QJsonValue moneys0 = store.virtualData().toObject().value(QLatin1StringView("moneys_0"));
    const double extra = platform::amountValue(moneys0).value_or(0);
    QString title;
    QString value;
    // Section and row are folded into one key, e.g. section 1 row 3 gives 13 and section 0 row 2
    // gives 2.
    switch (indexPath.section * 10 + indexPath.row) {
    case 0:
        title = QStringLiteral("投资金额");
        value = platform::amountText(QStringLiteral("%@元"), store.money());
        break;
    case 1:
        title = QStringLiteral("红包/代金券");
        value = platform::format(QStringLiteral("%@元"), platform::asSentText(moneys0, QStringLiteral("0")));
        break;
    case 2:
        title = QStringLiteral("投资总额");
        // The total is the ordered money plus the coupon, formatted with no decimals: money 1000
        // and moneys_0 50 give "1050元".
        value = platform::format(QStringLiteral("%.f元"), platform::amountValue(store.money()).value_or(0) + extra);
        break;
    case 10:
        title = QStringLiteral("起息日期");
        value = platform::asSentText(store.first_day(), QString());
        break;
    case 11:
        title = QStringLiteral("结息日期");
        value = platform::asSentText(store.last_day(), QString());
        break;
    case 12:
        title = QStringLiteral("可获收益");
        value = platform::amountText(QStringLiteral("%.2f元"), store.totalEarn());
        break;
    case 13: {
        title = QStringLiteral("详细投资回报");
        value = QStringLiteral("【点击查看】");
        cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(kit::css(kit::theme::kAlert)));
        // A transparent button spanning the row's width and 45 high makes the whole row open the
        // payout detail.
        auto *over = new QPushButton(cell->contentView());
        over->setObjectName(QStringLiteral("clickChack"));
        over->setFlat(true);
        over->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
        over->setGeometry(0, 0, kit::Application::shared().screenSize().width(), 45);
        invest::takeNoClickFocus(over);
        over->show();
        connect(over, &QPushButton::clicked, this, [this] { clickChack(); });
        break;
    }
    default:
        break;
    }
    kit::setPlainText(cell->textLabel(), title);
    // Another screen's preview stays in the store until this one's arrives.
    kit::setPlainText(cell->detailTextLabel(), m_previewShown || indexPath == platform::IndexPath{1, 3} ? value : QString());
    return cell;
}

// Focus is cleared first so the field ends editing before its text is read. For a Busy tap nothing
// happens, so repeated taps send no second check.
void VLKConfirmInvestViewController::clickDetermein()
{
    investField->clearFocus();
    switch (m_steps.confirmTapped(investField->text())) {
    case invest::TradeSteps::Tap::Busy:
        return;
    case invest::TradeSteps::Tap::EmptyPassword:
        HudToast::showError(QStringLiteral("请输入交易密码"));
        return;
    case invest::TradeSteps::Tap::Check:
        break;
    }
    VLKUrlRequest::sharedManager()->checkTradePayPassword(investField->text());
    // The toast is created after the request. Its hiding drives checkToastHidden, and if an order
    // is still outstanding then, the user is warned.
    m_toast = HudToast::showMessage(QStringLiteral("正在提交"));
    if (m_toast) {
        // The check is awaited as long as its toast: a later reply is not acted on.
        connect(m_toast, &kit::ProgressHud::hudWasHidden, this, [this] {
            m_steps.checkToastHidden();
            if (m_steps.isOrderOutstanding())
                orderUnconfirmed();
        });
    }
}

// A non-zero status means the password passed. orderSent marks the order awaited before it is
// requested, and the submit toast stays up until the order reply. On failure the field is cleared,
// so the password must be entered again.
void VLKConfirmInvestViewController::investIsOk()
{
    if (!m_steps.takeCheckReply())
        return;
    const CheckTradePayPasswordInformation *store = CheckTradePayPasswordInformation::sharedManager();
    if (store->status() != 0) {
        const invest::TradeValues values = invest::TradeValues::fromVoucherDic(m_voucherdic);
        m_steps.orderSent();
        VLKUrlRequest::sharedManager()->doTrade_money_moneys_0_voucher_ids_voucher_money(
            values.pid.value_or(QString()), values.money.value_or(QString()), values.moneys_0, values.voucher_ids,
            values.voucher_money);
        return;
    }
    hideToast();
    investField->clear();
    HudToast::showError(platform::textValue(store->content()));
}

// Any earlier unconfirmed alert is dismissed first, so at most one is shown. The weak self keeps
// the records action from reaching a destroyed page.
void VLKConfirmInvestViewController::orderUnconfirmed()
{
    // The order may have been placed: the user learns where to look before
    // ordering again, and the balances are asked for afresh.
    kit::AlertController alert = kit::AlertController::alertControllerWithTitle_message_preferredStyle(
        QStringLiteral("提示"), QStringLiteral("订单结果暂未确认，请先在投资记录中查看，确认前请勿重复投资"));
    QPointer<VLKConfirmInvestViewController> self(this);
    alert.addAction(kit::AlertAction::actionWithTitle_style_handler(QStringLiteral("查看投资记录"), kit::AlertActionStyle::Default, [self] {
        if (self)
            self->performSegueWithIdentifier_sender(QString::fromLatin1(invest::kInvestmentRecordsSegue), {});
    }));
    alert.addAction(kit::AlertAction::actionWithTitle_style_handler(QStringLiteral("确定"), kit::AlertActionStyle::Cancel));
    kit::AlertPresenter::instance().dismiss(m_unconfirmedAlert);
    m_unconfirmedAlert = alert.present();
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
}

// The order reply settles the outcome. Resetting the stored alert handle to 0 means a later
// dismiss does not target this alert again.
void VLKConfirmInvestViewController::doTradeIsOK()
{
    if (!m_steps.takeOrderReply())
        return;
    // The outcome is known now.
    kit::AlertPresenter::instance().dismiss(std::exchange(m_unconfirmedAlert, 0));
    hideToast();
    investField->clear();
    const DoTradeInformation *store = DoTradeInformation::sharedManager();
    // Status 0 is a refused order: only the server's message is shown, and the page stays so the
    // user can retry.
    if (store->status() == 0) {
        HudToast::showError(platform::textValue(store->content()));
        return;
    }
    VLK_DLOG(platform::describe(store->content()));
    const ConfirmTradeInformation &confirmed = preview();
    // The two days as the preview sent them (nothing for one no screen shows).
    const QString start = platform::asSentText(confirmed.first_day(), QString());
    const QString end = platform::asSentText(confirmed.last_day(), QString());
    performSegueWithIdentifier_sender(QString::fromLatin1(invest::kAchieveSegue),
                                      QVariantMap{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}});
    // The balances are requested again after a successful order, as after an unconfirmed one.
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
}

// Only the achieve segue is configured. Its sender is the map built in doTradeIsOK; other segues,
// such as the investment records, receive nothing here.
void VLKConfirmInvestViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    if (segue.identifier() != QLatin1String(invest::kAchieveSegue))
        return;
    auto *result = qobject_cast<AchieveViewController *>(segue.destinationViewController());
    if (!result)
        return;
    const QVariantMap dates = sender.toMap();
    result->setStartTime(dates.value(QStringLiteral("start")).toString());
    result->setEndTime(dates.value(QStringLiteral("end")).toString());
}

// The overlay is placed over the window, so without one nothing is shown. The voucher dictionary
// is stored in settings before the detail is opened. Any previous overlay is deleted, so taps do
// not stack overlays.
void VLKConfirmInvestViewController::clickChack()
{
    kit::Window *window = this->window();
    if (!window)
        return;
    platform::SettingsStore::standard().setObject(m_voucherdic, QString::fromLatin1(invest::kVoucherDicKey));
    delete alertBackgroundButton.data();
    alertBackgroundButton = DetailGetPayViewController::showOverWindow(window, this, detailVC, [this] { confirm(); });
}

// The overlay is removed with a deferred delete, so it is not destroyed while its own callback may
// still be running.
void VLKConfirmInvestViewController::confirm()
{
    if (alertBackgroundButton)
        alertBackgroundButton->deleteLater();
}

// The stack is popped to its root without animation before the product-list notification is
// posted.
void VLKConfirmInvestViewController::backItemHit()
{
    if (kit::NavigationController *navigation = navigationController())
        navigation->popToRootViewControllerAnimated(false);
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kGoProductListNotification));
}
