/*
 * Runs the home screen: a table whose header is the banner cell and whose single row is the
 * function row, with a footer that holds a card deck of product groups. viewDidLoad subscribes to
 * the invest-now and index-data notifications, requests the index data after the first frame, and
 * builds the header, footer and deck. The first index reply fetches the banner images, then
 * loadData regroups the shared store's products and the deck is reloaded. Each appearance makes
 * the navigation bar transparent, restores it on disappearance, and fetches the pop-up advert and
 * the WeChat number. Taps on the banner, function row, cards and advert become segues whose sender
 * map prepareForSegue_sender copies into the destination.
 */
#include "invest/browse/home/vlk_main_page_table_view_controller.h"

#include "app/more/about_pages.h"
#include "app/shell/screen_inputs.h"
#include "app/views/tt_progress_timer.h"
#include "app/web/news_show_view_controller.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "app/web/web_action.h"
#include "app/web/web_names.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/home/home_page_adv_view.h"
#include "invest/browse/home/home_page_rules.h"
#include "invest/browse/home/invest_now.h"
#include "invest/browse/home/vlk_invest_home_table_view_cell.h"
#include "platform/core/first_frame.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "platform/ui/image_view.h"
#include "server/api_base_url.h"
#include "server/notification_names.h"
#include "server/reply_stores_product.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QLabel>
#include <QPushButton>

namespace {


// A sender's value as a property text; a missing value gives "".
QString senderText(const QVariantMap &sender, const char *key)
{
    // A key that is present but null also gives empty text, e.g. {"pid": null} → "".
    const QVariant value = sender.value(QString::fromLatin1(key));
    return value.isValid() && !value.isNull() ? platform::describe(value) : QString();
}

void setTabBarHidden(kit::ViewController *screen, bool hidden)
{
    // Any missing link in the chain (no tab controller, no bar) makes this do nothing.
    if (kit::TabBarController *tabs = screen->tabBarController()) {
        if (kit::TabBar *bar = tabs->tabBar())
            bar->setBarHidden(hidden);
    }
}

} // namespace

VLKMainPageTableViewController::VLKMainPageTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Plain, parent)
{
}

VLKMainPageTableViewController::~VLKMainPageTableViewController()
{
    // This controller is the deck's data source and delegate. If the deck still exists, both are
    // cleared, so the deck cannot call back into a controller that is being destroyed.
    if (container) {
        container->setDataSource(nullptr);
        container->setDelegate(nullptr);
    }
}

void VLKMainPageTableViewController::viewDidLoad()
{
    // The guide overlay is started first; this step also sets m_scale and the back button title.
    addLeadingPage();
    auto &center = platform::NotificationCenter::defaultCenter();
    // The invest-now notification carries the product in userInfo, and productIsOk opens its
    // product page.
    center.addObserver(this, QString::fromUtf8(invest::kInvestNowNotification),
                       [this](const platform::Notification &n) { productIsOk(n.userInfo); });
    center.addObserver(this, QString::fromUtf8(kIndexDataNotification),
                       [this](const platform::Notification &) { didGetIndexDataInfo(); });
    // The first frame shows the page's frame (bars, banner placeholder,
    // function row, the deck's title); what the server sends comes after it.
    platform::FirstFrame::whenPainted(this, [] { VLKUrlRequest::sharedManager()->indexData(); });

    platform::TableView *table = tableView();
    // The banner is the table's header, and this controller handles its taps.
    advertisementTableViewCell = new VLKAdvertisementTableViewCell;
    advertisementTableViewCell->setObjectName(QStringLiteral("advertisementTableViewCell"));
    advertisementTableViewCell->setDelegate(this);
    table->setTableHeaderView(advertisementTableViewCell);
    table->setBackgroundColor(kit::theme::kBackground);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);

    navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withImage(
        QStringLiteral("icon_message"), [this] { pushConsulting(); }, kit::BarButtonItem::Style::Done));

    const QSize screen = invest::screenSize();
    m_footer = makeFooter();
    // The deck lives inside the footer and fills it. Only downward swipes are allowed, and each
    // one ends in buttonDown, which moves the top card down with animation.
    container = new platform::CardStackView(m_footer);
    container->setObjectName(QStringLiteral("container"));
    container->setGeometry(0, 0, screen.width(), m_footer->height());
    container->setDataSource(this);
    container->setDelegate(this);
    container->setSwipeDirections(platform::kCardDown);
    connect(container, &platform::CardStackView::swiped, this, [this](int direction) {
        if (direction == platform::kCardDown)
            buttonDown();
    });
    container->setAllowedDirections(platform::kCardDown);
    // The deck loads before loadData runs, so it shows whatever m_datas already held. Cards from
    // the store arrive through reloadDeck once the index reply has been handled.
    container->reloadData();
    loadData();
    table->reloadData();
}

