/*
 * Implements the experience-gold screen: a summary header floating over the table, a list of items
 * with one action button each, and a rules overlay. loadData sends a summary request and a list
 * request, both tagged with a LatestRequest ticket so replies from older loads are dropped. Each
 * accepted reply stores its model and reloads the table. The header is built on the first
 * section-header request as a child of the viewport; the table gets an empty 200-point slot, and
 * placeHeader keeps the header at m_topInset. Row buttons map through TasteButton to per-row
 * handlers, server replies end in showAlert, and alert answers reload, pop to root or switch tab.
 */
#include "rewards/coupons/taste/experience_gold_table_view_controller.h"

#include "app/shell/hud_toast.h"
#include "app/shell/screen_inputs.h"
#include "platform/core/format.h"
#include "platform/core/notification_center.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "rewards/coupons/coupons_names.h"
#include "rewards/coupons/views/rewards_images.h"
#include "rewards/coupons/views/rules_overlay.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_user.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Layouts use the application's screen width, not the table's width, so they assume the list spans
// the screen.
QSize phoneScreen()
{
    return kit::Application::shared().screenSize();
}

// A row's button, filled with its state's colour.
QString commitButtonStyle(const QColor &background)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 5px;"
                          " font-size: 15px; }")
        .arg(kit::css(background));
}

// A value as the server sent it ("10%" too), "0" for one no screen shows.
QString valueText(const QJsonValue &value)
{
    return platform::asSentText(value, QStringLiteral("0"));
}

// A summary value: nothing before the summary has come.
QString summaryText(const QJsonValue &value)
{
    // An undefined value gives an empty string, so a label stays blank instead of showing "0". Any
    // other value, null included, goes through valueText.
    return value.isUndefined() ? QString() : valueText(value);
}

QString sessionUserId()
{
    // Read again on every call, so each request carries the user of the current session.
    return platform::textValue(VLKUser::shareUser()->user_id());
}

VLKSafeCenterRequest::Parameters itemParameters(const TasteCashListInformation &item)
{
    // Parameters shared by the use and collect requests: the current user plus the item's
    // taste_id. The third pair is sent as written.
    return {{QStringLiteral("user_id"), sessionUserId()},
            {QStringLiteral("taste_id"), item.taste_id},
            {QStringLiteral("divce"), QStringLiteral("ios")}};
}

// The height of `text` at the label's font within its width, plus 10.
int labelLenthForString(const QString &text, QLabel *label)
{
    // A 100000-pixel-tall box at the label's width lets word wrap run without a height limit, so
    // the label's width must already be final. For example, text that wraps to 51 pixels yields
    // 61.
    const QRect bounds = QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 100000),
                                                                   Qt::TextWordWrap, text);
    return bounds.height() + 10;
}

} // namespace

// ---- Row ----

