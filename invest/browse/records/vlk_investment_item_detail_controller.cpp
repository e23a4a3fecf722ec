/*
 * Shows one investment's detail: a coloured header with the product name, amount and expected
 * earnings, over a grouped table. The table has project and investment sections and, when the
 * reply has allocations, one row holding the inner loan table. viewDidLoad starts the request;
 * didGetDetail fills the header, stores the contract state and address, rebuilds the allocation
 * models and reloads. A notification from a loan row fetches that borrower and presents a
 * VLKBorrowDetailController panel, one at a time. The contract row opens its address only once the
 * contract is done.
 */
#include "invest/browse/records/vlk_investment_item_detail_controller.h"

#include "app/shell/hud_toast.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/records/borrow_cells.h"
#include "invest/browse/records/investment_detail_rules.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/services/url_opener.h"
#include "platform/ui/image_view.h"

#include <QLabel>

namespace {

// One icon per section; the section header clamps the index to 0..2.
const char *const kSectionIcons[] = {"daikuanDetail", "borrowDetail", "zhaiquan"};

// Makes a white value label at `frame` and, for a non-empty caption, a 12-pixel caption just under
// the frame's bottom edge.
QLabel *headerValue(QWidget *parent, const char *name, const QString &caption, const QRect &frame, int pixels)
{
    QLabel *value = kit::makeLabel({.parent = parent, .name = name, .size = pixels, .color = Qt::white,
                                    .alignment = Qt::AlignCenter});
    value->setGeometry(frame);
    if (!caption.isEmpty()) {
        QLabel *title = kit::makeLabel({.parent = parent, .name = "caption", .text = caption, .size = 12,
                                        .color = kit::theme::kTextOnAccent, .alignment = Qt::AlignCenter});
        title->setGeometry(frame.x(), frame.bottom() + 2, frame.width(), 16);
    }
    return value;
}

} // namespace

VLKInvestmentItemDetailController::VLKInvestmentItemDetailController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
    setExtendsUnderTopBar(false);
}

VLKInvestmentItemDetailController::~VLKInvestmentItemDetailController() = default;

QWidget *VLKInvestmentItemDetailController::loadView()
{
    QWidget *table = views::TableViewController::loadView();
    // The base class's view is the table itself. The header is built here so it exists before a
    // reply fills its labels.
    tabView = qobject_cast<platform::TableView *>(table);
    tabView->setObjectName(QStringLiteral("tabView"));
    const int w = invest::screenSize().width();
    auto *header = new QWidget;
    header->resize(w, kHeaderHeight);
    kit::setBackgroundColor(header, kit::theme::kAccent);
    titel = headerValue(header, "titel", {}, QRect(10, 8, w - 20, 24), 16);
    // The amount and expected earnings each take half the width. At 375 they sit at x 0 and 187,
    // 34 high at y 44, with captions at y 79.
    sumMoney = headerValue(header, "sumMoney", QStringLiteral("投资金额(元)"), QRect(0, 44, w / 2, 34), 24);
    earn_tota = headerValue(header, "earn_tota", QStringLiteral("预期收益(元)"), QRect(w / 2, 44, w / 2, 34), 24);
    tabView->setTableHeaderView(header);
    return table;
}

void VLKInvestmentItemDetailController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    // The manager must exist before requestData, which uses it at once.
    m_manager = std::make_unique<VLKInvestmentModeManager>();
    requestData();
    // Titles for sections 0 to 2. The section header reads them with value(), so a missing one
    // gives an empty title.
    m_headerTitel = {QStringLiteral("项目信息"), QStringLiteral("投资信息"), QStringLiteral("项目分配信息")};
    // Each notification's object is passed to showAlert as the loan's borrow id.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(invest::kShowBorrowerNotification),
        [this](const platform::Notification &n) { showAlert(n.object); });
    navigationItem()->setBackBarButtonItem(kit::BarButtonItem::withTitle(QString::fromUtf8(invest::kBackTitle)));
}

void VLKInvestmentItemDetailController::requestData()
{
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    // The QPointer guard drops a reply that arrives after this controller is gone. A null m_mode
    // requests with an empty id.
    QPointer<VLKInvestmentItemDetailController> self(this);
    m_manager->getItemDetailBothWithID_success(m_mode ? m_mode->ID : QString(), [self](const QJsonValue &content) {
        if (self)
            self->didGetDetail(content);
    });
}

void VLKInvestmentItemDetailController::didGetDetail(const QJsonValue &content)
{
    HudToast::hideHUD();
    const QJsonObject object = content.toObject();
    kit::setPlainText(titel, platform::textValue(object.value(QLatin1StringView("product_name"))));
    kit::setPlainText(sumMoney, platform::textValue(object.value(QLatin1StringView("total_money"))));
    kit::setPlainText(earn_tota, platform::textValue(object.value(QLatin1StringView("earn_total"))));
    const QJsonValue state = object.value(QLatin1StringView("compact_status"));
    // An absent or null state clears the record's compact_status. Any other value is stored as its
    // described text, which contractDone later compares with "0".
    if (m_mode)
        m_mode->compact_status = state.isUndefined() || state.isNull() ? QString() : platform::describe(state);
    // The raw value is kept for contractUrl, which accepts only strings.
    m_urlValue = object.value(QLatin1StringView("url"));
    m_url = platform::textValue(m_urlValue);
    m_dataDic = invest::records::detailDictionary(object);
    // Allocation models from an earlier reply are deleted, then one child model is made per
    // numbered allocation.
    qDeleteAll(m_fenpeiArray);
    m_fenpeiArray.clear();
    for (const QJsonObject &allocation : invest::records::allocations(object)) {
        auto *mode = new VLKBorrowMode(this);
        WKModel::configurePropertyWithDictionary(mode, allocation.toVariantMap());
        m_fenpeiArray.append(mode);
    }
    // Sections appear only from here on; before a reply, sectionCount gives 0.
    m_replied = true;
    tableView()->reloadData();
}

