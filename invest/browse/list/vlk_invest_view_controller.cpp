/*
 * Runs the product-list screen: it builds the four-button filter strip and the table, keeps the
 * loaded products in m_allDataArray, and leaves page numbers and request generations to m_paging.
 * Every filter change goes through select(), which sets the filter and starts a reload, whether it
 * comes from a button, the return to all terms on each appearance, or the 选择投资 notification; the
 * footer starts a load-more instead. send() issues the GET, and on the reply m_paging decides
 * whether it still counts before rows are cleared or appended and the matching spinner ends. A tap
 * hands the product to the detail page through the segue's sender map.
 */
#include "invest/browse/list/vlk_invest_view_controller.h"

#include "app/shell/screen_inputs.h"
#include "app/views/tt_progress_timer.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/list/vlk_invest_table_view_cell.h"
#include "invest/browse/product_texts.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/kit/image_named.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/net/http_client.h"
#include "platform/ui/image_view.h"
#include "platform/ui/refresh_control.h"
#include "server/api_base_url.h"
#include "server/vlk_url_request.h"

#include <QPushButton>
#include <QLabel>
#include <QVBoxLayout>

using invest::list::Filter;

namespace {

// In Filter's order, as are the outlets, names and underlines in loadView(), buttons() and
// underlines(); select() indexes those lists with int(filter), so all of them must keep this
// order.
constexpr const char *kFilterTitles[] = {"全部", "0-3个月", "3-6个月", "6-12个月"};

} // namespace

VLKInvestViewController::VLKInvestViewController(QObject *parent) : kit::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

VLKInvestViewController::~VLKInvestViewController()
{
    // The table, if it still exists, is unhooked so it makes no further data-source or delegate
    // calls into this controller.
    if (VLKTableView) {
        VLKTableView->setDataSource(nullptr);
        VLKTableView->setDelegate(nullptr);
    }
}

QWidget *VLKInvestViewController::loadView()
{
    // The screen's "storyboard" layout: the filter strip over the table.
    auto *root = new QWidget;
    kit::setBackgroundColor(root, kit::theme::kBackground);
    auto *strip = new QWidget(root);
    strip->setObjectName(QStringLiteral("filterStrip"));
    kit::setBackgroundColor(strip, Qt::white);
    strip->setFixedHeight(kFilterBarHeight);
    // Each filter takes a quarter of the screen's width, and the last one takes what the division
    // leaves: a 375-wide screen gives three buttons of 93 and a last one of 96.
    const int quarter = invest::screenSize().width() / 4;
    QPointer<QPushButton> *outlets[] = {&all, &zeroToThree, &threeToSix, &sixToTwelve};
    const char *names[] = {"all", "zeroToThree", "threeToSix", "sixToTwelve"};
    for (int i = 0; i < 4; ++i) {
        QPushButton *button = invest::outletButton(strip, names[i], QString::fromUtf8(kFilterTitles[i]), 14);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        button->setGeometry(i * quarter, 0, i == 3 ? invest::screenSize().width() - 3 * quarter : quarter,
                            kFilterBarHeight);
        *outlets[i] = button;
    }
    connect(all, &QPushButton::clicked, this, [this] { selectAll(all); });
    connect(zeroToThree, &QPushButton::clicked, this, [this] { selectZeroToThree(zeroToThree); });
    connect(threeToSix, &QPushButton::clicked, this, [this] { selectThreeToSix(threeToSix); });
    connect(sixToTwelve, &QPushButton::clicked, this, [this] { selectSixToTwelve(sixToTwelve); });

    // Underlines and separators, made once and shown per filter.
    QPointer<QWidget> *lines[] = {&allLine, &zeroToThreeLine, &threeToSixLine, &sixToTwelveLine};
    // Each underline is a child of its button, 3 high at y 43, so it fills the bottom of the
    // 46-high strip; the last one is 6 wider than a quarter.
    for (int i = 0; i < 4; ++i) {
        *lines[i] = invest::lineView(buttons().at(i), QRect(0, 43, quarter + (i == 3 ? 6 : 0), 3), kit::theme::kAccent);
        (*lines[i])->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("Line"));
    }
    QPointer<QWidget> *separators[] = {&line1, &line2, &line3};
    for (int i = 0; i < 3; ++i)
        *separators[i] = invest::lineView(buttons().at(i), QRect(quarter, 16, 1, 13), kit::theme::kLightSeparator);

    VLKTableView = new platform::TableView(platform::TableView::Style::Plain, root);
    VLKTableView->setObjectName(QStringLiteral("VLKTableView"));
    VLKTableView->setDataSource(this);
    VLKTableView->setDelegate(this);
    VLKTableView->setBackgroundColor(kit::theme::kBackground);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(VLKTableView, 1);
    return root;
}