ExperienceGoldListTableViewCell::ExperienceGoldListTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kNibName), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    backgroudView = new QWidget(content);
    backgroudView->setObjectName(QStringLiteral("backgroudView"));
    backgroudView->setAttribute(Qt::WA_StyledBackground);
    // The #backgroudView selector keeps the white fill and rounded corners off the child labels.
    // WA_StyledBackground makes a plain QWidget paint that style.
    backgroudView->setStyleSheet(QStringLiteral("#backgroudView { background: white; border-radius: 10px; }"));
    titlLabel = kit::makeLabel({.parent = backgroudView, .name = "titlLabel", .size = 16,
                                .color = kit::theme::kText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    dateLabel = kit::makeLabel({.parent = backgroudView, .name = "dateLabel", .size = 14,
                                .color = kit::theme::kHintText, .alignment = Qt::AlignRight | Qt::AlignVCenter});
    amountMoney = kit::makeLabel({.parent = backgroudView, .name = "amountMoney", .size = 19,
                                  .color = kit::theme::kAmount, .alignment = Qt::AlignCenter});
    annualyield = kit::makeLabel({.parent = backgroudView, .name = "annualyield", .size = 20,
                                  .color = kit::theme::kCaptionText, .alignment = Qt::AlignCenter});
    profit = kit::makeLabel({.parent = backgroudView, .name = "profit", .size = 19, .color = kit::theme::kAmount,
                             .alignment = Qt::AlignCenter});
    // Captions are stored in column order; resizeEvent places caption i under value column i.
    for (const char *caption : {"体验金(元)", "年化收益", "预期收益(元)"})
        m_captions.append(kit::makeLabel({.parent = backgroudView, .text = QString::fromUtf8(caption), .size = 13,
                                          .color = kit::theme::kHintText, .alignment = Qt::AlignCenter}));
    comitButton = new QPushButton(backgroudView);
    comitButton->setObjectName(QStringLiteral("comitButton"));
    // This is the idle colour. cellForRow restyles the button only when the row's status supplies
    // a valid colour.
    comitButton->setStyleSheet(commitButtonStyle(kit::theme::kIdleButton));
}

void ExperienceGoldListTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // The panel is inset 10 points on the left, top and right and 5 at the bottom. For a 375x180
    // row the panel is 355x165, each third is 118 and the button sits at y=111 with width 325.
    backgroudView->setGeometry(10, 10, width() - 20, height() - 15);
    const int w = backgroudView->width();
    titlLabel->setGeometry(15, 10, w / 2, 24);
    dateLabel->setGeometry(w / 2, 10, w / 2 - 15, 24);
    // Integer thirds: 3*118=354, so one pixel of the 355-wide panel stays right of the profit
    // column.
    const int third = w / 3;
    amountMoney->setGeometry(0, 48, third, 28);
    annualyield->setGeometry(third, 48, third, 28);
    profit->setGeometry(2 * third, 48, third, 28);
    for (int i = 0; i < m_captions.size(); ++i)
        m_captions.at(i)->setGeometry(i * third, 78, third, 18);
    comitButton->setGeometry(15, backgroudView->height() - 54, w - 30, 40);
}

// ---- Screen ----

ExperienceGoldTableViewController::ExperienceGoldTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Plain, parent)
{
    setHidesBottomBarWhenPushed(true);
    setExtendsUnderTopBar(false);
}

void ExperienceGoldTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    loadData();
    platform::TableView *table = tableView();
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    table->setBackgroundColor(kit::theme::kExperienceBackground);
    table->setTableFooterView(new QWidget);
    // The right bar button opens the usage detail screen through rightButtonItemHit.
    navigationItem()->setRightBarButtonItem(
        kit::BarButtonItem::withTitle(QStringLiteral("使用明细"), [this] { rightButtonItemHit(); }));
}

void ExperienceGoldTableViewController::loadData()
{
    const VLKSafeCenterRequest::Parameters user{{QStringLiteral("user_id"), sessionUserId()}};
    // Each load answers for itself: its replies replace what an earlier
    // load showed, and an earlier load's late replies are dropped.
    const platform::LatestRequest::Ticket load = m_load.next();
    // The callbacks hold a QPointer, so a reply arriving after the screen is destroyed touches
    // nothing.
    QPointer<ExperienceGoldTableViewController> self(this);
    // The summary reply is ignored if the screen is gone, a newer load has started or the request
    // failed; on failure the previous summary stays. Otherwise it replaces the stored summary,
    // refreshes the labels if the header exists, and reloads.
    VLKSafeCenterRequest().showMyTaste_complete(user, [self, load](bool ok, const QJsonValue &content) {
        if (!self || !self->m_load.isCurrent(load) || !ok)
            return;
        self->m_tasteHeaderInfo = TasteHeaderInformation::fromJson(content.toObject());
        self->fillHeader();
        self->tableView()->reloadData();
    });
    // Cleared before the request, so until the reply arrives the data source reports the single
    // empty placeholder row.
    m_dataSourceArray.clear();
    HudToast::showMessage(QStringLiteral("正在加载..."));
    // A stale reply returns before touching the HUD, so the newer load's spinner stays up. If the
    // screen is gone the HUD is still hidden, and a failed reply keeps the cleared list.
    const auto received = [self, load](bool ok, ReplyRows rows) {
        if (self && !self->m_load.isCurrent(load))
            return;
        HudToast::hideHUD();
        if (!self || !ok)
            return;
        self->m_dataSourceArray = TasteCashList(std::move(rows));
        self->tableView()->reloadData();
    };
    VLKSafeCenterRequest().getTasteCashList_complete(user, TasteCashListInformation::emptyRows(), received);
}

