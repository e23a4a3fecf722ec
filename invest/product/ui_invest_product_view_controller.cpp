/*
 * Drives the product detail page: a table whose header shows the rate, facts and progress, a first
 * section with the amount and earnings cell, and a second with the three-tab cell and the
 * agreement footer, all above a full-width invest button. viewDidLoad sends the lookups and
 * subscribes to the product, red-packet and voucher notifications. productIsOk fills the header
 * once the store holds this page's product. Almost every change ends in reloadTable, which
 * rebuilds both cells through configureAmountCell and configureTabCell. The amount checks,
 * earnings requests, coupon answers and the invest button's choice all go through m_money. The
 * navigation bar's alpha follows the scroll and is set opaque before any other screen is shown.
 */
#include "invest/product/ui_invest_product_view_controller.h"

#include "app/shell/hud_toast.h"
#include "app/views/table_view_controller.h"
#include "app/views/tt_progress_timer.h"
#include "app/views/views_names.h"
#include "app/web/vlk_user_agreement_view_controller.h"
#include "invest/product/amount_text_field.h"
#include "invest/product/invest_helper_table_view_cell.h"
#include "invest/product/photo_detail_view_controller.h"
#include "invest/product/product_names.h"
#include "invest/product/product_progress_view.h"
#include "invest/product/product_style.h"
#include "invest/product/three_pages_control_table_view_cell.h"
#include "invest/product/vlk_confirm_invest_view_controller.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/theme.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/url_opener.h"
#include "platform/services/web_site.h"
#include "server/notification_names.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QResizeEvent>

using invest::AmountTextField;
using invest::InvestHelperTableViewCell;
using invest::ThreePagesControlTableViewCell;

namespace {

// kInvestButtonHeight is shared by the page's layout and by ProductPageView. kRateStepMs is the
// pause between two steps of a rate bar's animation chain.
constexpr int kInvestButtonHeight = 50;
constexpr int kHeaderHeight = 264;
constexpr qint64 kRateStepMs = 30;

// The page's own view: the table above the invest button.
class ProductPageView final : public QWidget
{
public:
    using QWidget::QWidget;
    QPointer<QWidget> table;
    QPointer<QWidget> button;

protected:
    // The table gets everything above the bottom 50 px and the button gets that strip. A 568-high
    // page puts the table at 0–518 and the button at 518–568. Either pointer may be gone, so each
    // is checked before use.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int buttonTop = height() - kInvestButtonHeight;
        if (table)
            table->setGeometry(0, 0, width(), buttonTop);
        if (button)
            button->setGeometry(0, buttonTop, width(), kInvestButtonHeight);
    }
};


// Read fresh on every call, so each reload and each appearance reflects the current sign-in state.
bool signedIn()
{
    return VLKUser::shareUser()->isLoad();
}

// Returns the label so a caller can change more than the frame, as the total-money caption does
// with its alignment.
QLabel *caption(QWidget *parent, const char *words, const QRect &frame)
{
    QLabel *label = kit::makeLabel({.parent = parent, .text = QString::fromUtf8(words)});
    invest::setFontPixels(label, 12);
    invest::setTextColor(label, kit::theme::kTextOnAccent);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(frame);
    return label;
}

} // namespace

UIInvestProductViewController::UIInvestProductViewController(QObject *parent) : kit::ViewController(parent)
{
    // The invest button takes the bottom of the screen.
    setHidesBottomBarWhenPushed(true);
}

// The table is a child of the page widget and can outlive this controller. Clearing its data
// source and delegate stops callbacks into a destroyed controller; the QPointer skips this if the
// table is already gone.
UIInvestProductViewController::~UIInvestProductViewController()
{
    if (vlkTableView) {
        vlkTableView->setDataSource(nullptr);
        vlkTableView->setDelegate(nullptr);
    }
}

QWidget *UIInvestProductViewController::loadView()
{
    // The page is sized to the whole screen before anything is laid out; ProductPageView's
    // resizeEvent then places the table and the button.
    auto *page = new ProductPageView;
    page->resize(kit::Application::shared().screenSize());
    kit::setBackgroundColor(page, kit::theme::kBackground);
    vlkTableView = new platform::TableView(platform::TableView::Style::Plain, page);
    vlkTableView->setObjectName(QStringLiteral("vlkTableView"));
    vlkTableView->setBackgroundColor(kit::theme::kBackground);
    vlkTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    vlkTableView->setAllowsSelection(false);
    vlkTableView->setDataSource(this);
    vlkTableView->setDelegate(this);
    confirmButton = new QPushButton(page);
    confirmButton->setObjectName(QStringLiteral("confirmButton"));
    invest::setFontPixels(confirmButton, 17);
    connect(confirmButton, &QPushButton::clicked, this, [this] { confirmButtonHit(); });
    // A click leaves the amount being typed alone (neither the button nor
    // the keyboard manager takes its keys: confirmButtonHit ends its edit and
    // checks it first); the Tab key still reaches the page's main action.
    confirmButton->setFocusPolicy(Qt::TabFocus);
    platform::setKeepsInputKeys(confirmButton);
    // These two pointers are what ProductPageView lays out; without them its resizeEvent positions
    // nothing.
    page->table = vlkTableView.data();
    page->button = confirmButton.data();
    // Must come after the table exists, because buildHeader ends by installing the header on
    // vlkTableView.
    buildHeader();
    return page;
}

