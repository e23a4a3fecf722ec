/*
 * Runs the screen that switches between vouchers and red packets. The title bar's two-segment
 * control picks the page. The voucher page is rebuilt from scratch each time it is chosen: a base
 * view holding the three-tab status control, the table and the no-data view. The red-packet page
 * is a single RedPackbage made in viewDidLoad and only shown or hidden. Replies carry a request
 * number and are dropped unless it still matches m_listRequest or m_packRequest, so a late answer
 * never lands on a page or tab that has since changed. The controller is the table's data source
 * and delegate.
 */
#include "rewards/coupons/vouchers/vouchers_view_controller.h"

#include "app/shell/hud_toast.h"
#include "platform/kit/label.h"
#include "rewards/coupons/vouchers/invest_vouchers_table_view_cell.h"
#include "platform/core/format.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "rewards/coupons/coupons_names.h"
#include "rewards/coupons/views/rewards_images.h"
#include "rewards/coupons/views/rules_overlay.h"
#include "rewards/coupons/views/segmented_control.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QLabel>

namespace {

// One entry per status tab: its segment title, the server's status value, the state image name,
// whether the row labels turn grey, and the no-data message.
struct VoucherTab
{
    const char *title;
    const char *status;
    const char *image;
    bool grey;
    const char *noData;
};

// The order must match the segment order: m_titleArr is built from this array in order, and a
// segment index is used directly as an index into it.
constexpr VoucherTab kTabs[] = {
    {"未使用", "notUse", "Available", false, "你暂时还没有可用代金券!"},
    {"已使用", "use", "Disable", true, "你暂时还没有已使用代金券!"},
    {"已过期", "overdue", "Disable", true, "你暂时还没有已过期代金券!"},
};

// All geometry on this screen comes from the screen size, not from the view's own size.
QSize phoneScreen()
{
    return kit::Application::shared().screenSize();
}

} // namespace

// A balance label, a caption and a word-wrapped rules text. The text label lets mouse events pass
// through, so it only shows text. It is as tall as a third of the screen.
RedPackbage::RedPackbage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("redPackbage"));
    kit::setBackgroundColor(this, kit::theme::kDivider);
    const int w = phoneScreen().width();
    kit::makeLabel({.parent = this, .text = QStringLiteral("红包余额："), .size = 16,
                    .color = kit::theme::kText})->setGeometry(20, 20, 200, 30);
    redValueLabel = kit::makeLabel({.parent = this, .text = QStringLiteral("0元"), .size = 20,
                                    .color = kit::theme::kRedPacketAmount});
    redValueLabel->setObjectName(QStringLiteral("redValueLabel"));
    redValueLabel->setAlignment(Qt::AlignCenter);
    redValueLabel->setStyleSheet(
        QStringLiteral("QLabel { background: white; border: 1px solid %1; }").arg(kit::css(kit::theme::kBorder)));
    // Shows "0元" until the red-packet reply sets the real balance.
    redValueLabel->setGeometry(20, 55, w - 40, 80);
    kit::makeLabel({.parent = this, .text = QStringLiteral("红包使用说明:"), .size = 14,
                    .color = kit::theme::kHintText})->setGeometry(20, 150, w * 3 / 4, 20);
    detailTextView = kit::makeLabel({.parent = this, .size = 14, .color = kit::theme::kHintText});
    detailTextView->setObjectName(QStringLiteral("detailTextView"));
    detailTextView->setWordWrap(true);
    detailTextView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detailTextView->setAttribute(Qt::WA_TransparentForMouseEvents);
    detailTextView->setGeometry(20, 180, w - 40, phoneScreen().height() / 3);
}

VouchersViewController::VouchersViewController(QObject *parent) : kit::ViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
    // Segment i of the status control therefore always stands for kTabs[i].
    for (const VoucherTab &tab : kTabs)
        m_titleArr.append(QString::fromUtf8(tab.title));
}

VouchersViewController::~VouchersViewController()
{
    // Clears the table's pointers to this controller so the table holds none once the controller
    // is destroyed.
    if (m_detailTableView) {
        m_detailTableView->setDataSource(nullptr);
        m_detailTableView->setDelegate(nullptr);
    }
}

QWidget *VouchersViewController::loadView()
{
    auto *view = new QWidget;
    kit::setBackgroundColor(view, kit::theme::kGroupedBackground);
    return view;
}