QWidget *ExperienceGoldTableViewController::tableView_viewForHeaderInSection(platform::TableView *, int)
{
    // Built once; later calls return the same slot, so the header and its labels are created one
    // time only.
    if (m_headerSlot)
        return m_headerSlot;
    const int w = phoneScreen().width();
    auto *slot = new QWidget;
    // The slot is empty and only reserves the 200 points that tableView_heightForHeaderInSection
    // reports. The visible header is drawn over it.
    slot->setObjectName(QStringLiteral("summaryHeaderSlot"));
    slot->resize(w, 200);
    m_headerSlot = slot;
    // Over the list's rows, not among them: it goes where the top inset
    // puts it.
    auto *header = new QWidget(tableView()->viewport());
    header->setObjectName(QStringLiteral("summaryHeader"));
    // The filter makes placeHeader run whenever the viewport is resized.
    tableView()->viewport()->installEventFilter(this);
    kit::setBackgroundColor(header, kit::theme::kExperienceBackground);
    header->resize(w, 200);
    auto *panel = new QWidget(header);
    kit::setBackgroundColor(panel, Qt::white);
    panel->setGeometry(0, 0, w, 170);
    m_experienceAllMoneyLabel = kit::makeLabel({.parent = panel, .name = "experienceAllMoneyLabel", .size = 20,
                                                .color = kit::theme::kAmount, .alignment = Qt::AlignCenter});
    m_experienceAllMoneyLabel->setGeometry(w / 4, 10, w / 2, 40);
    auto *icon = new platform::ImageView(rewardsImage(QStringLiteral("zonge")), panel);
    icon->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // The 12-point icon spans w/2-62 to w/2-50, ending where the 100-wide caption beside it
    // starts.
    icon->setGeometry(w / 2 - 62, 60, 12, 12);
    kit::makeLabel({.parent = panel, .text = QStringLiteral("体验金总额(元)"), .size = 14, .color = kit::theme::kText,
                    .alignment = Qt::AlignCenter})->setGeometry(w / 2 - 50, 60, 100, 12);
    const char *captions[] = {"可用体验金(元)", "已收收益(元)", "待收收益(元)"};
    // These three arrays run in parallel: index i binds a caption, the member that receives the
    // value label, and that label's object name.
    QPointer<QLabel> *values[] = {&m_nouseExperienceLabel, &m_haveUseExperienceLabel, &m_overridLabel};
    const char *names[] = {"nouseExperienceLabel", "haveUseExperienceLabel", "overridLabel"};
    // Column centres are w/6, w/2 and 5w/6. For w=375 the centres are 62, 187 and 312 and each
    // column is 115 wide, with values at y=110 above captions at y=140.
    const int cw = w / 3 - 10;
    for (int i = 0; i < 3; ++i) {
        const int centre = w * (2 * i + 1) / 6;
        kit::makeLabel({.parent = panel, .text = QString::fromUtf8(captions[i]), .size = 14,
                        .color = kit::theme::kHintText,
                        .alignment = Qt::AlignCenter})->setGeometry(centre - cw / 2, 140, cw, 14);
        *values[i] = kit::makeLabel({.parent = panel, .name = names[i], .size = 17, .color = kit::theme::kText,
                                     .alignment = Qt::AlignCenter});
        (*values[i])->setGeometry(centre - cw / 2, 110, cw, 20);
    }
    for (int i = 1; i <= 2; ++i) {
        auto *divider = new QWidget(panel);
        kit::setBackgroundColor(divider, kit::theme::kLightSeparator);
        // The dividers sit at w/3 and 2w/3, which is 125 and 250 for w=375, between the columns.
        divider->setGeometry(w * i / 3, 100, 1, 50);
    }
    auto *link = new QPushButton(header);
    link->setObjectName(QStringLiteral("userDetailButton"));
    kit::setButtonTitle(link, QStringLiteral("体验金获取及使用说明"));
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                       " font-size: 14px; text-align: right; padding-right: 16px; }")
                            .arg(kit::css(kit::theme::kAccent)));
    // The link sits in the 30-point band below the 170-point white panel.
    link->setGeometry(w - 180, 180, 180, 18);
    connect(link, &QPushButton::clicked, this, &ExperienceGoldTableViewController::userDetailBtnHit);
    m_header = header;
    // A summary may have arrived before the header existed, so the labels are filled now.
    // placeHeader then applies the current inset.
    fillHeader();
    placeHeader();
    header->show();
    // The table gets the empty slot; the header stays a child of the viewport.
    return slot;
}