void UIInvestProductViewController::buildHeader()
{
    // Every row in the header is placed from the screen width. The bands start at top 64 for the
    // rate, 154 for the facts, 210 for the progress bar and 236 for the total and date, all within
    // the 264 px header.
    const int w = kit::Application::shared().screenSize().width();
    vlkheaderView = new QWidget;
    vlkheaderView->setObjectName(QStringLiteral("vlkheaderView"));
    vlkheaderView->resize(w, kHeaderHeight);
    kit::setBackgroundColor(vlkheaderView, kit::theme::kAccent);
    // The bar lies over the top 64 points while it fades in.
    const int top = 64;
    caption(vlkheaderView, "预期年化收益率(%)", QRect(0, top + 4, w, 18));
    incomePercentLabel = kit::makeLabel({.parent = vlkheaderView, .name = "incomePercentLabel", .size = 46,
                                         .bold = false, .color = Qt::white});
    incomePercentLabel->setAlignment(Qt::AlignCenter);
    incomePercentLabel->setGeometry(0, top + 24, w, 56);
    backWaylabel = kit::makeLabel({.parent = vlkheaderView, .name = "backWaylabel", .size = 11, .bold = false,
                                   .color = Qt::white});
    kit::setPlainText(backWaylabel, QStringLiteral("按月付息"));
    backWaylabel->setAlignment(Qt::AlignCenter);
    backWaylabel->setStyleSheet(QStringLiteral("QLabel{border:1px solid white;border-radius:10px;color:white;}"));
    backWaylabel->setGeometry(w - 90, top + 6, 75, 20);

    const int factsTop = top + 90;
    // The three facts share the width evenly: on a 375 px screen each column is 125 px wide, at x
    // 0, 125 and 250.
    const int third = w / 3;
    investDateLabel = kit::makeLabel({.parent = vlkheaderView, .name = "investDateLabel", .size = 16, .bold = false,
                                      .color = Qt::white});
    startAmountLabel = kit::makeLabel({.parent = vlkheaderView, .name = "startAmountLabel", .size = 16, .bold = false,
                                       .color = Qt::white});
    surplusLabel = kit::makeLabel({.parent = vlkheaderView, .name = "surplusLabel", .size = 16, .bold = false,
                                   .color = Qt::white});
    // Copies of the three pointers, so the loop can give each fact and its caption the same column
    // in order.
    const QPointer<QLabel> facts[] = {investDateLabel, startAmountLabel, surplusLabel};
    const char *captions[] = {"投资期限", "起投金额", "剩余可投"};
    for (int i = 0; i < 3; ++i) {
        facts[i]->setAlignment(Qt::AlignCenter);
        facts[i]->setGeometry(i * third, factsTop, third, 24);
        caption(vlkheaderView, captions[i], QRect(i * third, factsTop + 24, third, 18));
    }

    const int progressTop = factsTop + 56;
    producgtProgressView = new invest::ProductProgressView(vlkheaderView);
    producgtProgressView->setObjectName(QStringLiteral("producgtProgressView"));
    // The bar stops 80 px short of the edge, leaving room for the percent label, which spans w−60
    // to w−15.
    producgtProgressView->setGeometry(15, progressTop + 5, w - 80, 8);
    productPercentLabel = kit::makeLabel({.parent = vlkheaderView, .name = "productPercentLabel", .size = 13,
                                          .bold = false, .color = Qt::white});
    productPercentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    productPercentLabel->setGeometry(w - 60, progressTop, 45, 18);

    const int moneyTop = progressTop + 26;
    caption(vlkheaderView, "项目总额(元)", QRect(15, moneyTop, 80, 18))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    productTotalMoneyLabel = kit::makeLabel({.parent = vlkheaderView, .name = "productTotalMoneyLabel", .size = 13,
                                             .bold = false, .color = Qt::white});
    productTotalMoneyLabel->setGeometry(95, moneyTop, w / 2 - 95, 18);
    caption(vlkheaderView, "发布时间", QRect(w / 2, moneyTop, 60, 18));
    productAddTime = kit::makeLabel({.parent = vlkheaderView, .name = "productAddTime", .size = 13, .bold = false,
                                     .color = Qt::white});
    productAddTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    productAddTime->setGeometry(w / 2 + 60, moneyTop, w / 2 - 75, 18);
    vlkTableView->setTableHeaderView(vlkheaderView);
}

