/*
 * Builds a white panel with six caption/value rows, a schedule table and a "确定" button. It fills
 * them from the ConfirmTradeInformation store and from a voucher dictionary kept in the settings
 * store. showOverWindow creates the controller, reparents its view into a dimmed full-window
 * button and attaches the caller's action; the returned backdrop is what the caller later deletes.
 * The schedule has a header row plus one row per period in the store's earn_money list, and it
 * reloads again on a product-detail notification.
 */
#include "invest/product/detail_get_pay_view_controller.h"

#include "invest/product/invest_record_detail_table_view_cell.h"
#include "invest/product/product_facts.h"
#include "invest/product/product_names.h"
#include "invest/product/product_style.h"
#include "platform/core/format.h"
#include "platform/core/notification_center.h"
#include "platform/core/sent_text.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "server/reply_stores_product.h"
#include "server/vlk_url_request.h"

#include <QResizeEvent>

namespace {

// The panel: white with rounded corners, laid out on every resize.
class PanelView final : public QWidget
{
public:
    // Set by loadView; it runs after each resize, so the layout follows the panel's current size.
    std::function<void()> layout;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (layout)
            layout();
    }
};

// Every read of the preview goes to the same shared store, so the labels and rows show whatever
// reply it holds at the time.
const ConfirmTradeInformation &preview()
{
    return *ConfirmTradeInformation::sharedManager();
}

// The notification the overlay reloads on, and the product getSource asks for.
constexpr char kProductLookInformationNotification[] = "ProductLookInformation";
constexpr char kSourceProduct[] = "14";

} // namespace

DetailGetPayViewController::DetailGetPayViewController(QObject *parent) : kit::ViewController(parent) {}

DetailGetPayViewController::~DetailGetPayViewController()
{
    if (vlkDetailTableView) {
        vlkDetailTableView->setDataSource(nullptr);
        vlkDetailTableView->setDelegate(nullptr);
    }
}

QWidget *DetailGetPayViewController::loadView()
{
    auto *panel = new PanelView;
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setObjectName(QStringLiteral("DetailGetPayViewController"));
    panel->setStyleSheet(QStringLiteral("#DetailGetPayViewController{background:white;border-radius:5px;}"));
    QLabel *title = kit::makeLabel({.parent = panel, .text = QStringLiteral("投资详情")});
    invest::setFontPixels(title, 16, true);
    title->setAlignment(Qt::AlignCenter);

    struct Row
    {
        const char *caption;
        const char *outlet;
        QPointer<QLabel> *label;
    };
    // Caption text, object name and outlet for each row, in display order; the layout places rows
    // in this order.
    const Row rows[] = {
        {"投资金额", "investCashLabel", &investCashLabel},   {"红包/代金券", "voucherLabel", &voucherLabel},
        {"预期收益", "incomeLabel", &incomeLabel},           {"还款方式", "repayMentWayLabel", &repayMentWayLabel},
        {"起息日期", "dateOfValueLabel", &dateOfValueLabel}, {"结息日期", "dateOfInteresLabel", &dateOfInteresLabel},
    };
    QList<QLabel *> captions;
    for (const Row &row : rows) {
        QLabel *caption = kit::makeLabel({.parent = panel, .text = QString::fromUtf8(row.caption)});
        invest::setFontPixels(caption, 13);
        invest::setTextColor(caption, kit::theme::kHintText);
        captions.append(caption);
        *row.label = kit::makeLabel({.parent = panel, .name = row.outlet, .size = 13, .bold = false,
                                     .color = kit::theme::kText});
    }
    vlkDetailTableView = new platform::TableView(platform::TableView::Style::Plain, panel);
    vlkDetailTableView->setObjectName(QStringLiteral("vlkDetailTableView"));
    vlkDetailTableView->setSeparatorColor(Qt::transparent);
    vlkDetailTableView->setAllowsSelection(false);
    vlkDetailTableView->setDataSource(this);
    vlkDetailTableView->setDelegate(this);
    ConfirmButton = new QPushButton(QStringLiteral("确定"), panel);
    ConfirmButton->setObjectName(QStringLiteral("ConfirmButton"));
    invest::styleFilledButton(ConfirmButton, kit::theme::kAccent, Qt::white, 5);

    // QPointer copies are taken after the labels exist, so the layout skips any value label that
    // has been deleted.
    const QList<QPointer<QLabel>> values{investCashLabel,    voucherLabel,     incomeLabel,
                                         repayMentWayLabel, dateOfValueLabel, dateOfInteresLabel};
    panel->layout = [this, panel, title, captions, values] {
        const int w = panel->width();
        const int h = panel->height();
        title->setGeometry(0, 10, w, 26);
        for (int i = 0; i < captions.size(); ++i) {
            // Rows sit 24 px apart from y 44, so the sixth row is at 164 and the table starts at
            // 44 + 6 * 24 + 8 = 196.
            const int y = 44 + i * 24;
            captions.at(i)->setGeometry(15, y, 90, 22);
            if (values.at(i))
                values.at(i)->setGeometry(105, y, w - 120, 22);
        }
        const int tableTop = 44 + int(captions.size()) * 24 + 8;
        // The table fills down to 60 px above the bottom, where the 40 px button sits 10 px from
        // the edge. For example, a 567 px panel gives a 311 px table, and a panel shorter than 256
        // px gives the table zero height.
        vlkDetailTableView->setGeometry(10, tableTop, w - 20, std::max(0, h - tableTop - 60));
        ConfirmButton->setGeometry(10, h - 50, w - 20, 40);
    };
    const QSize screen = kit::Application::shared().screenSize();
    panel->resize(screen.width() - 20, screen.height() - 100);
    return panel;
}

