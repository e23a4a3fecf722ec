/*
 * Runs the coupon picker screen, which has two segments. On load it builds a segmented header and
 * asks the server for two things: the unused vouchers for m_investMoney and the red-packet rules
 * text. Every table callback branches on onVoucherSegment(), so the table shows either one row per
 * voucher or a single red-packet row. A segment switch therefore only resets state, invalidates
 * m_segmentGeneration, locks the control and reloads. Voucher ticks live in m_selection, whose
 * three lists count as present only once m_listsSet is true. define() and defineButtonClick()
 * report the choice through NotificationCenter and pop the screen; m_confirming turns away
 * repeated clicks while one is under way.
 */
#include "rewards/coupons/picker/coupon_table_view_controller.h"

#include "app/shell/hud_toast.h"
#include "platform/kit/label.h"
#include "rewards/coupons/vouchers/invest_vouchers_table_view_cell.h"
#include "platform/core/format.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"
#include "rewards/coupons/coupons_names.h"
#include "rewards/coupons/picker/invest_redpaper_table_view_cell.h"
#include "rewards/coupons/views/rewards_images.h"
#include "rewards/coupons/views/rules_overlay.h"
#include "rewards/coupons/views/segmented_control.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_user.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QSize phoneScreen()
{
    // Screen size from the application singleton; the header, prompt, footer and row heights are
    // all derived from it.
    return kit::Application::shared().screenSize();
}

} // namespace