void VouchersViewController::viewDidLoad()
{
    // Covers the whole screen and stays hidden until the red-packet page is chosen.
    m_redPackbage = new RedPackbage(view());
    m_redPackbage->setGeometry(0, 0, phoneScreen().width(), phoneScreen().height());
    m_redPackbage->hide();
    m_titleControl = new SegmentedControl({QString::fromUtf8(rewards::kVoucherSegmentTitle),
                                           QString::fromUtf8(rewards::kRedPacketSegmentTitle)});
    m_titleControl->setObjectName(QStringLiteral("titleControl"));
    // 160 wide where the bar has room; between the back button and "使用说明"
    // on a narrow screen.
    m_titleControl->setPreferredSize(QSize(160, 29));
    m_titleControl->setTintColor(Qt::white);
    m_titleControl->setBackgroundColor(Qt::transparent);
    m_titleControl->setSelectedTitleColor(kit::theme::kAccent);
    connect(m_titleControl, &SegmentedControl::valueChanged, this, &VouchersViewController::buttonHit);
    navigationItem()->setTitleView(m_titleControl);
    // Building the voucher page calls changeList, which starts the first fetch.
    buildVoucherPage();
    setRulesButton();
}

void VouchersViewController::setRulesButton()
{
    // Re-set on every page switch; the item calls rightButtonItem.
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withTitle(QString::fromUtf8(rewards::kRulesButtonTitle), [this] { rightButtonItem(); }));
}

void VouchersViewController::buildVoucherPage()
{
    const int w = phoneScreen().width();
    const int h = phoneScreen().height();
    // The old base, with its status control, table and no-data view, is deleted later. The members
    // below are then pointed at the new children.
    if (m_baseView) {
        m_baseView->hide();
        m_baseView->deleteLater();
    }
    auto *base = new QWidget(view());
    base->setObjectName(QStringLiteral("baseView"));
    kit::setBackgroundColor(base, kit::theme::kGroupedBackground);
    base->setGeometry(0, 0, w, h - 10);
    m_baseView = base;

    m_segView = new SegmentedControl(m_titleArr, base);
    m_segView->setObjectName(QStringLiteral("segView"));
    m_segView->setGeometry(5, 5, w - 10, 35);
    m_segView->setTintColor(kit::theme::kTint);
    connect(m_segView, &SegmentedControl::valueChanged, this, &VouchersViewController::changeList);

    // The old table still exists until its deferred deletion, so it is detached from this
    // controller first.
    if (m_detailTableView) {
        m_detailTableView->setDataSource(nullptr);
        m_detailTableView->setDelegate(nullptr);
    }
    auto *table = new platform::TableView(platform::TableView::Style::Grouped, base);
    table->setObjectName(QStringLiteral("detailTableView"));
    // The table and the no-data view share one frame below the status control. The no-data view is
    // made later, so it lies on top until a reply hides one of the two.
    table->setGeometry(0, 45, w, h - 64);
    table->setBackgroundColor(kit::theme::kGroupedBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);
    m_detailTableView = table;

    auto *noData = new QWidget(base);
    noData->setObjectName(QStringLiteral("backNotView"));
    kit::setBackgroundColor(noData, kit::theme::kGroupedBackground);
    noData->setGeometry(0, 45, w, h - 64);
    const int vh = noData->height();
    auto *image = new platform::ImageView(rewardsImage(QStringLiteral("nothing")), noData);
    image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    image->setGeometry(w / 2 - 50, vh / 2 - 160, 100, 99);
    m_titleLabel = kit::makeLabel({.parent = noData, .size = 15, .color = kit::theme::kTertiaryText});
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setGeometry(w / 6, vh / 2 - 30, w * 2 / 3, 30);
    m_backNotView = noData;
    base->show();
    base->raise();
    // A new status control starts at index 0, so this fetches the unused tab.
    changeList();
}