void UIInvestProductViewController::viewDidLoad()
{
    // The rate bars' counters start from zero on each load, so every bar animates up from empty.
    for (double &counter : m_progressStartValue)
        counter = 0;
    // Both replies may arrive after the page is gone; the QPointer turns them into no-ops then.
    QPointer<UIInvestProductViewController> self(this);
    VLKSafeCenterRequest().getProductPhotoDetail_complete(
        {{QStringLiteral("pid"), m_productID}}, [self](bool ok, const QJsonValue &reply) {
            if (self && ok)
                self->m_photoH = platform::intValue(reply.toObject().value(QLatin1StringView("status")));
        });
    VLKSafeCenterRequest().getPersentOthers([self](bool ok, const QJsonValue &content) {
        if (!self || !ok)
            return;
        const QJsonObject rates = content.toObject();
        self->m_xbaoPersent = platform::doubleValue(rates.value(QLatin1StringView("xbao")));
        self->m_bankPersent = platform::doubleValue(rates.value(QLatin1StringView("bank")));
        // The second and third bars take their targets from these rates, so the table is reloaded
        // to restart their chains toward the new values.
        self->reloadTable();
    });
    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
    m_loadingToast = HudToast::showMessage(QStringLiteral("加载中"));
    // A store set before loading is kept; otherwise the shared store is used.
    if (!m_info)
        m_info = ProductLookInformation::sharedManager();
    // Runs once right away, so a product already in the store shows without waiting for the next
    // notification.
    productIsOk();

    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromUtf8(kProductLookNotification), [this](const platform::Notification &) { productIsOk(); });
    center.addObserver(this, QString::fromUtf8(invest::kRedPacketNotification),
                       [this](const platform::Notification &n) { getZorQuan(n.object); });
    center.addObserver(this, QString::fromUtf8(invest::kVoucherNotification),
                       [this](const platform::Notification &n) { getCouponID(n.object); });
    views::setBackTitle(this);
    reloadTable();
}

void UIInvestProductViewController::productIsOk()
{
    // Falls back to the shared store when m_info is unset, since the notification can arrive
    // before viewDidLoad has set it.
    const ProductLookInformation &store = m_info ? *m_info : *ProductLookInformation::sharedManager();
    std::optional<invest::ProductFacts> facts = invest::ProductFacts::fromStore(store, m_productID);
    // Another screen's lookup of another product changes nothing here.
    if (!facts)
        return;
    if (m_loadingToast)
        m_loadingToast->hide_animated(true);
    // m_product is only replaced once the store yields facts for m_productID, so an unrelated
    // notification never clears an already shown product.
    m_product = std::move(facts);
    loadTitle();
    const invest::ProductDisplay display = invest::displayOf(*m_product);
    kit::setPlainText(surplusLabel, display.surplusText);
    producgtProgressView->setProgress(display.progress);
    kit::setPlainText(productPercentLabel, display.percentText);
    kit::setPlainText(productTotalMoneyLabel, display.totalMoneyText);
    kit::setPlainText(productAddTime, display.addTimeText);
    // A product with a tail amount makes that amount the start amount, which the amount checks and
    // the invest button then use.
    if (display.tailAmount)
        m_money.startAmount = display.tailAmount;
    reloadTable();
}

void UIInvestProductViewController::loadTitle()
{
    const invest::ProductDisplay display = invest::displayOf(*m_product);
    kit::setPlainText(startAmountLabel, display.startAmountText);
    kit::setPlainText(investDateLabel, display.investDateText);
    kit::setPlainText(incomePercentLabel, display.incomePercentText);
    setTitle(m_productName);
    // m_full is only ever set to true here, never back. viewWillAppear reapplies the full style
    // from it, because it restyles the button on each appearance.
    if (invest::isFullFor(*m_product, m_fullStatus, signedIn())) {
        isFull();
        m_full = true;
    }
}

void UIInvestProductViewController::isFull()
{
    invest::styleFilledButton(confirmButton, kit::theme::kSoldOutButton, Qt::white);
    kit::setButtonTitle(confirmButton, QStringLiteral("已完成"));
    // Both flags together keep clicks from ever reaching confirmButtonHit, even though the style
    // sheet has been replaced.
    confirmButton->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    confirmButton->setEnabled(false);
}

void UIInvestProductViewController::viewWillAppear(bool)
{
    if (kit::NavigationController *navigation = navigationController()) {
        // The page runs under the bar, whose background fades in as it scrolls.
        navigation->navigationBar()->setTranslucent(true);
        // m_keepValue is the alpha from the last scroll, so coming back to a page scrolled halfway
        // down shows the bar as it was left.
        navigation->navigationBar()->setBackgroundAlpha(m_keepValue);
    }
    setTitle(m_productName);
    // The button is restyled on every appearance. A signed-out user sees the login title even on a
    // full product, because the full style is only reapplied inside the signed-in branch.
    invest::styleFilledButton(confirmButton, kit::theme::kInvest, Qt::white);
    if (signedIn()) {
        kit::setButtonTitle(confirmButton, QStringLiteral("立即投资"));
        if (m_full)
            isFull();
    } else {
        kit::setButtonTitle(confirmButton, QStringLiteral("立即登录"));
    }
    reloadTable();
}

void UIInvestProductViewController::viewDidAppear(bool)
{
    // At the top of the page the bar ends fully transparent once the transition has finished.
    if (m_keepValue <= 0)
        setBarBackgroundAlpha(0);
}

void UIInvestProductViewController::viewWillDisappear(bool)
{
    // The next screen gets an opaque, non-translucent bar no matter where this page was scrolled.
    setBarBackgroundAlpha(1.0);
    if (kit::NavigationController *navigation = navigationController())
        navigation->navigationBar()->setTranslucent(false);
}

void UIInvestProductViewController::setBarBackgroundAlpha(double alpha)
{
    if (kit::NavigationController *navigation = navigationController())
        navigation->navigationBar()->setBackgroundAlpha(alpha);
}