CouponTableViewController::CouponTableViewController(QObject *parent) : views::TableViewController(platform::TableView::Style::Plain, parent)
{
    // Hides the bottom bar while this screen is pushed and keeps the table from running under the
    // top bar.
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

CouponTableViewController::~CouponTableViewController()
{
    // The prompt's parent is the window, not this screen, so it is not destroyed with the
    // controller and is deleted here; deleteLater defers that to the event loop.
    if (m_promptView)
        m_promptView->deleteLater();
}

QVariant CouponTableViewController::money() const
{
    // Unset reads as an invalid QVariant, while the empty string left by a segment switch reads as
    // a valid empty string.
    return m_money ? QVariant(*m_money) : QVariant();
}

QVariant CouponTableViewController::selFlags() const
{
    // Until any list is set or made, all three list getters return an invalid QVariant, so "no
    // earlier choice" differs from empty lists.
    return m_listsSet ? QVariant(m_selection.selFlags) : QVariant();
}

void CouponTableViewController::setSelFlags(const QVariantList &flags)
{
    // Setting any one of the three lists marks all three as set; the other two keep whatever
    // m_selection already holds.
    m_listsSet = true;
    m_selection.selFlags = flags;
}

QVariant CouponTableViewController::uploadDataArr() const
{
    return m_listsSet ? QVariant(m_selection.uploadDataArr) : QVariant();
}

void CouponTableViewController::setUploadDataArr(const QStringList &ids)
{
    m_listsSet = true;
    m_selection.uploadDataArr = ids;
}

QVariant CouponTableViewController::userCoupon() const
{
    return m_listsSet ? QVariant(m_selection.userCoupon) : QVariant();
}

void CouponTableViewController::setUserCoupon(const QStringList &values)
{
    m_listsSet = true;
    m_selection.userCoupon = values;
}

bool CouponTableViewController::onVoucherSegment() const
{
    // Before viewDidLoad creates the control, the screen counts as on the voucher segment, so
    // calls made that early follow the voucher rules.
    return !m_segmentedControl || m_segmentedControl->selectedSegmentIndex() == kVoucherSegment;
}

void CouponTableViewController::makeListsWhenUnset()
{
    // A choice passed in by the setters before load is kept; only with none are fresh empty lists
    // made.
    if (m_listsSet)
        return;
    m_listsSet = true;
    m_selection = {};
}

void CouponTableViewController::viewDidLoad()
{
    platform::TableView *table = tableView();
    table->setBackgroundColor(kit::theme::kGroupedBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setTableFooterView(new QWidget);
    makeListsWhenUnset();

    m_segmentedControl = new SegmentedControl({QString::fromUtf8(rewards::kVoucherSegmentTitle), QString::fromUtf8(rewards::kRedPacketSegmentTitle)});
    m_segmentedControl->setTintColor(kit::theme::kTint);
    // investType "1" opens on the red-packet segment; any other value, the empty string included,
    // opens on vouchers.
    m_segmentedControl->setSelectedSegmentIndex(m_investType == QLatin1String("1") ? kRedPacketSegment : kVoucherSegment);
    connect(m_segmentedControl, &SegmentedControl::valueChanged, this,
            &CouponTableViewController::didClicksegmentedControlAction);
    // Owned by the table from the start, whether or not it is ever shown.
    m_headerView = new QWidget(table);
    m_headerView->hide();
    kit::setBackgroundColor(m_headerView, kit::theme::kGroupedBackground);
    m_headerView->resize(phoneScreen().width(), 35);
    m_segmentedControl->setParent(m_headerView);
    // Width follows the screen: on a 375-wide screen the control spans x 5 to 370.
    m_segmentedControl->setGeometry(5, 10, phoneScreen().width() - 10, 35);

    // Both requests start together; requestVoucherList returns at once on the red-packet segment,
    // so then only the rules text is fetched.
    requestVoucherList();
    requestPackNote();
    setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withTitle(QString::fromUtf8(rewards::kRulesButtonTitle), [this] { rightButtonItem(); }));
}

void CouponTableViewController::viewWillAppear(bool)
{
    // showPrompt does nothing while a prompt is already up; a voucher reply that arrives removes
    // it again.
    if (onVoucherSegment())
        showPrompt();
}

void CouponTableViewController::viewWillDisappear(bool)
{
    // The prompt sits on the window, which outlives this screen being covered or popped, so it has
    // to be taken off here.
    removePrompt();
}

// ---- Requests ----

void CouponTableViewController::requestVoucherList()
{
    if (!onVoucherSegment())
        return;
    // The QPointer lets the callbacks see whether the controller was destroyed while the request
    // was pending.
    QPointer<CouponTableViewController> self(this);
    // Taken before sending, so a segment switch made while waiting makes this reply stale.
    const platform::LatestRequest::Ticket generation = m_segmentGeneration.current();
    VLKSafeCenterRequest().getCouponList_complete(
        {{QStringLiteral("status"), QStringLiteral("notUse")}, {QStringLiteral("money"), m_investMoney}},
        InvestCouponInformation::emptyRows(), [self, generation](bool ok, ReplyRows rows) {
            // A list asked for before the last segment switch describes a
            // screen the user has left.
            if (!self || !self->m_segmentGeneration.isCurrent(generation))
                return;
            // No HUD is put up by this request; this hides the one requestPackNote showed when
            // both started together.
            HudToast::hideHUD();
            if (ok) {
                // The selection reads every voucher: all are made at once.
                self->m_dataArr = InvestCouponList(std::move(rows)).toList();
                // Makes sure the lists exist before takeList fills them against the new vouchers.
                self->makeListsWhenUnset();
                self->m_selection.takeList(self->m_dataArr);
                self->removePrompt();
                self->tableView()->reloadData();
            } else {
                // A reply with ok false shows the empty prompt, not an error toast; the failure
                // callback below handles the error toast.
                self->showPrompt();
            }
            // A segment switch locked the control until this answer came.
            if (self->m_segmentedControl)
                self->m_segmentedControl->setAcceptsTouches(true);
        },
        [self, generation] { segmentRequestFailed(self, generation); });
}

void CouponTableViewController::requestPackNote()
{
    // Shown before each rules fetch; whichever callback of either request runs first hides it.
    HudToast::showMessage(QStringLiteral("正在加载"));
    QPointer<CouponTableViewController> self(this);
    const platform::LatestRequest::Ticket generation = m_segmentGeneration.current();
    VLKSafeCenterRequest().getpackNote_complete(
        {},
        [self](bool, const QJsonValue &content) {
            // The HUD is hidden before the pointer check because it does not belong to this
            // screen.
            HudToast::hideHUD();
            if (!self)
                return;
            // This callback checks neither ok nor the ticket, so the rules text is stored
            // whichever segment is showing; the red-packet cell reads it on any later reload.
            self->m_packNote = rulesText(content, QStringLiteral("\n"));
            if (self->m_segmentedControl)
                self->m_segmentedControl->setAcceptsTouches(true);
            self->tableView()->reloadData();
        },
        [self, generation] { segmentRequestFailed(self, generation); });
}

void CouponTableViewController::segmentRequestFailed(const QPointer<CouponTableViewController> &self,
                                                     platform::LatestRequest::Ticket generation)
{
    // A request of a segment the user has since left leaves the newer one's
    // wait alone.
    if (!self || !self->m_segmentGeneration.isCurrent(generation))
        return;
    HudToast::hideHUD();
    // Only the newest request's failure gets here, so the toast and unlocking follow the segment
    // now showing.
    HudToast::showError(QString::fromUtf8(rewards::kRequestFailedToast));
    if (self->m_segmentedControl)
        self->m_segmentedControl->setAcceptsTouches(true);
}

// ---- Prompt ----

void CouponTableViewController::showPrompt()
{
    // At most one prompt exists at a time.
    if (m_promptView)
        return;
    // Before this view is in a window, for example on the first viewWillAppear, the key window
    // hosts the prompt; with neither there is nowhere to show it.
    kit::Window *host = window();
    if (!host)
        host = kit::Application::shared().keyWindow();
    if (!host)
        return;
    const int w = phoneScreen().width();
    const int h = phoneScreen().height();
    auto *prompt = new QWidget(host);
    prompt->setObjectName(QStringLiteral("promptView"));
    prompt->setProperty("tag", kPromptTag);
    kit::setBackgroundColor(prompt, kit::theme::kGroupedBackground);
    auto *image = new platform::ImageView(rewardsImage(QStringLiteral("nothing")), prompt);
    image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // On a 375×667 screen the image sits at x 127, y 133, sized 100×99, and the label at x 32, y
    // 283, 300 wide.
    image->setGeometry(w / 2 - 60, h / 2 - 200, 100, 99);
    QLabel *label = kit::makeLabel({.parent = prompt, .text = QString::fromUtf8(kPromptText)});
    label->setObjectName(QStringLiteral("titleLabel"));
    label->setAlignment(Qt::AlignCenter);
    kit::setTextColor(label, kit::theme::kTertiaryText);
    label->setGeometry(w / 6 - 30, h / 2 - 50, w * 4 / 5, 30);
    host->addOverlay(prompt, false);
    // Once on the window, the prompt starts 110 down and is 10 narrower than the screen.
    prompt->setGeometry(1, 110, w - 10, h);
    m_promptView = prompt;
}

void CouponTableViewController::removePrompt()
{
    if (!m_promptView)
        return;
    // Hidden at once because deleteLater only destroys it on a later pass of the event loop.
    m_promptView->hide();
    m_promptView->deleteLater();
    m_promptView = nullptr;
}

// ---- Rules overlay ----

void CouponTableViewController::rightButtonItem()
{
    // The overlay is kept so iknowButtonHit can close it through its own button; the QPointer
    // clears when the overlay is destroyed.
    m_backView = showVoucherRules(view());
}

void CouponTableViewController::iknowButtonHit()
{
    if (m_backView)
        m_backView->iknowButton()->click();
}

// ---- Segments ----

void CouponTableViewController::didClicksegmentedControlAction()
{
    // Invalidating first makes pending requests from the segment just left stale for the ticket
    // checks in requestVoucherList and segmentRequestFailed.
    m_segmentGeneration.invalidate();
    if (onVoucherSegment()) {
        makeListsWhenUnset();
        requestVoucherList();
    } else {
        removePrompt();
        // Leaving the vouchers drops their selection.
        m_listsSet = false;
        m_selection = {};
        requestPackNote();
    }
    // On either side the typed amount becomes an empty but set string, so money() reads "" rather
    // than invalid.
    m_money = QString();
    // Touches stay off until the new segment's request answers; each success and failure callback
    // turns them back on.
    m_segmentedControl->setAcceptsTouches(false);
    tableView()->reloadData();
}

// ---- Table ----

int CouponTableViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    // The red-packet segment is always one row; the voucher segment has one row per voucher, zero
    // until the list arrives.
    return onVoucherSegment() ? int(m_dataArr.size()) : 1;
}