void VLKMainPageTableViewController::addLeadingPage()
{
    // The guide manager is shared; as its delegate this controller builds the teaching overlay in
    // didKSGuideManager.
    KSGuideManager *guide = KSGuideManager::shared();
    guide->setDelegate(this);
    guide->showGuideViewWithImages(KSGuideManager::bundledGuideImages());
    m_scale = invest::home::scaleForWidth(invest::screenSize().width());
    navigationItem()->setBackBarButtonItem(kit::BarButtonItem::withTitle(QString::fromUtf8(invest::kBackTitle)));
}

QWidget *VLKMainPageTableViewController::makeFooter()
{
    const int w = invest::screenSize().width();
    // Held by the table from the start; the table shows it as the footer.
    auto *footer = new QWidget(tableView());
    footer->hide();
    footer->setObjectName(QStringLiteral("footer"));
    footer->resize(w, int(invest::home::footerHeight(w)));
    QLabel *title = kit::makeLabel({.parent = footer, .name = "productsTitle", .text = QStringLiteral("理财产品"),
                                    .size = 14, .color = kit::theme::kCaptionText, .alignment = Qt::AlignCenter});
    // The title is centred, 200 wide, between two rules, e.g. for w = 375 the left rule is at x =
    // 62 and the right rule at x = 237, each 75 wide.
    title->setGeometry(w / 2 - 100, 10, 200, 20);
    invest::lineView(footer, QRect(w / 6, 20, w / 5, 1), kit::theme::kSeparator);
    invest::lineView(footer, QRect(5 * w / 6 - w / 5, 20, w / 5, 1), kit::theme::kSeparator);
    return footer;
}

void VLKMainPageTableViewController::viewWillAppear(bool)
{
    // The tab bar is shown on every appearance; opening the advert's page in advertAction hides it
    // again.
    setTabBarHidden(this, false);
    setNavigationBarAlpha();
    // The advert and the service number are asked for once the first frame
    // is on the screen (at once on every later appearance).
    platform::FirstFrame::whenPainted(this, [this] { askForAdvertAndServiceNumber(); });
}

void VLKMainPageTableViewController::askForAdvertAndServiceNumber()
{
    // The advert is requested here only once the guide has been dismissed, which sets this flag.
    // Until then, the guide's own dismissal requests it.
    if (platform::SettingsStore::standard().boolForKey(QString::fromLatin1(kIsCreatHomePageAdvViewKey)))
        loadHomePageData();
    QPointer<VLKMainPageTableViewController> self(this);
    // self is held weakly because the reply can arrive after the controller is gone.
    VLKSafeCenterRequest().getQQWechatNum([self](bool, const QJsonValue &reply) {
        const QJsonValue weixin = reply.toObject().value(QLatin1StringView("weixin"));
        // A reply without the name leaves the one known (nothing to copy
        // rather than "(null)").
        if (self && platform::isNonEmptyText(weixin))
            self->m_weichatNumber = platform::describe(weixin);
    });
}

bool VLKMainPageTableViewController::gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(QObject *,
                                                                                                        QObject *) const
{
    // Every gesture recognizer that asks this delegate is allowed to run together with others
    // instead of excluding them.
    return true;
}

void VLKMainPageTableViewController::setNavigationBarAlpha()
{
    setExtendsUnderTopBar(true);
    kit::NavigationController *stack = navigationController();
    kit::NavigationBar *bar = stack ? stack->navigationBar() : nullptr;
    if (!bar)
        return;
    // The shadow is saved only the first time. Later appearances find it already cleared and would
    // otherwise overwrite the saved colour.
    if (!m_barShadowKept) {
        m_barShadow = bar->shadowColor();
        m_barShadowKept = true;
    }
    bar->setTranslucent(true);
    bar->setBackgroundAlpha(0);
    bar->setShadowColor(QColor());
}