QList<QPushButton *> VLKInvestViewController::buttons() const
{
    return {all.data(), zeroToThree.data(), threeToSix.data(), sixToTwelve.data()};
}

QList<QWidget *> VLKInvestViewController::underlines() const
{
    return {allLine.data(), zeroToThreeLine.data(), threeToSixLine.data(), sixToTwelveLine.data()};
}

void VLKInvestViewController::viewDidLoad()
{
    // The notification's object picks the filter through changePage(); for example "3-6" selects
    // ThreeToSix and reloads with wid "3".
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(invest::kChooseInvestNotification),
        [this](const platform::Notification &n) { changePage(n.object); });
    setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(kit::BarButtonItem::withTitle(QString::fromUtf8(invest::kBackTitle)));
    VLKTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    VLKTableView->addRefreshHeader([this] { headerRereshing(); });
    platform::LoadMoreFooter *footer = VLKTableView->addLoadMoreFooter([this] { footerRereshing(); });
    footer->setTitle_forState(QString(), platform::LoadMoreFooter::State::Idle);
    // The idle footer gets an empty title, and the header enters its refreshing state as soon as
    // the view loads.
    VLKTableView->refreshHeader()->beginRefreshing();
}

void VLKInvestViewController::viewWillAppear(bool)
{
    // The colours are set here because selectAll(nullptr) skips recolouring; it still shows
    // underline 0 and starts a new generation, so a reply sent before the screen was left no
    // longer changes the list.
    const QList<QWidget *> lines = underlines();
    for (int i = 0; i < lines.size(); ++i)
        lines.at(i)->setVisible(i == 0);
    const QList<QPushButton *> filters = buttons();
    for (int i = 0; i < filters.size(); ++i)
        invest::setTextColor(filters.at(i), i == 0 ? kit::theme::kAccent : kit::theme::kCaptionText);
    selectAll(nullptr);
    // The product page may have left the bar's background transparent.
    if (kit::NavigationController *stack = navigationController()) {
        if (kit::NavigationBar *bar = stack->navigationBar()) {
            bar->setBackgroundAlpha(1.0);
            // Passes the alpha to VLK_DLOG with three decimals, 1.000 after the line above.
            VLK_DLOG(platform::format(QStringLiteral("%.3f"), double(bar->backgroundAlpha())));
        }
    }
}

void VLKInvestViewController::viewDidDisappear(bool)
{
    for (QWidget *line : underlines())
        line->hide();
}

// Only the underline at int(filter) is shown. With a button, that button alone takes the accent
// colour, while nullptr leaves the colours as they are. The filter is stored before
// headerRereshing() so that the new generation's query carries it.
void VLKInvestViewController::select(Filter filter, QPushButton *button)
{
    const QList<QWidget *> lines = underlines();
    const QList<QPushButton *> filters = buttons();
    for (int i = 0; i < lines.size(); ++i)
        lines.at(i)->setVisible(i == int(filter));
    if (button) {
        for (QPushButton *other : filters)
            invest::setTextColor(other, other == button ? kit::theme::kAccent : kit::theme::kCaptionText);
    }
    m_paging.setFilter(filter);
    headerRereshing();
}

void VLKInvestViewController::selectAll(QPushButton *button)
{
    select(Filter::All, button);
    // The old rows stay on screen until the reply comes.
    VLKTableView->reloadData();
}

// Unlike selectAll(), the term filters do not ask the table to reload before the reply arrives.
void VLKInvestViewController::selectZeroToThree(QPushButton *button)
{
    select(Filter::ZeroToThree, button);
}