QPushButton *DetailGetPayViewController::showOverWindow(kit::Window *window, QObject *owner,
                                                       QPointer<DetailGetPayViewController> &controller,
                                                       const std::function<void()> &confirm)
{
    // Without a window nothing is built and controller is left untouched.
    if (!window)
        return nullptr;
    const QSize screen = kit::Application::shared().screenSize();
    // The backdrop has no parent; the caller deletes it through the returned pointer.
    auto *backdrop = new QPushButton;
    backdrop->setObjectName(QStringLiteral("alertBackgroundButton"));
    backdrop->setStyleSheet(
        QStringLiteral("QPushButton{border:none;background:%1;}").arg(kit::css(kit::theme::kSheetBackdrop)));
    // The previous overlay goes when the next one opens.
    delete controller.data();
    // owner becomes the QObject parent, so the controller is also deleted along with the screen
    // that opened it.
    controller = new DetailGetPayViewController(owner);
    QWidget *panel = controller->view();
    // Parenting the panel to the backdrop makes deleting the backdrop delete the panel too.
    panel->setParent(backdrop);
    panel->setGeometry(10, 50, screen.width() - 20, screen.height() - 100);
    panel->show();
    // owner is the connection's context, so the action is dropped if owner goes first; each
    // overlay has its own button, so actions never stack.
    QObject::connect(controller->ConfirmButton, &QPushButton::clicked, owner, confirm);
    // Enter and Esc are its "确认".
    kit::setDefaultButton(panel, controller->ConfirmButton);
    // Esc clicks through a guarded pointer, so a key press after the button is gone does nothing.
    kit::closesOnEscape(panel, [button = QPointer<QPushButton>(controller->ConfirmButton)] {
        if (button)
            button->click();
    });
    window->addOverlay(backdrop, true);
    return backdrop;
}

void DetailGetPayViewController::viewDidLoad()
{
    const ConfirmTradeInformation &store = preview();
    kit::setPlainText(investCashLabel,
                      platform::format(QStringLiteral("%.f元"), double(float(platform::doubleValue(store.money())))));
    const QVariantMap voucherdic =
        platform::SettingsStore::standard().objectForKey(QString::fromLatin1(invest::kVoucherDicKey)).toMap();
    // Prefers the "zorquanORcoupon" entry when the stored voucher dictionary has that key, and
    // otherwise falls back to "voucher".
    const QString couponKey = voucherdic.contains(QStringLiteral("zorquanORcoupon")) ? QStringLiteral("zorquanORcoupon")
                                                                                      : QStringLiteral("voucher");
    kit::setPlainText(voucherLabel, platform::format(QStringLiteral("%@元"), voucherdic.value(couponKey)));
    kit::setPlainText(incomeLabel, platform::format(QStringLiteral("%.2f元"), store.totalEarn()));
    kit::setPlainText(dateOfValueLabel, platform::asSentText(store.first_day(), QString()));
    kit::setPlainText(dateOfInteresLabel, platform::asSentText(store.last_day(), QString()));
    kit::setPlainText(repayMentWayLabel, QStringLiteral("按月付息,到期还本"));
    vlkDetailTableView->reloadData();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(kProductLookInformationNotification), [this](const platform::Notification &) {
            // Reloads only when the product-detail store's status is nonzero; the row count still
            // comes from ConfirmTradeInformation, and the guard skips a table that has already
            // been deleted.
            if (ProductLookInformation::sharedManager()->status() != 0 && vlkDetailTableView)
                vlkDetailTableView->reloadData();
        });
}

void DetailGetPayViewController::getSource()
{
    VLKUrlRequest::sharedManager()->productLook(QString::fromLatin1(kSourceProduct));
}

int DetailGetPayViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    const ConfirmTradeInformation &store = preview();
    // Status 0 gives no rows; otherwise there is one header row plus one per period, so 12 entries
    // in earn_money give 13 rows.
    return store.status() == 0 ? 0 : int(store.earn_money().size()) + 1;
}

platform::TableViewCell *DetailGetPayViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    using invest::VLKGetPayDetailTableViewCell;
    // This controller registers no class for the identifier, so a fresh cell is made whenever the
    // queue gives none of this type.
    auto *cell = qobject_cast<VLKGetPayDetailTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(
        QString::fromLatin1(VLKGetPayDetailTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKGetPayDetailTableViewCell;
    // Row 0 is the column header, drawn in the main text colour with the "tittleBorder" style;
    // period rows use the hint colour and "border".
    if (indexPath.row == 0) {
        cell->fill({QStringLiteral("还款日期"), QStringLiteral("应收本息"), QStringLiteral("应收利息"),
                    QStringLiteral("应收本金")},
                   kit::theme::kText, QStringLiteral("tittleBorder"));
        return cell;
    }
    const ConfirmTradeInformation &store = preview();
    // Row 3 reads period 2 of each list; a list shorter than earn_money gives an undefined value
    // for that period.
    const int period = indexPath.row - 1;
    const QJsonValue earn = store.earn_money().value(period);
    const QJsonValue original = store.original_money().value(period);
    // The second column adds interest and principal, so earn 5.5 and original 100 print "105.50".
    cell->fill({platform::textValue(store.earn_date_tpl().value(period)),
                platform::format(QStringLiteral("%.2f"), platform::doubleValue(earn) + platform::doubleValue(original)),
                platform::format(QStringLiteral("%.2f"), earn), platform::textValue(original)},
               kit::theme::kHintText, QStringLiteral("border"));
    return cell;
}