void VLKMainPageTableViewController::viewWillDisappear(bool)
{
    kit::NavigationController *stack = navigationController();
    kit::NavigationBar *bar = stack ? stack->navigationBar() : nullptr;
    if (!bar)
        return;
    // An opaque bar over a transparent background would show nothing: the
    // background comes back with the opacity.
    bar->setTranslucent(false);
    bar->setBackgroundAlpha(1);
    // The shadow is restored only if one was saved.
    if (m_barShadowKept)
        bar->setShadowColor(m_barShadow);
}

void VLKMainPageTableViewController::pushConsulting()
{
    kit::ViewController *news =
        kit::Storyboard::instantiateViewControllerWithIdentifier(QString::fromLatin1(invest::kNewsListScene));
    // If the scene cannot be created, nothing is shown.
    if (!news)
        return;
    news->setHidesBottomBarWhenPushed(true);
    // Outside a navigation stack nothing takes ownership of the new page, so it is deleted.
    if (kit::NavigationController *stack = navigationController())
        stack->pushViewController_animated(news, true);
    else
        delete news;
}

void VLKMainPageTableViewController::didGetIndexDataInfo()
{
    // Only the first home reply after the load counts.
    platform::NotificationCenter::defaultCenter().removeObserver(this, QString::fromUtf8(kIndexDataNotification));
    // Status 0 leaves the page unchanged, the same test loadData uses. Because the observer is
    // already removed, no later reply is handled either.
    if (indexDataInformation::sharedManager()->status() == 0)
        return;
    QPointer<VLKMainPageTableViewController> self(this);
    VLKSafeCenterRequest().getShufflingImage([self](bool, const QJsonValue &reply) {
        if (!self)
            return;
        // A reply that is empty or not an object keeps the current banner, but the deck is still
        // regrouped and reloaded.
        if (reply.isObject() && !reply.toObject().isEmpty() && self->advertisementTableViewCell)
            self->advertisementTableViewCell->setPicture(reply.toObject().value(QLatin1StringView("content")));
        self->loadData();
        self->reloadDeck();
    });
}

void VLKMainPageTableViewController::loadData()
{
    // m_datas is cleared first, so a store with status 0 leaves the deck empty.
    m_datas.clear();
    const indexDataInformation *store = indexDataInformation::sharedManager();
    if (store->status() != 0)
        m_datas = invest::home::deckGroups(store->products());
}

void VLKMainPageTableViewController::reloadDeck()
{
    if (container)
        container->reloadData();
}

void VLKMainPageTableViewController::buttonDown()
{
    // This is the same move a swipe makes, with animation.
    if (container)
        container->moveTopCardInDirection(platform::kCardDown, true);
}

void VLKMainPageTableViewController::productIsOk(const QVariantMap &product)
{
    // The product map becomes the segue sender; prepareForSegue_sender reads product_name, pid and
    // rate from it.
    performSegueWithIdentifier_sender(QString::fromLatin1(invest::kShowProductSegue), product);
}

int VLKMainPageTableViewController::numberOfCardsInCardStack(platform::CardStackView *)
{
    // One card per product group.
    return int(m_datas.size());
}

QWidget *VLKMainPageTableViewController::cardStack_viewForCardAtIndex(platform::CardStackView *, int index)
{
    const QJsonObject product = m_datas.value(index).first().toObject();
    const invest::home::CardTexts texts = invest::home::cardTexts(product);
    const int w = invest::screenSize().width();
    auto *card = new VLKInvestHomeTableViewCell;
    card->setBackgroundColor(Qt::transparent);
    // The card is inset by 5 on each side of the screen.
    card->setGeometry(5, invest::home::cardTop(w), w - 10, int(invest::home::kCardHeight));
    kit::setPlainText(card->productNameLabel, texts.name);
    kit::setPlainText(card->annualYieldLabel, texts.yield);
    kit::setPlainText(card->duringLabel, texts.during);
    kit::setButtonTitle(card->startAmountButton, texts.startAmount);
    const QSize ring = card->percentView->size();
    // The progress ring covers percentView at its current size and is set to the card's ring
    // percent.
    auto *timer = new TTProgressTimer(QRect(QPoint(0, 0), ring), kit::theme::kDivider, kit::theme::kAmount, 3,
                                      card->percentView);
    timer->setObjectName(QStringLiteral("progressTimer"));
    timer->upOffset(texts.ringPercent);
    // An open product has its yield in the amount colour; a full product has its button outlined
    // and its texts greyed.
    if (!texts.full) {
        invest::setTextColor(card->annualYieldLabel, kit::theme::kAmount);
    } else {
        invest::setOutlineButton(card->startAmountButton, kit::theme::kTertiaryText, VLKInvestHomeTableViewCell::startAmountRadius());
        for (QWidget *view : {static_cast<QWidget *>(card->productNameLabel.data()),
                              static_cast<QWidget *>(card->duringLabel.data()),
                              static_cast<QWidget *>(card->annualYieldLabel.data()),
                              static_cast<QWidget *>(card->annualYieldTitleLabel.data()),
                              static_cast<QWidget *>(card->duringTitleLabel.data()),
                              static_cast<QWidget *>(card->percentTitlelabel.data()),
                              static_cast<QWidget *>(card->dateLabel.data()),
                              static_cast<QWidget *>(card->dateTitleLabel.data())})
            invest::setTextColor(view, kit::theme::kTertiaryText);
    }
    return card;
}