void UIInvestProductViewController::scrollViewDidScroll(platform::TableView *tableView)
{
    // Only the page's own table drives the bar. The alpha is kept in m_keepValue for
    // viewWillAppear.
    if (tableView != vlkTableView)
        return;
    m_keepValue = invest::navigationBarAlpha(tableView->contentOffset());
    setBarBackgroundAlpha(m_keepValue);
}

void UIInvestProductViewController::performOpaqueSegue(const QString &identifier, const QVariant &sender)
{
    // Every segue starts with an opaque bar, so the destination never appears under a faded one.
    setBarBackgroundAlpha(1.0);
    performSegueWithIdentifier_sender(identifier, sender);
}

void UIInvestProductViewController::reloadTable()
{
    if (!vlkTableView)
        return;
    // The reload hides the amount cell for a moment; the user typing in it
    // keeps the focus and the session.
    const QPointer<AmountTextField> typing = investTextField && investTextField->hasFocus() ? investTextField : nullptr;
    if (typing) {
        typing->holdSession(true);
        typing->clearFocus();
    }
    vlkTableView->reloadData();
    if (typing) {
        if (typing->isVisible())
            typing->setFocus(Qt::OtherFocusReason);
        typing->holdSession(false);
    }
}

bool UIInvestProductViewController::isTabSelected() const
{
    // With no tab bar, the page counts as selected. Otherwise the page, or one of its ancestors,
    // must be the selected tab.
    kit::TabBarController *tabs = tabBarController();
    if (!tabs)
        return true;
    const kit::ViewController *selected = tabs->selectedViewController();
    for (const kit::ViewController *vc = this; vc; vc = vc->parentViewController()) {
        if (vc == selected)
            return true;
    }
    return false;
}

// ---- Table ----

platform::TableViewCell *UIInvestProductViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = qobject_cast<InvestHelperTableViewCell *>(
            tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(InvestHelperTableViewCell::kReuseIdentifier)));
        // Signals are connected only when a cell is created, so a reused cell never gets duplicate
        // connections. The lambdas keep the cell they were made for.
        if (!cell) {
            cell = new InvestHelperTableViewCell;
            AmountTextField *field = cell->investAmountTextField;
            connect(field, &AmountTextField::editingBegan, this, [this, cell] { amountEditingBegan(cell); });
            connect(field, &AmountTextField::editingEnded, this, [this, cell] { amountEditingEnded(cell); });
            connect(cell->voucherButton, &QPushButton::clicked, this, [this] { voucherButtonClick(); });
        }
        configureAmountCell(cell);
        return cell;
    }
    auto *cell = qobject_cast<ThreePagesControlTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(ThreePagesControlTableViewCell::kReuseIdentifier)));
    if (!cell) {
        // Same pattern for the tab cell: its three tab buttons are wired once, when the cell is
        // created.
        cell = new ThreePagesControlTableViewCell;
        connect(cell->productDetailButton, &QPushButton::clicked, this, [this] { productDetail(); });
        connect(cell->safeProtecterButton, &QPushButton::clicked, this, [this] { safeProtecter(); });
        connect(cell->investRecordButton, &QPushButton::clicked, this, [this] { investRecord(); });
    }
    configureTabCell(cell);
    return cell;
}

double UIInvestProductViewController::tableView_heightForRowAtIndexPath(platform::TableView *,
                                                                        const platform::IndexPath &indexPath)
{
    // The 400 px tab row matches the place of the photo link, which configureTabCell puts at y
    // 380.
    return indexPath.section == 0 ? 310 : 400;
}

double UIInvestProductViewController::tableView_heightForFooterInSection(platform::TableView *, int section)
{
    return section == 1 ? 90 : 1;
}