bool ExperienceGoldTableViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the header's parent are handled here; every event is still passed on to the
    // base class.
    if (event->type() == QEvent::Resize && m_header && watched == m_header->parentWidget())
        placeHeader();
    return views::TableViewController::eventFilter(watched, event);
}

void ExperienceGoldTableViewController::placeHeader()
{
    if (!m_header)
        return;
    // The width follows the viewport and the height is fixed at 200. raise keeps the header above
    // the rows drawn in the same viewport.
    m_header->setGeometry(0, m_topInset, tableView()->viewport()->width(), 200);
    m_header->raise();
}

void ExperienceGoldTableViewController::fillHeader()
{
    if (!m_header)
        return;
    // value_or lets the labels be filled before the first summary reply has arrived.
    const TasteHeaderInformation info = m_tasteHeaderInfo.value_or(TasteHeaderInformation{});
    kit::setPlainText(m_experienceAllMoneyLabel, summaryText(info.total));
    kit::setPlainText(m_nouseExperienceLabel, summaryText(info.avaliable_money));
    kit::setPlainText(m_haveUseExperienceLabel, summaryText(info.getted_interest));
    kit::setPlainText(m_overridLabel, summaryText(info.will_interest));
}

int ExperienceGoldTableViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    // An empty list still reports one row, the placeholder. The height and cell methods test the
    // same emptiness, so all three agree.
    return m_dataSourceArray.isEmpty() ? 1 : int(m_dataSourceArray.size());
}

double ExperienceGoldTableViewController::tableView_heightForRowAtIndexPath(platform::TableView *,
                                                                           const platform::IndexPath &)
{
    // The placeholder is half the screen height plus 100, so a 667-tall screen gives 433.5. Item
    // rows are 180.
    return m_dataSourceArray.isEmpty() ? phoneScreen().height() / 2.0 + 100 : 180;
}

std::optional<TasteCashListInformation> ExperienceGoldTableViewController::item(int row) const
{
    // Button handlers keep the row captured when the cell was made. If a reload shrinks the list,
    // the index can fall out of range and the action is dropped.
    if (row < 0 || row >= m_dataSourceArray.size())
        return std::nullopt;
    return m_dataSourceArray.at(row);
}