void VLKMainPageTableViewController::cardStack_didEndDragInDirection(platform::CardStackView *stack, int direction)
{
    // Only the four card directions move the card, without animation because the drag has already
    // moved it. Any other value leaves the card in place.
    switch (direction) {
    case platform::kCardLeft:
    case platform::kCardRight:
    case platform::kCardUp:
    case platform::kCardDown:
        stack->moveTopCardInDirection(direction, false);
        break;
    default:
        break;
    }
}

void VLKMainPageTableViewController::cardStackDidRunOutOfCards(platform::CardStackView *stack)
{
    // The deck starts again with the first group.
    QPointer<VLKMainPageTableViewController> self(this);
    // After kDeckReloadMs the deck is rebuilt from m_datas. The stack is the context object, and
    // self is checked before use, so neither side is used after it is gone.
    platform::Scheduler::instance().after(kDeckReloadMs, stack, [self] {
        if (self)
            self->reloadDeck();
    });
}

void VLKMainPageTableViewController::cardStack_didTapCardAtIndex(platform::CardStackView *, int index)
{
    // A tap on a card invests in the first product of that card's group.
    invest::home::investNow(m_datas.value(index).first().toObject());
}

void VLKMainPageTableViewController::vlkAdvertisementTableViewCell_didSelectItem(VLKAdvertisementTableViewCell *,
                                                                                 const QJsonObject &item)
{
    // The banner route depends on whether the user is logged in. It may post a notification,
    // perform a segue, do both or do neither.
    const invest::home::Route route = invest::home::bannerRoute(item, VLKUser::shareUser()->isLoad());
    if (!route.notification.isEmpty())
        platform::NotificationCenter::defaultCenter().post(route.notification);
    if (!route.segue.isEmpty())
        performSegueWithIdentifier_sender(route.segue, route.sender);
}

void VLKMainPageTableViewController::vlkMainFunctionTableViewCell_didSelectItemIndex(VLKMainFunctionTableViewCell *,
                                                                                     int index)
{
    // The function row's tag and the API base URL choose the route; an empty segue means nothing
    // opens.
    const invest::home::Route route = invest::home::functionRoute(index, ApiBaseUrl());
    if (!route.segue.isEmpty())
        performSegueWithIdentifier_sender(route.segue, route.sender);
}

void VLKMainPageTableViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    kit::ViewController *destination = segue.destinationViewController();
    const QString identifier = segue.identifier();
    // Most segues carry a map. kSafeSegue instead reads the sender as a plain string.
    const QVariantMap fields = sender.toMap();
    if (identifier == QLatin1String(invest::kShowProductSegue)) {
        if (auto *page = qobject_cast<screens::ProductPageInput *>(destination)) {
            page->setProductName(senderText(fields, "product_name"));
            page->setProductID(senderText(fields, "pid"));
            page->setProductRate(senderText(fields, "rate"));
        }
    } else if (identifier == QLatin1String(invest::kSafeSegue)) {
        if (auto *about = qobject_cast<aboutViewController *>(destination))
            about->from = sender.toString();
    } else if (identifier == QLatin1String(invest::kNewSegue)) {
        auto *news = qobject_cast<NewsShowViewController *>(destination);
        // An invalid sender leaves the news page as it was.
        if (news && sender.isValid()) {
            news->setTitleStr(senderText(fields, "remark"));
            news->setUrlStr(senderText(fields, "href_url"));
        }
    } else if (identifier == QLatin1String(invest::kNewDetailSegue)) {
        if (auto *activity = qobject_cast<VLKHotActivityViewController *>(destination)) {
            activity->setStrUrl(senderText(fields, "href_url"));
            activity->setRemark(senderText(fields, "remark"));
        }
    }
}

int VLKMainPageTableViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    // The only row is the function row.
    return 1;
}

platform::TableViewCell *VLKMainPageTableViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                        const platform::IndexPath &)
{
    // The cell is cached in m_dic under kFunctionKey and created once. Because the slot is a
    // QPointer, a cell deleted elsewhere is replaced on the next call.
    QPointer<VLKMainFunctionTableViewCell> &cell = m_dic[QString::fromLatin1(kFunctionKey)];
    if (!cell) {
        cell = new VLKMainFunctionTableViewCell;
        cell->setObjectName(QStringLiteral("functionCell"));
    }
    cell->setDelegate(this);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
    // Scrolling is turned off each time the row is served, so the page stays fixed.
    tableView->setScrollEnabled(false);
    return cell;
}

double VLKMainPageTableViewController::tableView_heightForRowAtIndexPath(platform::TableView *,
                                                                         const platform::IndexPath &)
{
    // The height is 90 scaled by the current width's factor, e.g. a scale of 1 gives 90.
    m_scale = invest::home::scaleForWidth(invest::screenSize().width());
    return 90 * m_scale;
}

double VLKMainPageTableViewController::tableView_heightForHeaderInSection(platform::TableView *, int)
{
    return invest::home::kSectionHeaderHeight;
}

double VLKMainPageTableViewController::tableView_heightForFooterInSection(platform::TableView *, int)
{
    return invest::home::footerHeight(invest::screenSize().width());
}

QWidget *VLKMainPageTableViewController::tableView_viewForFooterInSection(platform::TableView *, int)
{
    return m_footer;
}

void VLKMainPageTableViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                       const platform::IndexPath &)
{
    // Selecting the row only reloads the table; nothing opens.
    tableView->reloadData();
}

// Teaching overlay.

void VLKMainPageTableViewController::didKSGuideManager(KSGuideManager *)
{
    // The overlay goes on the view's window, or the key window if there is none; with neither, no
    // overlay is shown.
    kit::Window *window = kit::Window::of(view());
    if (!window)
        window = kit::Application::shared().keyWindow();
    if (!window)
        return;
    const QSize screen = invest::screenSize();
    // Both pages cover the screen: decoded at its size.
    m_images = {kit::imageNamed(QStringLiteral("teach3"), screen), kit::imageNamed(QStringLiteral("teach2"), screen)};
    backgroundView = new QWidget;
    backgroundView->setObjectName(QStringLiteral("backgroundView"));
    window->addOverlay(backgroundView, true);
    for (int tag = 0; tag < int(m_images.size()); ++tag) {
        auto *picture = new platform::ImageButton(backgroundView);
        picture->setObjectName(QStringLiteral("teachImage%1").arg(tag));
        picture->setProperty("tag", tag);
        picture->setFlat(true);
        picture->setGeometry(0, 0, screen.width(), screen.height());
        picture->setBackgroundImage(m_images.at(tag));
        picture->show();
        // A press (not a full click) removes a page.
        connect(picture, &QPushButton::pressed, this, [this, picture] { clickBackgroundImage(picture); });
        teachImages = picture;
    }
    cancelButton = new QPushButton;
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    kit::setButtonTitle(cancelButton, QStringLiteral("进入APP"));
    cancelButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; font-size: 17px; }")
            .arg(kit::css(kit::theme::kAccent)));
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelPages(); });
    // The cancel button is a separate overlay along the bottom 50 pixels, added after the pages,
    // and the alerts are then raised above everything.
    window->addOverlay(cancelButton, false);
    cancelButton->setGeometry(0, screen.height() - 50, screen.width(), 50);
    window->raiseAlerts();
}

void VLKMainPageTableViewController::clickBackgroundImage(QPushButton *picture)
{
    const int tag = picture->property("tag").toInt();
    picture->hide();
    picture->deleteLater();
    // Pressing tag 0, the last page, removes the whole background, requests the advert and stores
    // the flag, so later appearances request the advert directly. Pressing tag 1 also removes the
    // cancel button.
    if (tag == 0) {
        if (backgroundView) {
            backgroundView->hide();
            backgroundView->deleteLater();
        }
        loadHomePageData();
        platform::SettingsStore::standard().setBool(true, QString::fromLatin1(kIsCreatHomePageAdvViewKey));
    } else if (tag == 1 && cancelButton) {
        cancelButton->hide();
        cancelButton->deleteLater();
    }
}