// A new footer is built on every call, and xiyiButton is repointed to the newest one's button.
// Only section 1 has a footer.
QWidget *UIInvestProductViewController::tableView_viewForFooterInSection(platform::TableView *, int section)
{
    if (section != 1)
        return nullptr;
    const int w = kit::Application::shared().screenSize().width();
    // Only a screen exactly 320 px wide takes the narrow offsets for the agree label and the
    // template link.
    const bool narrow = w == 320;
    auto *footer = new QWidget;
    footer->resize(w, 100);

    xiyiButton = new QPushButton(footer);
    xiyiButton->setObjectName(QStringLiteral("xiyiButton"));
    xiyiButton->setCheckable(true);
    xiyiButton->setFlat(true);
    xiyiButton->setIconSize(QSize(15, 15));
    xiyiButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    // Centres the 16 px tick at (w/2 − 137 + 15, 25). On a 375 px screen that is x 57, y 17.
    xiyiButton->setGeometry(w / 2 - 137 + 15 - 8, 25 - 8, 16, 16);
    // The tick lives in the page: a rebuilt footer draws it as it is.
    xiyiButton->setChecked(m_agreementTicked);
    xiyiButton->setIcon(kit::imageNamed(m_agreementTicked ? QStringLiteral("selectedButton")
                                                          : QStringLiteral("unselectedButton")));
    connect(xiyiButton, &QPushButton::clicked, this, [this] { xiyiButtonHit(); });

    QLabel *agree = kit::makeLabel({.parent = footer, .text = QStringLiteral("同意")});
    invest::setFontPixels(agree, 13);
    agree->setAlignment(Qt::AlignCenter);
    // On a 375 px screen the agree label starts at x 80 (87 − 7… computed as 187 − 137 + 45 − 15).
    agree->setGeometry(w / 2 - 137 + (narrow ? 50 : 45) - 15, 25 - 10, 30, 20);

    auto *templateButton = new QPushButton(QStringLiteral("《岚舟汇债权转让服务协议范本》"), footer);
    templateButton->setObjectName(QStringLiteral("titleLabel"));
    templateButton->setFlat(true);
    templateButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;font-size:13px;}")
                                      .arg(kit::css(kit::theme::kAccent)));
    // The 224 px template link is centred 20 px right of the middle, or 25 px when narrow. On a
    // 375 px screen it starts at x 95.
    templateButton->setGeometry(w / 2 + (narrow ? 25 : 20) - 112, 25 - 15, 224, 30);
    connect(templateButton, &QPushButton::clicked, this, [this] { titleLabelHit(); });

    QLabel *risk = kit::makeLabel({.parent = footer, .text = QStringLiteral("理财有风险，投资需谨慎,查看")});
    invest::setFontPixels(risk, 13);
    invest::setTextColor(risk, kit::theme::kHintText);
    risk->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The risk notice is right-aligned in the left three fifths of the width. On a 375 px screen
    // that is x 0–224.
    risk->setGeometry(0, 40, w * 3 / 5, 30);

    // The link reads on from the notice's last word at every width.
    auto *riskButton = new QPushButton(QStringLiteral("《风险协议书》"), footer);
    riskButton->setObjectName(QStringLiteral("titLabel"));
    riskButton->setFlat(true);
    riskButton->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:transparent;color:%1;font-size:13px;text-align:left;"
                       "padding-left:0px;}")
            .arg(kit::css(kit::theme::kAccent)));
    // right() is x + width − 1, so on a 375 px screen the link starts at x 225, right where the
    // notice ends.
    riskButton->setGeometry(risk->geometry().right() + 1, 40, w / 3, 30);
    connect(riskButton, &QPushButton::clicked, this, [this] { titLabelHit(); });
    VLK_DLOG(platform::format(QStringLiteral("%.f"), double(w)));
    invest::takeNoClickFocus(footer);
    return footer;
}

void UIInvestProductViewController::configureAmountCell(InvestHelperTableViewCell *cell)
{
    kit::setPlainText(cell->topTitlteLabel, QStringLiteral("岚舟汇"));
    kit::setPlainText(cell->topTitleLabel2, QStringLiteral("X额宝"));
    kit::setPlainText(cell->topTitleLabel3, QStringLiteral("1年存款"));
    // The three chains restart on every configure, that is on every reload. Bar 1's target is the
    // product rate text times 100, so "0.085" gives 8.5.
    startRateChain(cell, 1, platform::doubleValueOfText(m_productRate) * 100);
    startRateChain(cell, 2, m_xbaoPersent + 3);
    startRateChain(cell, 3, m_bankPersent + 3);

    const std::optional<QString> &earn = m_money.earn;
    // The earnings show with two decimals, and "0" until an earnings reply has arrived.
    kit::setPlainText(cell->ExpectedRevenueLabel,
                      earn ? platform::format(QStringLiteral("%.2f"), *earn) : QStringLiteral("0"));

    AmountTextField *field = cell->investAmountTextField;
    cell->tailLook = m_product && m_product->hasTailLook();
    if (cell->tailLook) {
        // The tail look fills in the remaining amount with no decimals. investTextField is only
        // pointed at a non-tail field, so the confirm and voucher checks never read the locked
        // one.
        field->setText(platform::format(QStringLiteral("%.f"), double(m_product->surplus())));
        kit::setButtonTitle(cell->voucherButton, QStringLiteral("  尾标无法使用优惠券"));
    } else {
        investTextField = field;
        kit::setButtonTitle(cell->voucherButton, m_money.couponButtonTitle());
    }
    // Only a full status of exactly "1" locks the field and the voucher button.
    const bool locked = m_fullStatus == QLatin1String("1");
    field->setEnabled(!locked);
    // The tail look orders the remaining amount whatever is typed: the field
    // shows that amount and takes no typing. A tap still begins editing, so
    // a remaining amount below the minimum says why it cannot change.
    field->setReadOnly(cell->tailLook);
    cell->voucherButton->setEnabled(!locked && !cell->tailLook);

    // The available balance label is shown only when signed in; signed out, the unit label carries
    // a login prompt instead.
    if (signedIn()) {
        kit::setPlainText(cell->other1Label, QStringLiteral("账户可用余额为"));
        kit::setPlainText(cell->unLoadShowLabel, QStringLiteral("元"));
        kit::setPlainText(cell->availableBalanceLabel,
                          platform::asSentText(VLKUser::shareUser()->ableCount(), QString()));
        cell->other1Label->show();
        cell->availableBalanceLabel->show();
    } else {
        kit::setPlainText(cell->unLoadShowLabel, QStringLiteral("登录后显示账户余额"));
        cell->other1Label->hide();
        cell->availableBalanceLabel->hide();
    }
    cell->layoutContent();
}