platform::TableViewCell *ExperienceGoldTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    const int w = phoneScreen().width();
    // The placeholder cell is built anew on every call and is never reused.
    if (m_dataSourceArray.isEmpty()) {
        auto *cell = new platform::TableViewCell;
        cell->setObjectName(QStringLiteral("emptyRow"));
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(kit::theme::kExperienceBackground);
        auto *image = new platform::ImageView(rewardsImage(QStringLiteral("noexperience")), cell->contentView());
        image->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
        image->setGeometry(w / 2 - 40, 70, 80, 70);
        kit::makeLabel({.parent = cell->contentView(), .text = QStringLiteral("您暂无体验金"), .size = 15,
                        .color = kit::theme::kTertiaryText,
                        .alignment = Qt::AlignCenter})->setGeometry(w / 4, 160, w / 2, 20);
        return cell;
    }
    const TasteCashListInformation info = m_dataSourceArray.at(indexPath.row);
    // Item cells are created fresh each time, so each cell holds only the connections made below.
    auto *cell = new ExperienceGoldListTableViewCell;
    cell->setBackgroundColor(kit::theme::kExperienceBackground);
    kit::setPlainText(cell->titlLabel, info.titleText());
    kit::setPlainText(cell->dateLabel, info.termText());
    kit::setPlainText(cell->amountMoney, info.moneyText());
    kit::setPlainText(cell->annualyield, valueText(QJsonValue(info.rate)));
    kit::setPlainText(cell->profit, valueText(QJsonValue(info.interest)));
    // forStatus decides title, colour, touch behaviour and action. An empty title or an invalid
    // colour keeps what the constructor set.
    const TasteButton button = TasteButton::forStatus(info.taste_status);
    if (!button.title.isEmpty())
        kit::setButtonTitle(cell->comitButton, button.title);
    if (button.background.isValid()) {
        cell->comitButton->setStyleSheet(commitButtonStyle(button.background));
    }
    // When ignoresTouches is set, the button is still drawn but clicks pass through it, so the
    // connection below never fires.
    cell->comitButton->setAttribute(Qt::WA_TransparentForMouseEvents, button.ignoresTouches);
    // The row is captured by value. Each connection uses this as context, so it ends when the
    // controller is destroyed.
    const int row = indexPath.row;
    using A = TasteButton::Action;
    switch (button.action) {
    case A::Use: connect(cell->comitButton, &QPushButton::clicked, this, [this, row] { userButtonHit(row); }); break;
    case A::Collect: connect(cell->comitButton, &QPushButton::clicked, this, [this, row] { getButtonHit(row); }); break;
    case A::Share: connect(cell->comitButton, &QPushButton::clicked, this, [this, row] { shareButtonHit(row); }); break;
    case A::Locked: connect(cell->comitButton, &QPushButton::clicked, this, [this, row] { userButtonHit2(row); }); break;
    case A::None: break;
    }
    return cell;
}

// ---- Item actions ----

void ExperienceGoldTableViewController::userButtonHit(int row)
{
    const std::optional<TasteCashListInformation> info = item(row);
    if (!info)
        return;
    HudToast::showMessage(QStringLiteral("正在加载..."));
    QPointer<ExperienceGoldTableViewController> self(this);
    // Only a reply whose taste_status reads 1 shows the success alert; other statuses just hide
    // the HUD. The alert's button later reloads the list.
    VLKSafeCenterRequest().toUseTaste_complete(itemParameters(*info), [self](bool ok, const QJsonValue &content) {
        if (!ok)
            return;
        HudToast::hideHUD();
        // The HUD is hidden even when the screen is already gone; the alert needs the screen.
        if (self && platform::intValue(contentObject(content).value(QLatin1StringView("taste_status"))) == 1)
            self->showAlert(kUsedAlert);
    });
}

void ExperienceGoldTableViewController::getButtonHit(int row)
{
    const std::optional<TasteCashListInformation> info = item(row);
    if (!info)
        return;
    HudToast::showMessage(QStringLiteral("正在加载..."));
    QPointer<ExperienceGoldTableViewController> self(this);
    VLKSafeCenterRequest().useTasteCashDetail_complete(itemParameters(*info), [self](bool ok, const QJsonValue &content) {
        if (!ok)
            return;
        HudToast::hideHUD();
        if (!self)
            return;
        const int status = platform::intValue(contentObject(content).value(QLatin1StringView("invest_status")));
        // An invest_status of 1 shows the collected alert. Any other value asks the user to invest
        // first.
        self->showAlert(status == 1 ? kCollectedAlert : kInvestFirstAlert);
    });
}