void VLKMainPageTableViewController::cancelPages()
{
    // Either overlay may already be gone; a null QPointer is skipped.
    for (QWidget *overlay : {backgroundView.data(), static_cast<QWidget *>(cancelButton.data())}) {
        if (overlay) {
            overlay->hide();
            overlay->deleteLater();
        }
    }
    loadHomePageData();
    platform::SettingsStore::standard().setBool(true, QString::fromLatin1(kIsCreatHomePageAdvViewKey));
}

// Pop-up advert.

void VLKMainPageTableViewController::loadHomePageData()
{
    QPointer<VLKMainPageTableViewController> self(this);
    VLKSafeCenterRequest().getPhotoscomplete([self](bool ok, const QJsonValue &content) {
        // A failed reply, or a controller that is gone, shows no advert and keeps the old
        // m_dateDic.
        if (!self || !ok)
            return;
        self->m_dateDic = content.toObject();
        // The stored flag's key depends on the login state; advertShows compares the reply with
        // the stored value.
        const QVariant stored = platform::SettingsStore::standard().objectForKey(
            invest::home::advertFlagKey(VLKUser::shareUser()->isLoad()));
        if (invest::home::advertShows(content, stored))
            self->creatHomePageAdv();
    });
}

void VLKMainPageTableViewController::creatHomePageAdv()
{
    // One advert at a time: a second reply while one is up adds none.
    if (homePageAdvView && !homePageAdvView->isClosed())
        return;
    kit::Window *window = kit::Application::shared().keyWindow();
    if (!window)
        return;
    auto *advert = new HomePageAdvView;
    advert->setObjectName(QStringLiteral("homePageAdvView"));
    advert->setProperty("tag", invest::kHomeAdvertViewTag);
    advert->dateDic = m_dateDic;
    advert->flag = platform::describe(m_dateDic.value(QLatin1StringView("flag")));
    homePageAdvView = advert;
    window->addOverlay(advert, true);
    window->raiseAlerts();
    QPointer<VLKMainPageTableViewController> self(this);
    QPointer<HomePageAdvView> shown(advert);
    // The advert's action runs this controller's advertAction and then closes the advert. Each
    // step is guarded, because either object may already be destroyed.
    advert->block = [self, shown] {
        if (self)
            self->advertAction();
        if (shown)
            shown->advCancelButtonActon();
    };
    // Escape closes the advert without running its action.
    kit::closesOnEscape(advert, [shown] {
        if (shown)
            shown->advCancelButtonActon();
    });
}

void VLKMainPageTableViewController::advertAction()
{
    const QString style = platform::describe(m_dateDic.value(QLatin1StringView("url_style")));
    // url_style "0" opens the detail page with the advert's url and title. "1" treats url as an
    // action code. Any other value does nothing.
    if (style == QLatin1String("0")) {
        const QVariantMap sender{{QStringLiteral("href_url"), m_dateDic.value(QLatin1StringView("url")).toVariant()},
                                 {QStringLiteral("remark"), m_dateDic.value(QLatin1StringView("title")).toVariant()}};
        // After the current event, so the advert is closed (its flag stored)
        // before the page opens.
        QPointer<VLKMainPageTableViewController> self(this);
        platform::Scheduler::instance().runOnMain([self, sender] {
            if (!self)
                return;
            self->performSegueWithIdentifier_sender(QString::fromLatin1(invest::kNewDetailSegue), sender);
            setTabBarHidden(self.data(), true);
        });
    } else if (style == QLatin1String("1")) {
        const QString codeText = platform::describe(m_dateDic.value(QLatin1StringView("url")));
        VLK_DLOG(codeText);
        // The action code is taken from the url text, and the WeChat number passed in is the one
        // fetched in askForAdvertAndServiceNumber, possibly still unset.
        web::performWebAction(web::WebActionHost::HomeAdvert, web::webActionCodeOfText(codeText), this,
                              m_weichatNumber, this);
    }
}

void VLKMainPageTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    // The home advert's WeChat alert tag picks which alert this answer belongs to.
    web::answerWeChatAlert(alertView, buttonIndex, web::kHomeAdvertWeChatAlertTag);
}

void VLKMainPageTableViewController::goToApp(int app)
{
    web::goToApp(app);
}

void VLKMainPageTableViewController::startButtonHandler(QWidget *sender)
{
    if (!sender)
        return;
    // The sender is hidden and detached from its parent at once, then deleted once control returns
    // to the event loop.
    sender->hide();
    sender->setParent(nullptr);
    sender->deleteLater();
}