void UIInvestProductViewController::startRateChain(InvestHelperTableViewCell *cell, int bar, double target)
{
    rateStep(QPointer<InvestHelperTableViewCell>(cell), bar, target);
}

void UIInvestProductViewController::rateStep(const QPointer<InvestHelperTableViewCell> &cell, int bar, double target)
{
    if (!cell)
        return;
    // The counters are the page's: every chain of a bar moves the same one,
    // so however many chains run, the bar stops at its target.
    const int trackWidth = InvestHelperTableViewCell::trackWidthFor(vlkTableView->viewport()->width());
    // bar is 1-based and picks its counter in m_progressStartValue. The step is computed against
    // the current viewport width, so a resize changes the bar length the next step draws.
    const invest::RateBarStep step = invest::rateBarStep(bar, m_progressStartValue[bar - 1], target, trackWidth);
    if (step.stop)
        return;
    if (step.label)
        kit::setPlainText(cell->percentLabel(bar), *step.label);
    cell->growBar(bar, step.width);
    // Each step schedules the next one 30 ms later. The chain ends when the step reports stop, or
    // when the QPointer finds the cell deleted.
    platform::Scheduler::instance().after(kRateStepMs, this, [this, cell, bar, target] { rateStep(cell, bar, target); });
}

void UIInvestProductViewController::configureTabCell(ThreePagesControlTableViewCell *cell)
{
    // These members always follow the cell being configured, so selectTab checks the buttons of
    // the visible cell.
    product = cell->productDetailButton;
    safe = cell->safeProtecterButton;
    invest = cell->investRecordButton;
    cell->setProduct(m_product);
    // The photo link is created once and moved into whichever tab cell is configured, so there is
    // only ever one.
    if (!pressButton) {
        pressButton = new QPushButton(QStringLiteral("查看图片资料>>"));
        pressButton->setObjectName(QStringLiteral("pressButton"));
        pressButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%1;"
                                                  "font-size:12px;text-align:left;}")
                                       .arg(kit::css(kit::theme::kAccent)));
        invest::takeNoClickFocus(pressButton);
        connect(pressButton, &QPushButton::clicked, this, [this] { pressDetail(); });
    }
    if (pressButton->parentWidget() != cell->contentView())
        pressButton->setParent(cell->contentView());
    pressButton->setGeometry(5, 400 - 20, 100, 20);

    // Exactly one checked tab picks the content. With none or several checked, neither branch runs
    // and the visibility stays as it was.
    const bool description = product->isChecked() && !safe->isChecked() && !invest->isChecked();
    const bool safety = !product->isChecked() && safe->isChecked() && !invest->isChecked();
    const bool records = !product->isChecked() && !safe->isChecked() && invest->isChecked();
    if (description || safety) {
        // Without a product the label gets an empty value.
        const QJsonValue shown = !m_product ? QJsonValue() : description ? m_product->product_description
                                                                         : m_product->product_safe;
        kit::setPlainText(cell->detailLabel, platform::textValue(shown));
        cell->detailLabel->show();
        cell->investRecordTableview->hide();
        pressButton->setVisible(description);
    } else if (records) {
        cell->detailLabel->hide();
        cell->investRecordTableview->show();
        pressButton->hide();
    }
}

void UIInvestProductViewController::selectTab(QPushButton *selected)
{
    // A click has already toggled its checkable tab, so clicking the current tab unchecks it
    // first. Setting every tab's state here checks it again and unchecks the others.
    for (QPushButton *tab : {product.data(), safe.data(), invest.data()}) {
        if (tab)
            tab->setChecked(tab == selected);
    }
    // The reload runs configureTabCell, which shows the content for the tab now checked.
    reloadTable();
}

void UIInvestProductViewController::productDetail()
{
    selectTab(product);
}

void UIInvestProductViewController::safeProtecter()
{
    selectTab(safe);
}

void UIInvestProductViewController::investRecord()
{
    selectTab(invest);
}

void UIInvestProductViewController::pressDetail()
{
    // The photo page opens only when the photo lookup answered with status 1; otherwise the tap
    // does nothing.
    if (m_photoH == 1)
        performOpaqueSegue(QString::fromLatin1(invest::kPhotoDetailSegue), m_productID);
}

QString UIInvestProductViewController::notRounding_afterPoint(float price, int position)
{
    return TTProgressTimer::notRounding_afterPoint(price, position);
}

// ---- Footer ----

void UIInvestProductViewController::xiyiButtonHit()
{
    // The tick lives in the page, because the footer and its button are rebuilt on each reload.
    // The button may be gone, so it is checked first.
    m_agreementTicked = !m_agreementTicked;
    if (xiyiButton) {
        xiyiButton->setChecked(m_agreementTicked);
        xiyiButton->setIcon(kit::imageNamed(m_agreementTicked ? QStringLiteral("selectedButton")
                                                              : QStringLiteral("unselectedButton")));
    }
}

void UIInvestProductViewController::titleLabelHit()
{
    // The template link opens outside the app, at the web site address followed by the template
    // path.
    platform::UrlOpener::instance().openURL(
        QUrl(QString::fromLatin1(platform::kWebSite) + QString::fromLatin1(invest::kAgreementTemplatePath)));
}