QString VLKInvestmentItemDetailController::compactStatus() const
{
    return m_mode ? m_mode->compact_status : QString();
}

void VLKInvestmentItemDetailController::showAlert(const QVariant &borrowId)
{
    QPointer<VLKInvestmentItemDetailController> self(this);
    m_manager->getBorrowDetailWithID_success(borrowId.toString(), [self](const QJsonValue &content) {
        // One panel at a time: a reply while one is up presents nothing.
        if (!self || (self->m_panel && self->m_panel->presentingViewController()))
            return;
        // Created without a parent. setDataDic builds and fills its view before it is presented.
        auto *panel = new VLKBorrowDetailController;
        panel->setDataDic(content.toObject());
        // The one-at-a-time check above reads this pointer.
        self->m_panel = panel;
        self->presentViewController_animated_completion(panel, false);
    });
}

int VLKInvestmentItemDetailController::numberOfSectionsInTableView(platform::TableView *)
{
    // With 2 allocations this gives 3 sections; with none, 2.
    return invest::records::sectionCount(m_replied, int(m_fenpeiArray.size()));
}

int VLKInvestmentItemDetailController::tableView_numberOfRowsInSection(platform::TableView *, int section)
{
    // Section 2 is one row holding the whole loan table; sections 0 and 1 have six rows each.
    return section == 2 ? 1 : invest::records::kRowsPerSection;
}

platform::TableViewCell *VLKInvestmentItemDetailController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    if (indexPath.section == 2) {
        auto *cell = qobject_cast<VLKInverstmentBorrowCell *>(tableView->dequeueReusableCellWithIdentifier(
            QString::fromLatin1(VLKInverstmentBorrowCell::kReuseIdentifier)));
        if (!cell)
            cell = new VLKInverstmentBorrowCell;
        // The cell receives the full list on every call, and its own table supplies the loan rows.
        cell->setDatas(m_fenpeiArray);
        return cell;
    }
    // Plain rows are reused under this identifier with the Value1 style: title on the left, value
    // on the right.
    const QString identifier = QStringLiteral("VLKInverstmentDoingCell");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    const invest::records::DetailRow row =
        invest::records::detailRow(m_dataDic, indexPath.section, indexPath.row, compactStatus());
    // Fonts and colours are set on every call, because a reused cell may still carry another row's
    // red value.
    QFont font = cell->textLabel()->font();
    font.setPixelSize(14);
    cell->textLabel()->setFont(font);
    cell->detailTextLabel()->setFont(font);
    invest::setTextColor(cell->textLabel(), kit::theme::kSecondaryText);
    // The right-detail value carries the cell's own style sheet colour,
    // which a palette colour would not override.
    const QColor valueColor = row.red ? kit::theme::kAlert : kit::theme::kHintText;
    cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(kit::css(valueColor)));
    invest::setTextColor(cell->detailTextLabel(), valueColor);
    kit::setPlainText(cell->textLabel(), row.title);
    kit::setPlainText(cell->detailTextLabel(), row.value);
    return cell;
}

double VLKInvestmentItemDetailController::tableView_heightForRowAtIndexPath(platform::TableView *,
                                                                            const platform::IndexPath &indexPath)
{
    // With 2 loans this row is 180 high; every other row is 45.
    if (indexPath.section == 2)
        return invest::records::allocationRowHeight(int(m_fenpeiArray.size()));
    return 45;
}

QWidget *VLKInvestmentItemDetailController::tableView_viewForHeaderInSection(platform::TableView *, int section)
{
    const int w = invest::screenSize().width();
    // A new 40-high white bar is built per call, with a top divider, the section icon and its
    // title.
    auto *header = new QWidget;
    header->resize(w, 40);
    kit::setBackgroundColor(header, Qt::white);
    invest::lineView(header, QRect(0, 0, w, 1), kit::theme::kDivider);
    auto *icon = new platform::ImageView(
        kit::imageNamed(QString::fromLatin1(kSectionIcons[qBound(0, section, 2)])).toImage(), header);
    icon->setGeometry(10, 10, 20, 20);
    QLabel *title = kit::makeLabel({.parent = header, .name = "sectionTitle", .text = m_headerTitel.value(section),
                                    .size = 16, .color = kit::theme::kValueText,
                                    .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    title->setGeometry(40, 10, 150, 20);
    return header;
}

// Both this check and the selection handler use the record's compact_status, not the dictionary's
// "type" text.
bool VLKInvestmentItemDetailController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                          const platform::IndexPath &indexPath)
{
    // Only the contract row of a finished investment, with an address to open.
    return indexPath.section == invest::records::kContractSection && indexPath.row == invest::records::kContractRow
           && invest::records::contractDone(compactStatus()) && invest::records::contractUrl(m_urlValue).has_value();
}

void VLKInvestmentItemDetailController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    // Deselects first, so each tap clears its highlight, even one that opens nothing.
    tableView->deselectRowAtIndexPath_animated(indexPath, true);
    if (indexPath.section != invest::records::kContractSection || indexPath.row != invest::records::kContractRow
        || !invest::records::contractDone(compactStatus()))
        return;
    // Only a web address from the server leaves the application.
    if (const std::optional<QUrl> address = invest::records::contractUrl(m_urlValue))
        platform::UrlOpener::instance().openURL(*address);
}