void VouchersViewController::changeList()
{
    if (!m_segView)
        return;
    // qBound keeps the index inside kTabs' three entries.
    const int tab = qBound(0, m_segView->selectedSegmentIndex(), 2);
    // Rows of the previous tab are cleared before the request, so they are not shown while it
    // loads.
    m_dataSource.clear();
    m_detailTableView->reloadData();
    // Example: request 5 is in flight and the user switches tab, making the number 6. The reply
    // tagged 5 then fails the check below and is dropped.
    const int request = ++m_listRequest;
    QPointer<VouchersViewController> self(this);
    VLKSafeCenterRequest().getCouponList_complete(
        {{QStringLiteral("status"), QString::fromLatin1(kTabs[tab].status)}}, InvestCouponInformation::emptyRows(),
        [self, request, tab](bool ok, ReplyRows rows) {
            // Also drops the reply if the controller or its table has gone.
            if (!self || request != self->m_listRequest || !self->m_detailTableView)
                return;
            if (ok) {
                // Appends to the list emptied when this request began.
                self->m_dataSource += InvestCouponList(std::move(rows));
                self->m_backNotView->hide();
                self->m_detailTableView->show();
                self->m_detailTableView->reloadData();
                // Only after the unused tab loads does this ask the shared manager for the user's
                // account index.
                if (tab == 0)
                    VLKUrlRequest::sharedManager()->GetUserAccountIndex();
            } else {
                // Only a failed request shows the tab's no-data message; a success with zero rows
                // shows an empty table.
                self->m_detailTableView->hide();
                self->m_backNotView->show();
                self->m_backNotView->raise();
                kit::setPlainText(self->m_titleLabel, QString::fromUtf8(kTabs[tab].noData));
            }
        });
}

void VouchersViewController::buttonHit()
{
    setRulesButton();
    if (m_titleControl->selectedSegmentIndex() == kRedPacketPage) {
        if (m_baseView) {
            m_baseView->hide();
            m_baseView->deleteLater();
        }
        // A list still on its way belongs to the page just removed.
        ++m_listRequest;
        HudToast::showMessage(QStringLiteral("正在加载"));
        const int request = ++m_packRequest;
        QPointer<VouchersViewController> self(this);
        // The success flag is ignored; the HUD is hidden and the content is used either way.
        VLKSafeCenterRequest().getpackNote_complete({}, [self, request](bool, const QJsonValue &content) {
            HudToast::hideHUD();
            if (!self || request != self->m_packRequest || !self->m_redPackbage)
                return;
            RedPackbage *page = self->m_redPackbage;
            kit::setPlainText(page->detailTextView, rulesText(content, QStringLiteral("\n\n")));
            kit::setPlainText(page->redValueLabel,
                              platform::format(QStringLiteral("%d元"), platform::intValue(VLKUser::shareUser()->djj_mony_total())));
            page->show();
            page->raise();
        });
    } else {
        // Red-packet rules still on their way are no longer wanted.
        ++m_packRequest;
        // A rebuilt page starts again on the first status tab.
        buildVoucherPage();
        m_redPackbage->hide();
    }
}

void VouchersViewController::rightButtonItem()
{
    // Keeps the overlay so iknowButtonHit can close it later.
    m_backView = showVoucherRules(view());
}

void VouchersViewController::iknowButtonHit()
{
    if (m_backView)
        m_backView->iknowButton()->click();
}

int VouchersViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_dataSource.size());
}

platform::TableViewCell *VouchersViewController::tableView_cellForRowAtIndexPath(platform::TableView *,
                                                                                const platform::IndexPath &indexPath)
{
    // Falls back to the first tab when there is no status control.
    const int tab = m_segView ? qBound(0, m_segView->selectedSegmentIndex(), 2) : 0;
    const InvestCouponInformation &voucher = m_dataSource.at(indexPath.row);
    // Each row gets a newly built cell.
    InvestVouchersTableViewCell *cell = InvestVouchersTableViewCell::fromNib();
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    kit::setPlainText(cell->moneyLabel, voucher.faceValueText());
    kit::setPlainText(cell->usePlatformsLabel, voucher.content);
    kit::setPlainText(cell->timeLabel, voucher.validityText());
    kit::setPlainText(cell->useConditionLabel, voucher.voucher_remark);
    cell->vouchersImage->setImage(rewardsImage(QString::fromLatin1(kTabs[tab].image)));
    // Records which image name the cell shows.
    cell->vouchersImage->setProperty("imageName", QString::fromLatin1(kTabs[tab].image));
    // The used and overdue tabs grey out the amount, unit and condition; the platforms and time
    // lines keep their caption colour.
    if (kTabs[tab].grey) {
        for (QLabel *grey : {cell->moneyLabel.data(), cell->yuanLabel.data(), cell->useConditionLabel.data()})
            kit::setTextColor(grey, kit::theme::kInactive);
    }
    cell->setBackgroundColor(Qt::transparent);
    return cell;
}

void VouchersViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                               const platform::IndexPath &indexPath)
{
    // Rows have no selection action; a tap is undone at once.
    tableView->deselectRowAtIndexPath_animated(indexPath, true);
}