void UIInvestProductViewController::titLabelHit()
{
    kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The risk notice is pushed directly rather than by a segue, so the bar is made opaque here by
    // hand.
    auto *page = new VLKUserAgreementViewController;
    page->loadWebView(VLKUserAgreementViewController::riskNoticeUrl());
    setBarBackgroundAlpha(1.0);
    navigation->pushViewController_animated(page, true);
}

// ---- Amount, earnings and coupons ----

void UIInvestProductViewController::amountEditingBegan(InvestHelperTableViewCell *cell)
{
    // The tail look locks the amount (the field is read-only): a tap shows
    // why when the remaining amount is below the minimum.
    if (cell->tailLook)
        investAmountTextField(cell->investAmountTextField);
}

void UIInvestProductViewController::amountEditingEnded(InvestHelperTableViewCell *cell)
{
    // Tail cells were already checked when editing began; only typed amounts are checked and
    // priced here.
    if (cell->tailLook)
        return;
    investAmountTextField(cell->investAmountTextField);
    getEarnByUserInput();
}

void UIInvestProductViewController::investAmountTextField(AmountTextField *field)
{
    if (!m_product || !field)
        return;
    const invest::AmountCheck check = m_money.checkAmount(field->text(), *m_product);
    // The tail alert ends the edit before anything else and skips the reset, the toast and the
    // reload.
    if (check.tailAlert) {
        field->endEditing();
        kit::AlertView(QStringLiteral("温馨提示"), QStringLiteral("尾标金额不可更改，请一次性购买剩余金额"), nullptr, QStringLiteral("确定")).show();
        return;
    }
    if (check.resetFieldTo)
        field->setText(*check.resetFieldTo);
    if (!check.errorToast.isEmpty())
        HudToast::showError(check.errorToast);
    // A dropped coupon changes the voucher button's title, so the table is reloaded to redraw it.
    if (check.droppedCoupon)
        reloadTable();
}

void UIInvestProductViewController::getEarnByUserInput()
{
    if (!m_product)
        return;
    const std::optional<invest::EarningsRequest> request = m_money.earningsRequest(*m_product);
    if (!request)
        return;
    // The reply answers this request alone; an older one's, or another
    // page's, is not these earnings. A lost request needs nothing more: the
    // next one takes a new ticket.
    const platform::LatestRequest::Ticket ticket = m_earningsRequest.next();
    QPointer<UIInvestProductViewController> self(this);
    // The same amount is passed for both amount parameters. The reply's data is then read from the
    // shared store in getEarnByUserInputIsok.
    VLKUrlRequest::sharedManager()->getEarnByUserInput_earn_type_rate_limit_time_original_use_money(
        request->product_type, request->earn_type, request->rate, request->limit_time, request->amount,
        request->amount,
        [self, ticket] {
            if (self && self->m_earningsRequest.isCurrent(ticket))
                self->getEarnByUserInputIsok();
        },
        {});
}

void UIInvestProductViewController::getEarnByUserInputIsok()
{
    const GetEarnByUserInputInformation *store = GetEarnByUserInputInformation::sharedManager();
    // A nonzero status carries the total, which becomes the shown earnings. A zero status shows
    // the server's content as an error.
    if (store->status() != 0) {
        m_money.earn = platform::textValue(store->total());
        reloadTable();
    } else {
        HudToast::showError(platform::textValue(store->content()));
    }
}

void UIInvestProductViewController::voucherButtonClick()
{
    if (!m_product)
        return;
    // Checking the typed amount first means the coupon step sees the corrected amount, not one
    // that is about to be reset.
    if (investTextField)
        investAmountTextField(investTextField);
    switch (m_money.couponStep(signedIn())) {
    case invest::CouponStep::Login:
        performOpaqueSegue(QString::fromLatin1(invest::kLoginSegue));
        break;
    case invest::CouponStep::NeedAmount:
        HudToast::showError(QStringLiteral("请先填写投资金额"));
        break;
    case invest::CouponStep::OpenPicker:
        // Set before the segue, so that the picker's answer notification is accepted by
        // takesCouponAnswer.
        m_awaitingCoupon = true;
        performOpaqueSegue(QString::fromLatin1(invest::kCouponSegue), m_money.couponSender());
        break;
    }
}

bool UIInvestProductViewController::takesCouponAnswer() const
{
    // A page that is not waiting, or that sits in an unselected tab, ignores every coupon answer.
    if (!m_awaitingCoupon || !isTabSelected())
        return false;
    // Another page higher in the stack may have opened the picker since:
    // its answer is not this page's. A voucher answer comes while the
    // picker is still on top, a red packet once it has gone.
    const kit::NavigationController *navigation = navigationController();
    if (!navigation)
        return true;
    const kit::ViewController *top = navigation->topViewController();
    // m_picker is set in prepareForSegue_sender, so the voucher answer is accepted while the
    // picker this page opened is still on top.
    return top == this || (m_picker && top == m_picker);
}

