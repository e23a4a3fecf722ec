/*
 * Builds a cell that pages sideways through three product pages, each built by a
 * VLKNewProductDetailViewController and laid out by name with placePage. The cell starts with an
 * empty scroll width and fills itself each time the home-data notification arrives:
 * didGetIndexDataInfo takes the first product of each of the three groups, writes it into its
 * page, rewires that page's invest button and widens the scroll content to one page per non-empty
 * group. Each page's arrows jump to a fixed neighbour, and the invest button hands the page's
 * product to investNow.
 */
#include "invest/browse/home/vlk_new_product_table_view_cell.h"

#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/home/invest_now.h"
#include "platform/core/format.h"
#include "platform/core/notification_center.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/paging_scroll_view.h"
#include "server/notification_names.h"
#include "server/reply_stores_product.h"

#include <QLabel>
#include <QPushButton>

VLKNewProductDetailViewController::VLKNewProductDetailViewController(QObject *parent) : kit::ViewController(parent) {}

QWidget *VLKNewProductDetailViewController::loadView()
{
    // The object names given here are what placePage matches on, so renaming one leaves that child
    // unplaced.
    auto *page = new QWidget;
    kit::setBackgroundColor(page, Qt::white);
    leftButton = invest::outletButton(page, "leftButton", QStringLiteral("‹"), 28);
    rightButton = invest::outletButton(page, "rightButton", QStringLiteral("›"), 28);
    productNameLabel = kit::makeLabel({.parent = page, .name = "productNameLabel", .size = 17,
                                       .color = kit::theme::kValueText, .alignment = Qt::AlignCenter});
    incomeAmount = kit::makeLabel({.parent = page, .name = "incomeAmount", .size = 34, .color = kit::theme::kAmount,
                                   .alignment = Qt::AlignCenter});
    investDateLabel = kit::makeLabel({.parent = page, .name = "investDateLabel", .size = 13,
                                      .color = kit::theme::kCaptionText, .alignment = Qt::AlignCenter});
    startAmountLabel = kit::makeLabel({.parent = page, .name = "startAmountLabel", .size = 13,
                                       .color = kit::theme::kCaptionText, .alignment = Qt::AlignCenter});
    startInvestButton = invest::outletButton(page, "startInvestButton", QStringLiteral("立即投资"), 15);
    startInvestButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; }")
            .arg(kit::css(kit::theme::kAccent)));
    return page;
}

namespace {
// Positions each direct child whose name it knows; a child with any other name keeps its geometry.
// For example, with width 320 the right arrow sits at x 284 and the two captions share row 104,
// the second starting at x 160 with width 120.
void placePage(QWidget *page, int width)
{
    const QList<QWidget *> children = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        const QString name = child->objectName();
        if (name == QLatin1String("leftButton"))
            child->setGeometry(0, 80, 36, 40);
        else if (name == QLatin1String("rightButton"))
            child->setGeometry(width - 36, 80, 36, 40);
        else if (name == QLatin1String("productNameLabel"))
            child->setGeometry(40, 16, width - 80, 24);
        else if (name == QLatin1String("incomeAmount"))
            child->setGeometry(40, 52, width - 80, 46);
        else if (name == QLatin1String("investDateLabel"))
            child->setGeometry(40, 104, (width - 80) / 2, 20);
        else if (name == QLatin1String("startAmountLabel"))
            child->setGeometry(width / 2, 104, (width - 80) / 2, 20);
        else if (name == QLatin1String("startInvestButton"))
            child->setGeometry(40, 146, width - 80, 40);
    }
}
} // namespace

VLKNewProductTableViewCell::VLKNewProductTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, {}, parent)
    , product1(new VLKNewProductDetailViewController)
    , product2(new VLKNewProductDetailViewController)
    , product3(new VLKNewProductDetailViewController)
{
    const QSize screen = invest::screenSize();
    const int w = screen.width();
    resize(w, kPageHeight);
    // Pages are one screen width apart, but on the two listed screen sizes each page is drawn
    // narrower than that step, leaving empty space after it (375 wide gives pages 320 wide).
    int pageWidth = w;
    if (screen == QSize(375, 667))
        pageWidth = w - 55;
    else if (screen == QSize(414, 736))
        pageWidth = w - 90;
    vlkScrollView = new platform::PagingScrollView(contentView());
    vlkScrollView->setObjectName(QStringLiteral("vlkScrollView"));
    vlkScrollView->setGeometry(0, 0, w, kPageHeight);
    // No content to scroll until the home data says how many pages there are.
    auto *pages = new QWidget;
    pages->resize(0, kPageHeight);
    vlkScrollView->setWidget(pages);
    // Page k starts at x = k * w, so with w 375 the third page starts at 750; the content stays
    // zero wide until didGetIndexDataInfo resizes it.
    for (int k = 0; k < 3; ++k) {
        QWidget *view = page(k)->view();
        view->setParent(pages);
        view->setGeometry(k * w, 0, pageWidth, kPageHeight);
        placePage(view, pageWidth);
        view->show();
    }
    // The arrows go round in a ring: right moves 0→1→2→0 and left moves 0→2→1→0.
    connect(product1->leftButton, &QPushButton::pressed, this, &VLKNewProductTableViewCell::leftFirst);
    connect(product1->rightButton, &QPushButton::pressed, this, &VLKNewProductTableViewCell::rightFirst);
    connect(product2->leftButton, &QPushButton::pressed, this, &VLKNewProductTableViewCell::leftSecond);
    connect(product2->rightButton, &QPushButton::pressed, this, &VLKNewProductTableViewCell::rightSecond);
    connect(product3->leftButton, &QPushButton::pressed, this, &VLKNewProductTableViewCell::leftThird);
    connect(product3->rightButton, &QPushButton::pressed, this, &VLKNewProductTableViewCell::rightThrid);
    // The observer calls didGetIndexDataInfo on every home-data notification, so the pages are
    // refilled each time the data arrives.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kIndexDataNotification), [this](const platform::Notification &) { didGetIndexDataInfo(); });
}