void ExperienceGoldTableViewController::userButtonHit2(int)
{
    // No request is sent; a locked item always answers with the same prompt.
    showAlert(kLockedAlert);
}

void ExperienceGoldTableViewController::shareButtonHit(int row)
{
    const std::optional<TasteCashListInformation> info = item(row);
    if (!info)
        return;
    // The back button title is set before the segue, so it is in place for the pushed share
    // screen.
    navigationItem()->setBackBarButtonItem(
        kit::BarButtonItem::withTitle(QStringLiteral("返回"), {}, kit::BarButtonItem::Style::Done));
    // The item's taste_id travels as the sender and is read back in prepareForSegue_sender.
    performSegueWithIdentifier_sender(QString::fromUtf8(rewards::kShareExperienceSegue), info->taste_id);
}

void ExperienceGoldTableViewController::rightButtonItemHit()
{
    navigationItem()->setBackBarButtonItem(
        kit::BarButtonItem::withTitle(QStringLiteral("返回"), {}, kit::BarButtonItem::Style::Done));
    performSegueWithIdentifier_sender(QString::fromUtf8(rewards::kExperienceDetailSegue));
}

void ExperienceGoldTableViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    // Only the share segue needs setup; the usage detail segue receives nothing.
    if (segue.identifier() != QLatin1String(rewards::kShareExperienceSegue))
        return;
    auto *share = qobject_cast<screens::ExperienceShareInput *>(segue.destinationViewController());
    if (!share)
        return;
    share->setExperienceID(sender.toString());
    share->setUserID(sessionUserId());
}

void ExperienceGoldTableViewController::showAlert(int tag)
{
    const QString cancel = QStringLiteral("取消");
    const QString ok = QStringLiteral("确定");
    // The optional lets an unknown tag return without building any alert.
    std::optional<kit::AlertView> alert;
    switch (tag) {
    case kUsedAlert:
        alert.emplace(QString(), QStringLiteral("恭喜你，体验金使用成功\n到期后领取收益"), this, ok);
        break;
    case kCollectedAlert:
        alert.emplace(QString(), QStringLiteral("恭喜你，收益领取成功\n请到“账户/可用现金”中查看"), this, ok);
        break;
    case kInvestFirstAlert:
        // In two-button alerts the handler treats index 1 as the 确定 button and anything else as
        // cancel.
        alert.emplace(QString(), QStringLiteral("投任意资产品后,\n才可领取体验金收益,是否去投资？"), this, cancel,
                      QStringList{ok});
        break;
    case kLockedAlert:
        alert.emplace(QStringLiteral("温馨提示"),
                      QStringLiteral("投资一笔普通产品(不含新手标)后，才可使用体验金，是否去投资？"), this, cancel,
                      QStringList{ok});
        break;
    default:
        return;
    }
    // The tag is how alertView_clickedButtonAtIndex tells which alert was answered.
    alert->setTag(tag);
    alert->show();
}

void ExperienceGoldTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    switch (alertView.tag()) {
    // Single-button alerts reload on any press, so the rows show their new statuses.
    case kUsedAlert:
    case kCollectedAlert:
        loadData();
        break;
    case kInvestFirstAlert:
        if (buttonIndex != 1)
            return;
        // The stack is popped to its root before the notification is posted.
        if (kit::NavigationController *stack = navigationController())
            stack->popToRootViewControllerAnimated(false);
        platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(rewards::kBrowseFirstNotification));
        break;
    case kLockedAlert:
        if (buttonIndex != 1)
            return;
        // The locked prompt's confirm switches to tab index 1 and pops nothing.
        if (kit::TabBarController *tabs = tabBarController())
            tabs->setSelectedIndex(1);
        break;
    default:
        break;
    }
}