void UIInvestProductViewController::getZorQuan(const QVariant &object)
{
    if (!takesCouponAnswer())
        return;
    // An answer with no object still goes to m_money, but it keeps the wait open so the voucher
    // half that follows is still accepted.
    m_money.takeRedPacket(object);
    // Without an object it is the first half of a voucher answer.
    if (object.isValid() && !object.isNull())
        m_awaitingCoupon = false;
    getEarnByUserInput();
    reloadTable();
}

void UIInvestProductViewController::getCouponID(const QVariant &object)
{
    if (!takesCouponAnswer())
        return;
    // A voucher choice always ends the wait, and the earnings are then requested again with the
    // new coupon.
    m_awaitingCoupon = false;
    m_money.takeVoucherChoice(object.toMap());
    getEarnByUserInput();
    reloadTable();
}

// ---- Invest button ----

void UIInvestProductViewController::confirmButtonHit()
{
    VLKUser *user = VLKUser::shareUser();
    // Signing in needs no product: "立即登录" works before (or without) it.
    if (!m_product) {
        if (!user->isLoad())
            performOpaqueSegue(QString::fromLatin1(invest::kLoginSegue));
        return;
    }
    // A click takes no focus from the amount being typed: what is on screen
    // is what is ordered, so its edit ends here and its check runs first. A
    // check that put the minimum back (its toast shows) ends the click.
    if (investTextField && investTextField->hasFocus() && !m_product->isTail() &&
        investTextField->text() != m_money.startAmount.value_or(QString())) {
        const QString typed = investTextField->text();
        investTextField->endEditing();
        // investTextField is tested again because ending the edit can run a reload. A changed text
        // means the check reset the amount, and the click stops so the user sees the corrected
        // value.
        if (investTextField && investTextField->text() != typed)
            return;
    }
    using Kind = invest::InvestDecision::Kind;
    // Every branch below follows this one decision, built from sign-in, the agreement tick, the
    // account step and the balance.
    const invest::InvestDecision decision =
        m_money.investButtonRules(*m_product, user->isLoad(), m_agreementTicked, user->step(), user->ableCount());
    switch (decision.kind) {
    case Kind::Login:
        performOpaqueSegue(QString::fromLatin1(invest::kLoginSegue));
        break;
    case Kind::AgreementToast:
        HudToast::showError(QStringLiteral("请先同意协议范本"));
        break;
    case Kind::Nothing:
        break;
    case Kind::AccountStepAlert: {
        kit::AlertView alert(QStringLiteral("提示"), QStringLiteral("您的信息还未填写完整,现在去填写吧？"), this, QString::fromUtf8(views::kCancelButton), {QStringLiteral("确定")});
        // The tag is what alertView_clickedButtonAtIndex uses to tell this alert from the balance
        // alert.
        alert.setTag(invest::kAccountStepAlertTag);
        alert.show();
        break;
    }
    case Kind::AmountToast:
        HudToast::showError(QStringLiteral("请输入投资金额"));
        break;
    case Kind::BalanceAlert: {
        kit::AlertView alert(QStringLiteral("提示"), QStringLiteral("您的余额不足，是否去充值？"), this, QString::fromUtf8(views::kCancelButton), {QStringLiteral("确定")});
        alert.setTag(invest::kBalanceAlertTag);
        alert.show();
        break;
    }
    case Kind::MinimumToast:
        HudToast::showError(QStringLiteral("投资金额必须大于起投金额"));
        break;
    case Kind::Confirm:
        performOpaqueSegue(QString::fromLatin1(invest::kConfirmSegue), decision.confirm);
        break;
    }
}

void UIInvestProductViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // Only the button after cancel, index 1, acts; cancel does nothing.
    if (buttonIndex != 1)
        return;
    if (alertView.tag() == invest::kBalanceAlertTag) {
        performOpaqueSegue(QString::fromLatin1(invest::kRechargeSegue));
    } else if (alertView.tag() == invest::kAccountStepAlertTag) {
        // An account step with no segue of its own leaves the page as it is.
        if (const std::optional<QString> segue = invest::InvestMoney::accountStepSegue(VLKUser::shareUser()->step()))
            performOpaqueSegue(*segue);
    }
}

void UIInvestProductViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    kit::ViewController *destination = segue.destinationViewController();
    const QString identifier = segue.identifier();
    if (identifier == QLatin1String(invest::kCouponSegue)) {
        // Keeping the picker lets takesCouponAnswer accept a voucher answer while the picker is
        // still on top.
        m_picker = destination;
        invest::InvestMoney::preparePicker(qobject_cast<screens::CouponPickerInput *>(destination), sender.toMap());
    } else if (identifier == QLatin1String(invest::kConfirmSegue)) {
        if (auto *confirmation = qobject_cast<VLKConfirmInvestViewController *>(destination)) {
            const QVariantMap confirm = sender.toMap();
            confirmation->setVoucherdic(confirm);
            // The voucher IDs are passed separately from the same dictionary that carries the
            // whole confirm data.
            confirmation->setVoucherIDs(confirm.value(QStringLiteral("voucher_ids")).toString());
        }
    } else if (identifier == QLatin1String(invest::kPhotoDetailSegue)) {
        if (auto *photos = qobject_cast<PhotoDetailViewController *>(destination))
            photos->setProductId(sender.toString());
    }
}