void VLKInvestViewController::selectThreeToSix(QPushButton *button)
{
    select(Filter::ThreeToSix, button);
}

void VLKInvestViewController::selectSixToTwelve(QPushButton *button)
{
    select(Filter::SixToTwelve, button);
}

void VLKInvestViewController::changePage(const QVariant &object)
{
    // The matching button is passed so the strip shows the choice as a tap would; filterOfObject()
    // maps anything unknown to all terms, which lands in the last case.
    switch (invest::list::filterOfObject(object)) {
    case Filter::ZeroToThree:
        selectZeroToThree(zeroToThree);
        break;
    case Filter::ThreeToSix:
        selectThreeToSix(threeToSix);
        break;
    case Filter::SixToTwelve:
        selectSixToTwelve(sixToTwelve);
        break;
    case Filter::All:
        selectAll(all);
        break;
    }
}

void VLKInvestViewController::headerRereshing()
{
    // startReload() opens a new generation at page 1, so every reply still in flight from before
    // becomes stale.
    send(m_paging.startReload(), true);
}

void VLKInvestViewController::footerRereshing()
{
    send(m_paging.startLoadMore(), false);
}

void VLKInvestViewController::send(const invest::list::ProductListPaging::Request &request, bool reload)
{
    // The reply can outlive the controller or its table; the QPointer check makes both callbacks
    // do nothing then.
    QPointer<VLKInvestViewController> self(this);
    platform::HttpClient::shared().sendRaw(
        platform::HttpMethod::Get, ApiBaseUrl() + QStringLiteral("ProductLst/productLst"), request.query,
        [self, request, reload](const QByteArray &body) {
            if (!self || !self->VLKTableView)
                return;
            // commit() is false for a request of an older generation. For example, a load-more for
            // page 3 under 0-3 whose reply comes after 3-6 was chosen leaves the rows and the page
            // number alone, and only the footer's spinner ends.
            const bool current = self->m_paging.commit(request);
            if (current) {
                if (reload)
                    self->m_allDataArray.clear();
                self->m_allDataArray.appendReply(body);
                self->VLKTableView->reloadData();
            }
            // A reload's spinner belongs to the newest reload; a load-more's to
            // its own request.
            if (reload && current)
                self->VLKTableView->refreshHeader()->endRefreshing();
            if (!reload)
                self->VLKTableView->loadMoreFooter()->endRefreshing();
        },
        [self, request, reload](const platform::HttpError &) {
            // A failure commits nothing, so the rows and the page number stay; only the spinners
            // end, under the same rules as for a reply.
            if (!self || !self->VLKTableView)
                return;
            if (reload && self->m_paging.isCurrent(request))
                self->VLKTableView->refreshHeader()->endRefreshing();
            if (!reload)
                self->VLKTableView->loadMoreFooter()->endRefreshing();
        });
}

void VLKInvestViewController::requestDataparameters_andUrl(const platform::Params &parameters, const QString &url)
{
    QPointer<VLKInvestViewController> self(this);
    // The reply never goes through commit(), so the committed page number stays, and a later
    // load-more asks for the page after it, whatever this reply held.
    const quint64 generation = m_paging.generation();
    platform::HttpClient::shared().sendRaw(
        platform::HttpMethod::Get, url, parameters,
        [self, generation](const QByteArray &body) {
            if (!self || self->m_paging.generation() != generation)
                return;
            self->m_allDataArray.clear();
            self->m_allDataArray.appendReply(body);
            if (self->VLKTableView)
                self->VLKTableView->reloadData();
            Q_EMIT self->dataReplaced();
        },
        [](const platform::HttpError &) {});
}

int VLKInvestViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // One product per section, each with a single row, so the section header and footer heights
    // set the gaps between the cards.
    return int(m_allDataArray.size());
}

int VLKInvestViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