double CouponTableViewController::tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // The red-packet row fills the screen less 120, for example 547 on a 667-tall screen.
    return onVoucherSegment() ? 130 : phoneScreen().height() - 120;
}

double CouponTableViewController::tableView_heightForFooterInSection(platform::TableView *, int)
{
    // The confirm footer exists only while at least one voucher is listed.
    return onVoucherSegment() && !m_dataArr.isEmpty() ? 50 : 0;
}

QWidget *CouponTableViewController::tableView_viewForHeaderInSection(platform::TableView *, int)
{
    return m_headerView;
}

QWidget *CouponTableViewController::tableView_viewForFooterInSection(platform::TableView *, int)
{
    if (!onVoucherSegment() || m_dataArr.isEmpty())
        return nullptr;
    // Made once and reused across reloads; the QPointer lets a new one be made if it is ever
    // destroyed.
    if (m_footerButton)
        return m_footerButton;
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("defineFooterButton"));
    kit::setButtonTitle(button, QStringLiteral("确定"));
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " font-size: 15px; }")
                              .arg(kit::css(kit::theme::kAccent)));
    button->resize(phoneScreen().width(), 50);
    connect(button, &QPushButton::clicked, this, &CouponTableViewController::define);
    m_footerButton = button;
    return button;
}

platform::TableViewCell *CouponTableViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                   const platform::IndexPath &indexPath)
{
    if (!onVoucherSegment()) {
        // The red-packet row is not dequeued: every reload builds and wires a new cell.
        auto *cell = new InvestRedpaperTableViewCell;
        QLineEdit *field = cell->MoneyTextField;
        // textEdited fires only on user edits, so the setText calls below and in
        // moneyTextFieldEditingChanged do not re-enter the handler.
        connect(field, &QLineEdit::textEdited, this, [this, field] { moneyTextFieldEditingChanged(field); });
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Keys and pastes that would leave anything but an amount are refused
        // whole.
        field->setValidator(new QRegularExpressionValidator(RedPacketAmount::pattern(), field));
        // A typed or passed-in amount is put back on every reload; an empty one leaves the
        // placeholder showing.
        if (m_money && !m_money->isEmpty())
            cell->MoneyTextField->setText(*m_money);
        // The balance shows as a whole number through intValue.
        kit::setPlainText(cell->RedEnvelopeMoneyLabel,
                          platform::format(QStringLiteral("%d"), platform::intValue(VLKUser::shareUser()->djj_mony_total())));
        kit::setPlainText(cell->messageLabel, m_packNote);
        connect(cell->defineButton, &QPushButton::clicked, this, &CouponTableViewController::defineButtonClick);
        // The single full-screen row turns scrolling off; the voucher path turns it back on.
        tableView->setScrollEnabled(false);
        return cell;
    }
    // The row is within m_dataArr because the row count comes from its size.
    const InvestCouponInformation &voucher = m_dataArr.at(indexPath.row);
    InvestVouchersTableViewCell *cell = InvestVouchersTableViewCell::fromNib();
    kit::setPlainText(cell->moneyLabel, voucher.faceValueText());
    kit::setPlainText(cell->usePlatformsLabel, voucher.content);
    kit::setPlainText(cell->timeLabel, voucher.validityText());
    cell->vouchersImage->setImage(rewardsImage(QStringLiteral("Available")));
    kit::setPlainText(cell->useConditionLabel, platform::format(QStringLiteral("%@"), voucher.voucher_remark));
    // With no flags yet, the cell keeps its default tick state and image.
    if (!m_selection.selFlags.isEmpty()) {
        const bool ticked = m_selection.isTicked(indexPath.row);
        cell->setIsSelect(ticked);
        cell->selectImage->setImage(rewardsImage(ticked ? QStringLiteral("Selected") : QStringLiteral("113")));
    }
    // The voucher segment's title carries the count, refreshed with each voucher cell; three
    // vouchers give 代金券(3).
    m_segmentedControl->setTitle_forSegmentAtIndex(
        platform::format(QStringLiteral("代金券(%lu)"), qulonglong(m_dataArr.size())), kVoucherSegment);
    cell->setBackgroundColor(Qt::transparent);
    tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    tableView->setScrollEnabled(true);
    return cell;
}