void ExperienceGoldTableViewController::scrollViewDidScroll(platform::TableView *tableView)
{
    // tasteHeaderInset gives a value only for some offsets; otherwise the last inset stays.
    // placeHeader runs on every scroll either way.
    if (const std::optional<int> inset = tasteHeaderInset(tableView->contentOffset()))
        m_topInset = *inset;
    placeHeader();
}

// ---- Rules overlay ----

void ExperienceGoldTableViewController::userDetailBtnHit()
{
    RulesOverlay *overlay = RulesOverlay::show(QStringLiteral("体验金使用说明"), view());
    // The overlay is kept so iknowButtonHit can reach its button later.
    m_backView = overlay;
    const QRect frame = overlay->contentRect();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("rulesScrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page is 1.8 times the view's height, so the bar is always there;
    // the lines end before it.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *page = new QWidget;
    kit::setBackgroundColor(page, Qt::white);
    // The vertical bar is always shown, so its width is taken off the page and the text never runs
    // under it.
    const int w = frame.width() - scroll->verticalScrollBar()->sizeHint().width();
    // The page starts at 1.8 times the content height; step 564 enlarges it if the text needs
    // more.
    page->resize(w, int(frame.height() * 1.8));
    const bool narrow = phoneScreen().width() == 320;
    int y = 0;
    // On a 320-point screen every label of the page steps down to 14.
    const auto heading = [&](const char *text, int gap) {
        y += gap;
        QLabel *l = kit::makeLabel({.parent = page, .text = QString::fromUtf8(text), .size = narrow ? 14 : 15,
                                    .color = kit::theme::kTint, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
        l->setGeometry(0, y, w, 20);
        y += 20;
        return l;
    };
    const auto paragraph = [&](const char *text) {
        QLabel *l = kit::makeLabel({.parent = page, .size = 14, .color = kit::theme::kTertiaryText,
                                    .alignment = Qt::AlignLeft | Qt::AlignTop});
        l->setWordWrap(true);
        // The label first gets its final width and font, so labelLenthForString measures wrapping
        // as it will be drawn. The label is then resized to the measured height.
        l->setGeometry(0, y, w, 20);
        if (narrow) {
            QFont f = l->font();
            f.setPixelSize(14);
            l->setFont(f);
        }
        const QString body = QString::fromUtf8(text);
        l->setGeometry(0, y, w, labelLenthForString(body, l));
        kit::setPlainText(l, body);
        y += l->height();
        return l;
    };
    heading("获取方式", 0);
    paragraph("1、新用户注册后，即可获得58888投资体验金+8888注册体验金+16666分享体验金+50元代金券。");
    heading("如何使用", 20);
    paragraph("1、注册体验金可直接使用。\n2、分享体验金，分享给三个好友注册并实名认证，并点击使用注册体验金即可解锁使用。\n3、投资体验金，投资任一项目（非新手标）后，即可使用 。");
    heading("关于收益", 20);
    paragraph("1、注册体验金投资任意项目（含新手标）后，即可领取注册体验金收益。\n2、其他体验金到期后，即可领取收益。\n3、收益有效期为10天，在有效期内未领取，则由系统自动回收；\n4、体验金收益到期后收益总计为：84442*10%*5/365=115.6元");
    heading("*本活动最终解释权归岚舟汇所有。", 40);
    // qMax keeps at least the initial height and grows the page to the last label plus 10.
    page->resize(w, qMax(page->height(), y + 10));
    scroll->setWidget(page);
    overlay->setContent(scroll);
}

void ExperienceGoldTableViewController::iknowButtonHit()
{
    // This hands off to the overlay's own button, so whatever that click does runs here too. It
    // does nothing once the overlay is gone.
    if (m_backView)
        m_backView->iknowButton()->click();
}