VLKNewProductTableViewCell::~VLKNewProductTableViewCell()
{
    // The pages' views live in the scroll view; their controllers go here.
    delete product1;
    delete product2;
    delete product3;
}

VLKNewProductDetailViewController *VLKNewProductTableViewCell::page(int index) const
{
    // Any index other than 0 or 1 gives the third page.
    return index == 0 ? product1 : index == 1 ? product2 : product3;
}

void VLKNewProductTableViewCell::didGetIndexDataInfo()
{
    const indexDataInformation *store = indexDataInformation::sharedManager();
    // With a status of 0 the pages keep whatever they showed before.
    if (store->status() == 0)
        return;
    // Each group is a list under "type_1" to "type_3"; only its first product is shown.
    const QJsonObject groups = store->products().toObject();
    proArr1 = groups.value(QStringLiteral("type_1")).toArray();
    proArr2 = groups.value(QStringLiteral("type_2")).toArray();
    proArr3 = groups.value(QStringLiteral("type_3")).toArray();
    proDic1 = proArr1.first().toObject();
    proDic2 = proArr2.first().toObject();
    proDic3 = proArr3.first().toObject();
    const QJsonObject products[] = {proDic1, proDic2, proDic3};
    for (int k = 0; k < 3; ++k) {
        VLKNewProductDetailViewController *detail = page(k);
        const QJsonObject &product = products[k];
        kit::setPlainText(detail->productNameLabel, platform::textValue(product.value(QStringLiteral("product_name"))));
        kit::setPlainText(detail->incomeAmount,
                          platform::format(QStringLiteral("%.1f"), platform::amountValue(product.value(QStringLiteral("rate"))).value_or(0) * 100));
        kit::setPlainText(detail->investDateLabel,
                          QStringLiteral("期限%1个月")
                              .arg(platform::asSentText(product.value(QStringLiteral("limit_time")), QStringLiteral("0"))));
        kit::setPlainText(detail->startAmountLabel,
                          platform::format(QStringLiteral("%@元起投"),
                                           platform::asSentText(product.value(QStringLiteral("min_money")),
                                                                QStringLiteral("0"))));
        // The tag runs 1 to 3, the numbering startInvest expects.
        detail->startInvestButton->setProperty("tag", k + 1);
        // Removing this cell's earlier connections from the button first keeps repeated
        // notifications from stacking handlers, so one press opens the product once.
        detail->startInvestButton->disconnect(this);
        connect(detail->startInvestButton, &QPushButton::pressed, this, [this, k] { startInvest(k + 1); });
    }
    // Counts the leading non-empty groups: if the second group is empty, only one page can be
    // scrolled to, even when the third group has products.
    const int pages = proArr1.isEmpty() ? 0 : proArr2.isEmpty() ? 1 : proArr3.isEmpty() ? 2 : 3;
    // The content width is the page count times the cell width, e.g. 2 × 375 = 750, so scrolling
    // stops after the last page that has a product.
    vlkScrollView->widget()->resize(pages * width(), kPageHeight);
}

void VLKNewProductTableViewCell::startInvest(int tag)
{
    // Any tag other than 1 or 2 picks the third product.
    invest::home::investNow(tag == 1 ? proDic1 : tag == 2 ? proDic2 : proDic3);
}

void VLKNewProductTableViewCell::showPage(int page)
{
    // This moves straight to the page, without animation.
    vlkScrollView->setCurrentPage(page);
}

void VLKNewProductTableViewCell::leftFirst() { showPage(2); }
void VLKNewProductTableViewCell::rightFirst() { showPage(1); }
void VLKNewProductTableViewCell::leftSecond() { showPage(0); }
void VLKNewProductTableViewCell::rightSecond() { showPage(2); }
void VLKNewProductTableViewCell::leftThird() { showPage(1); }
void VLKNewProductTableViewCell::rightThrid() { showPage(0); }