bool CouponTableViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // A voucher ticks or unticks; the red packet's rows only show.
    return onVoucherSegment();
}

void CouponTableViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                  const platform::IndexPath &indexPath)
{
    // Taps on the red-packet row are ignored.
    if (!onVoucherSegment())
        return;
    // The cap comes from the amount being invested; toggle reports OverCap when a tick would pass
    // it, and the toast shows the cap's text.
    const VoucherCap cap(m_investMoney);
    if (m_selection.toggle(m_dataArr, indexPath.row, cap) == CouponSelection::Tick::OverCap)
        HudToast::showError(platform::format(QStringLiteral("您当前投资金额最多可用%@元代金券"), cap.text()));
    // The reload repaints the ticks from m_selection.
    tableView->reloadData();
}

// ---- Confirmations ----

void CouponTableViewController::define()
{
    // A second click while the screen leaves reports nothing more.
    if (m_confirming)
        return;
    m_confirming = true;
    // The choice is read from the selection and list before anything is changed.
    const CouponChoiceInfo info = m_selection.choice(m_dataArr);
    // Reset so money() reads invalid afterwards.
    m_money.reset();
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // The red-packet notification goes out with no object, which withdraws any red packet, before
    // the voucher choice is posted.
    center.post(QString::fromUtf8(rewards::kRedPacketNotification));
    center.post(QString::fromUtf8(rewards::kVoucherNotification), info.toMap());
    if (kit::NavigationController *stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void CouponTableViewController::moneyTextFieldEditingChanged(QLineEdit *field)
{
    if (!field)
        return;
    // check measures the text against the red-packet balance and returns the amount to keep; when
    // it is over the balance, the field is rewritten to that amount.
    const RedPacketAmount amount = RedPacketAmount::check(field->text(), VLKUser::shareUser()->djj_mony_total());
    m_money = amount.money;
    if (amount.overBalance) {
        HudToast::showError(QStringLiteral("红包余额不足"));
        field->setText(amount.money);
    }
}

void CouponTableViewController::defineButtonClick()
{
    // One confirmation at a time: a click while the server's answer is on
    // its way (or after it let the screen go) reports nothing more.
    if (m_confirming)
        return;
    m_confirming = true;
    // No typed amount confirms zero.
    if (!m_money)
        m_money = QStringLiteral("0");
    QPointer<CouponTableViewController> self(this);
    // The server's answer gates the confirmation; its content is read only as the alert text when
    // ok is false.
    VLKSafeCenterRequest().getUserFriendCount(
        [self](bool ok, const QJsonValue &content) {
            if (!self)
                return;
            if (!ok) {
                // A refused confirmation may be tried again.
                self->m_confirming = false;
                kit::AlertView(QStringLiteral("温馨提示"), platform::textValue(content), nullptr, QStringLiteral("确定")).show();
                return;
            }
            // The amount is turned into plain text before it is posted; the screen is popped
            // first, then the notification goes out.
            const QString money = RedPacketAmount::plainText(self->m_money.value_or(QString()));
            if (kit::NavigationController *stack = self->navigationController())
                stack->popViewControllerAnimated(true);
            platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(rewards::kRedPacketNotification), money);
        },
        // Nothing came back: both confirmations may be tried again.
        [self] {
            if (!self)
                return;
            self->m_confirming = false;
            HudToast::showError(QString::fromUtf8(rewards::kRequestFailedToast));
        });
}