platform::TableViewCell *VLKInvestViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                 const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<VLKInvestTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKInvestTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKInvestTableViewCell;
    cell->resetContent();
    const investModel model = m_allDataArray.at(indexPath.section);
    // On a 320 by 568 screen, the rate caption and the date column move closer; on any other size
    // the cell keeps the values it has.
    if (invest::screenSize() == QSize(320, 568)) {
        cell->yearDistance = 10;
        cell->yearAndMonthlyDistance = 30;
    }
    cell->backGroundView->setCornerRadius(10);
    kit::setPlainText(cell->productNameLabel, model.product_name);
    // The minimum amount is shown with no decimals and a space on each side inside the badge's
    // border; 1000 gives " 1000元起投 ".
    kit::setButtonTitle(cell->startAmountButton, platform::format(QStringLiteral(" %.f元起投 "), model.min_money));
    kit::setPlainText(cell->duringLabel, model.limit_time);
    cell->startImageView->setImage(kit::imageNamed(QStringLiteral("icon_lingdang")).toImage());
    kit::setPlainText(cell->annualYieldLabel, invest::yieldText(QJsonValue(model.rate), QJsonValue(model.add_rate)));
    // The ring fills percentView, which the cell sized 70 by 70 at construction, and is parented
    // to it so the next resetContent() finds and deletes it.
    const QSize ringSize = cell->percentView->size();
    auto *ring = new TTProgressTimer(QRect(QPoint(0, 0), ringSize), kit::theme::kDivider, kit::theme::kAmount, 3,
                                     cell->percentView);
    ring->setObjectName(QStringLiteral("progressTimer"));
    ring->show();
    // A raising product shows its raised share of the total on the ring and its rate in the amount
    // colour. Any other product shows a full ring and greys its texts, which resetContent() undoes
    // on reuse.
    if (model.isRaising()) {
        ring->upOffset(invest::raisedPercent(QJsonValue(model.total_money_yes), QJsonValue(model.total_money)));
        invest::setTextColor(cell->annualYieldLabel, kit::theme::kAmount);
        invest::setTextColor(cell->duringLabel, kit::theme::kCaptionText);
    } else {
        ring->upOffset(100);
        for (QWidget *view : {static_cast<QWidget *>(cell->productNameLabel.data()),
                              static_cast<QWidget *>(cell->startAmountButton.data()),
                              static_cast<QWidget *>(cell->yearLabel.data()),
                              static_cast<QWidget *>(cell->percentTitleLabel.data()),
                              static_cast<QWidget *>(cell->dataTitleLabel.data()),
                              static_cast<QWidget *>(cell->duringLabel.data()),
                              static_cast<QWidget *>(cell->annualYieldLabel.data()),
                              static_cast<QWidget *>(cell->duringMothLabel.data())})
            invest::setTextColor(view, kit::theme::kTertiaryText);
    }
    return cell;
}

bool VLKInvestViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                const platform::IndexPath &indexPath)
{
    // Every product opens its page.
    return indexPath.section >= 0 && indexPath.section < m_allDataArray.size();
}

void VLKInvestViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    if (indexPath.section < 0 || indexPath.section >= m_allDataArray.size())
        return;
    const investModel model = m_allDataArray.at(indexPath.section);
    VLKUrlRequest::sharedManager()->productLook(model.pid);
    // The map carries the whole model and its full_status, which prepareForSegue_sender() reads
    // back under the same keys.
    const QVariantMap sender{{QStringLiteral("model"), QVariant::fromValue(model)},
                             {QStringLiteral("full_status"), model.full_status}};
    performSegueWithIdentifier_sender(QString::fromLatin1(invest::kProductDetailSegue), sender);
    tableView->reloadData();
}

void VLKInvestViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    // Only the product-detail segue carries this map; a destination that is not a ProductPageInput
    // gets nothing.
    if (segue.identifier() != QLatin1String(invest::kProductDetailSegue))
        return;
    const QVariantMap fields = sender.toMap();
    const investModel model = fields.value(QStringLiteral("model")).value<investModel>();
    auto *page = qobject_cast<screens::ProductPageInput *>(segue.destinationViewController());
    if (!page)
        return;
    page->setProductName(model.product_name);
    page->setProductID(model.pid);
    page->setFull_status(fields.value(QStringLiteral("full_status")).toString());
    page->setProductRate(model.rate);
}
