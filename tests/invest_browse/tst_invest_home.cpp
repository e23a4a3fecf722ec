// The home page against the fake server: the deck that comes with the
// banner reply, what a card shows, where banners, function buttons and cards
// lead, the deck's refill, the sizes per screen, the teaching overlay after
// the guide and the pop-up advert per sign-in state.

#include "browse_test_support.h"

#include "app/guide/ks_guide_manager.h"
#include "app/more/about_pages.h"
#include "app/shell/shell_names.h"
#include "app/views/tt_progress_timer.h"
#include "app/web/news_show_view_controller.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/home/home_page_adv_view.h"
#include "invest/browse/home/home_page_rules.h"
#include "invest/browse/home/vlk_invest_home_table_view_cell.h"
#include "invest/browse/home/vlk_main_page_product_table_view_cell.h"
#include "invest/browse/home/vlk_main_page_table_view_controller.h"
#include "invest/browse/home/vlk_new_product_table_view_cell.h"
#include "platform/core/first_frame.h"
#include "platform/core/settings_store.h"
#include "platform/kit/alert.h"
#include "platform/kit/image_named.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/plain_text.h"
#include "platform/ui/banner_carousel.h"
#include "platform/ui/paging_scroll_view.h"
#include "platform/ui/card_stack_view.h"
#include "platform/ui/image_view.h"
#include "server/api_base_url.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QApplication>
#include <QBuffer>
#include <QPaintEngine>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using test_support::AppFixture;

namespace {

// What a widget's painting asks of a paint engine: each picture drawn (the
// size it is drawn at and the size of its source) and each plain fill (its
// colour).
class PaintRecorder final : public QPaintDevice
{
public:
    struct DrawnPicture
    {
        QSizeF drawn;
        QSizeF source;
    };

    explicit PaintRecorder(QSize size) : m_size(size) {}
    [[nodiscard]] QPaintEngine *paintEngine() const override { return &m_engine; }
    [[nodiscard]] const QList<DrawnPicture> &pictures() const { return m_engine.pictures; }
    [[nodiscard]] const QList<QColor> &fills() const { return m_engine.fills; }

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 96; // the resolutions
        }
    }

private:
    struct Engine final : QPaintEngine
    {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        [[nodiscard]] Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyBrush)
                brush = state.brush();
        }
        void drawRects(const QRectF *rects, int count) override
        {
            for (int i = 0; i < count; ++i) {
                if (!rects[i].isEmpty())
                    fills.append(brush.color());
            }
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &sr) override { pictures.append({r.size(), sr.size()}); }
        void drawImage(const QRectF &r, const QImage &, const QRectF &sr, Qt::ImageConversionFlags) override
        {
            pictures.append({r.size(), sr.size()});
        }

        QBrush brush;
        QList<PaintRecorder::DrawnPicture> pictures;
        QList<QColor> fills;
    };

    QSize m_size;
    mutable Engine m_engine;
};

VLKMainPageTableViewController *openHome(AppFixture &phone, bool closeGuide = true)
{
    KSGuideManager::shared()->reset();
    auto *home = browse_test::root<VLKMainPageTableViewController>(phone, shell::kHomeTab, !closeGuide);
    kit::test::processEvents();
    return home;
}

QStringList cardNames(VLKMainPageTableViewController *home)
{
    QStringList names;
    for (QWidget *card : home->container->cards())
        names.append(qobject_cast<VLKInvestHomeTableViewCell *>(card)->productNameLabel->text());
    return names;
}

bool advertShown(VLKMainPageTableViewController *home)
{
    return home->homePageAdvView && !home->homePageAdvView->isClosed();
}

void allowAdvert()
{
    platform::SettingsStore::standard().setBool(true, QString::fromLatin1(kIsCreatHomePageAdvViewKey));
}

// The home page opened with the pop-up advert `advert` (the reply's
// content, in single quotes) allowed and answered.
VLKMainPageTableViewController *homeWithAdvert(AppFixture &phone, const QString &advert)
{
    allowAdvert();
    const QByteArray reply = "{'status':1,'content':" + advert.toUtf8() + "}";
    phone.fx.server().override(QStringLiteral("MobileAdv/indexAdv"), test_support::jsonReply(reply.constData()));
    return openHome(phone);
}

// Takes the home page off screen and back, as a tab switch does.
void reappear(AppFixture &phone)
{
    phone.root()->setSelectedIndex(shell::kMoreTab);
    phone.root()->setSelectedIndex(shell::kHomeTab);
}

} // namespace

class TestInvestHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        KSGuideManager::shared()->reset();
        VLKUser::shareUser()->setIsLoad(false);
    }

    // The first frame shows the page's frame with the banner placeholder
    // made at the header's size; the home data, the deck and a pending
    // advert are asked for only once that frame is painted.
    void firstFrameShowsThePageFrameOnly()
    {
        AppFixture phone;
        allowAdvert();
        platform::FirstFrame::resetForTests();
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        for (const char *path : {"Index/indexData", "Activity/financial", "MobileAdv/indexAdv"})
            QVERIFY2(phone.fx.server().requestsTo(QString::fromLatin1(path)).isEmpty(), path);
        QVERIFY(home->container->cards().isEmpty());
        QVERIFY(!home->homePageAdvView);
        // The banner placeholder is its flat colour until the frame is
        // painted, then its picture held at the header's size, not whole.
        platform::BannerCarousel *banner = home->advertisementTableViewCell->scrollView;
        QCOMPARE(banner->currentImage().size(), QSize(1, 1));
        QCOMPARE(banner->currentImage().pixelColor(0, 0), QColor(225, 228, 235));
        // It is painted as a fill of that colour, not as a picture scaled up
        // (a smooth scale of it cost the first frame millions of
        // instructions and Qt's scaling threads).
        {
            PaintRecorder flat(banner->size());
            banner->render(&flat);
            QVERIFY(flat.pictures().isEmpty());
            QVERIFY(flat.fills().contains(QColor(225, 228, 235)));
        }

        platform::FirstFrame::markPainted();
        QCOMPARE(banner->currentImage().size(), banner->size());
        // Its picture, made at the header's size, is drawn as it is.
        {
            PaintRecorder picture(banner->size());
            banner->render(&picture);
            QCOMPARE(picture.pictures().size(), 1);
            QCOMPARE(picture.pictures().constFirst().drawn, QSizeF(banner->size()));
            QCOMPARE(picture.pictures().constFirst().source, QSizeF(banner->size()));
        }
        QVERIFY(browse_test::idle());
        QCOMPARE(home->container->cards().size(), 3);
        QVERIFY(advertShown(home));
        // The advert picture is held at the size it is shown, not whole.
        const HomePageAdvView *advert = home->homePageAdvView;
        QVERIFY(advert->advImageHeight > 300);
        QCOMPARE(advert->advImageView->image().size(),
                 QSizeF(advert->advImageWidth, advert->advImageHeight).toSize());
    }

    // The home data alone gives no card: without the banner reply the deck
    // stays empty.
    void noBannerReplyNoCards()
    {
        AppFixture phone;
        phone.fx.server().override(QStringLiteral("Activity/financial"), devserver::Reply::dropped());
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        // (The network layer sends a GET once more when the connection drops.)
        QVERIFY(!phone.fx.server().requestsTo(QStringLiteral("Activity/financial")).isEmpty());
        QVERIFY(home->container->cards().isEmpty());
        QVERIFY(home->advertisementTableViewCell->scrollView->imageURLs().isEmpty());
    }

    // The banner reply brings the banners and one card per product group,
    // each with the group's first product; only the first home reply counts.
    void deckComesWithTheBannerReply()
    {
        AppFixture phone;
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(cardNames(home), (QStringList{QStringLiteral("车辆周转借款"), QStringLiteral("经营周转借款"),
                                               QStringLiteral("新手专享标")}));
        QCOMPARE(home->advertisementTableViewCell->scrollView->numberOfPages(), 2);

        phone.fx.server().override(QStringLiteral("Index/indexData"),
                                   test_support::jsonReply("{'status':1,'data':{'product':{'type_1':[{'pid':'9',"
                                                           "'product_name':'X'}]}}}"));
        VLKUrlRequest::sharedManager()->indexData();
        QVERIFY(browse_test::idle());
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Activity/financial")).size(), 1);
        QCOMPARE(home->container->cards().size(), 3);
    }

    // A missing or empty group gives no card.
    void emptyGroupsGiveNoCard()
    {
        AppFixture phone;
        phone.fx.server().override(
            QStringLiteral("Index/indexData"),
            test_support::jsonReply("{'status':1,'data':{'product':{'type_1':[],'type_3':[{'pid':'3',"
                                    "'product_name':'C','rate':'0.1','add_rate':'0','full_status':'0'}]}}}"));
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(cardNames(home), QStringList{QStringLiteral("C")});
    }

    void cardAmountAsSent_data()
    {
        QTest::addColumn<QString>("sent"); // JSON of "min_money" and "limit_time"; "absent" for none
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("during");
        QTest::newRow("grouped digits") << R"("1,000.00")" << " 1,000.00元起投 " << "1,000.00";
        QTest::newRow("a range") << R"("1-3")" << " 1-3元起投 " << "1-3";
        QTest::newRow("a plain decimal") << R"("100.50")" << " 100.50元起投 " << "100.50";
        QTest::newRow("a number") << "100" << " 100元起投 " << "100";
        QTest::newRow("absent") << "absent" << " 0元起投 " << "0";
        QTest::newRow("null") << "null" << " 0元起投 " << "0";
        QTest::newRow("nan") << R"("nan")" << " 0元起投 " << "0";
        QTest::newRow("(null)") << "\"(null)\"" << " 0元起投 " << "0";
    }

    // A card's minimum amount and term as the server sent them; one no
    // screen may show reads "0".
    void cardAmountAsSent()
    {
        QFETCH(QString, sent);
        QFETCH(QString, start);
        QFETCH(QString, during);
        QJsonObject product{{"rate", "0.12"}, {"add_rate", "0"}, {"full_status", "0"}, {"total_money", "1000"},
                            {"total_money_yes", "10"}, {"product_name", "P"}};
        if (sent != u"absent") {
            const QJsonValue value = QJsonDocument::fromJson("[" + sent.toUtf8() + "]").array().at(0);
            product.insert(QStringLiteral("min_money"), value);
            product.insert(QStringLiteral("limit_time"), value);
        }
        const QJsonObject reply{{"status", 1},
                                {"data", QJsonObject{{"product", QJsonObject{{"type_1", QJsonArray{product}}}}}}};
        AppFixture phone;
        phone.fx.server().override(QStringLiteral("Index/indexData"), devserver::Reply::json(reply));
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        auto *card = qobject_cast<VLKInvestHomeTableViewCell *>(home->container->topCard());
        QVERIFY(card);
        QCOMPARE(kit::buttonTitle(card->startAmountButton), start);
        QCOMPARE(card->duringLabel->text(), during);
        // The paged three-product cell reads the same product alike.
        VLKNewProductTableViewCell cell;
        cell.didGetIndexDataInfo();
        QCOMPARE(cell.product1->startAmountLabel->text(), start.trimmed());
        QCOMPARE(cell.product1->investDateLabel->text(), QStringLiteral("期限%1个月").arg(during));
    }

    void cardTexts_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("yield");
        QTest::addColumn<double>("ring");
        QTest::addColumn<bool>("full");
        QTest::newRow("single rate") << "{'rate':'0.12','add_rate':'0','full_status':'0','total_money':'100000',"
                                        "'total_money_yes':'30000'}"
                                     << "12.0" << 30.0 << false;
        QTest::newRow("added rate") << "{'rate':'0.12','add_rate':'0.02','full_status':'0','total_money':'1000',"
                                       "'total_money_yes':'0'}"
                                    << "10.0 + 2.0" << 0.0 << false;
        QTest::newRow("numbers") << "{'rate':0.08,'add_rate':0.02,'full_status':0,'total_money':50000,"
                                    "'total_money_yes':5000}"
                                 << "6.0 + 2.0" << 10.0 << false;
        QTest::newRow("full") << "{'rate':'0.1','add_rate':'0','full_status':'1','total_money':'1000',"
                                 "'total_money_yes':'10'}"
                              << "10.0" << 100.0 << true;
    }

    // What a card shows, through the deck of the page.
    void cardTexts()
    {
        QFETCH(QString, product);
        QFETCH(QString, yield);
        QFETCH(double, ring);
        QFETCH(bool, full);
        AppFixture phone;
        const QByteArray group = product.toUtf8();
        const QByteArray reply = "{'status':1,'data':{'product':{'type_1':[" + group.chopped(1)
            + ",'product_name':'P','limit_time':'3','min_money':'100'}]}}}";
        phone.fx.server().override(QStringLiteral("Index/indexData"), test_support::jsonReply(reply.constData()));
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(home->container->cards().size(), 1);
        auto *card = qobject_cast<VLKInvestHomeTableViewCell *>(home->container->topCard());
        QCOMPARE(card->annualYieldLabel->text(), yield);
        QCOMPARE(card->duringLabel->text(), QStringLiteral("3"));
        QCOMPARE(kit::buttonTitle(card->startAmountButton), QStringLiteral(" 100元起投 "));
        auto *timer = card->percentView->findChild<TTProgressTimer *>();
        QVERIFY(timer);
        QVERIFY(qAbs(timer->offsetValue() * 100 - ring) < 1e-9);
        const QColor grey(153, 153, 153);
        QCOMPARE(invest::textColor(card->productNameLabel) == grey, full);
        QCOMPARE(invest::textColor(card->dateTitleLabel) == grey, full);
        QCOMPARE(invest::textColor(card->annualYieldLabel), full ? grey : QColor(237, 40, 57));
        QCOMPARE(card->geometry(), QRect(5, 80, 365, 250));
    }

    // Directions 1, 2, 4, 8 throw the card; the deck refills 0.3 s after
    // the last throw, not before. A flick down on the deck throws the top
    // card by itself; a tap on the top card opens its product.
    void deckThrowsAndRefills()
    {
        AppFixture phone;
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        platform::CardStackView *deck = home->container;
        home->cardStack_didEndDragInDirection(deck, 0);
        QCOMPARE(deck->cards().size(), 3);
        home->cardStack_didEndDragInDirection(deck, platform::kCardLeft);
        QCOMPARE(deck->cards().size(), 2);
        QVERIFY(!deck->lastThrowWasAutomatic());

        // A drag of the top card down by hand, then a flick off the cards.
        QWidget *top = deck->topCard();
        const QPoint from = top->geometry().center();
        QTest::mousePress(deck, Qt::LeftButton, {}, from);
        QTest::mouseMove(deck, from + QPoint(0, 100));
        QTest::mouseRelease(deck, Qt::LeftButton, {}, from + QPoint(0, 100));
        QCOMPARE(deck->cards().size(), 1);
        QCOMPARE(deck->lastThrowDirection(), int(platform::kCardDown));
        QTest::mousePress(deck, Qt::LeftButton, {}, QPoint(20, 30));
        QTest::mouseRelease(deck, Qt::LeftButton, {}, QPoint(20, 90));
        QCOMPARE(deck->cards().size(), 0);
        QVERIFY(deck->lastThrowWasAutomatic());

        phone.clock().advance(299);
        QCOMPARE(deck->cards().size(), 0);
        phone.clock().advance(1);
        QCOMPARE(cardNames(home).value(0), QStringLiteral("车辆周转借款"));
        QCOMPARE(deck->cards().size(), 3);

        // A tap asks for the product and opens its page at once.
        QTest::mouseClick(deck, Qt::LeftButton, {}, deck->topCard()->geometry().center());
        kit::ViewController *page = browse_test::top(phone, shell::kHomeTab);
        QCOMPARE(page->className(), QStringLiteral("UIInvestProductViewController"));
        QCOMPARE(page->property("productID").toString(), QStringLiteral("1"));
        QCOMPARE(page->property("productName").toString(), QStringLiteral("车辆周转借款"));
        QCOMPARE(page->property("productRate").toString(), QStringLiteral("0.12"));
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::sent(phone, "product/productLook", "pid"), QStringList{QStringLiteral("1")});
    }

    // Tab stops at the top card's "100元起投", never at the buttons of the
    // cards beneath it, also once the top card has been thrown; Enter on it
    // opens the top card's product, as a click on it does.
    void keysReachOnlyTheTopCard()
    {
        AppFixture phone;
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        kit::test::processEvents();
        platform::CardStackView *deck = home->container;
        QCOMPARE(deck->cards().size(), 3);
        QWidget *window = &phone.kit.window();
        const auto ring = [window] {
            window->setFocus(Qt::OtherFocusReason);
            QList<QWidget *> stops;
            for (int i = 0; i < 80; ++i) {
                kit::test::keyThroughWindow(Qt::Key_Tab);
                QWidget *focus = QApplication::focusWidget();
                if (stops.contains(focus))
                    break;
                stops.append(focus);
            }
            return stops;
        };
        const auto button = [deck](int card) -> QWidget * {
            return qobject_cast<VLKInvestHomeTableViewCell *>(deck->cards().at(card))->startAmountButton;
        };
        QList<QWidget *> stops = ring();
        QVERIFY(stops.contains(button(0)));
        QVERIFY(!stops.contains(button(1)));
        QVERIFY(!stops.contains(button(2)));

        home->cardStack_didEndDragInDirection(deck, platform::kCardLeft);
        QCOMPARE(deck->cards().size(), 2);
        stops = ring();
        QVERIFY(stops.contains(button(0)));
        QVERIFY(!stops.contains(button(1)));
        const QString name = cardNames(home).value(0);
        window->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 80 && QApplication::focusWidget() != button(0); ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(0));
        kit::test::keyThroughWindow(Qt::Key_Return);
        kit::ViewController *page = browse_test::top(phone, shell::kHomeTab);
        QCOMPARE(page->className(), QStringLiteral("UIInvestProductViewController"));
        QCOMPARE(page->property("productName").toString(), name);
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::sent(phone, "product/productLook", "pid").size(), 1);
    }

    // "立即投资" opens the product page on the home stack even while another
    // tab is shown (the paged cell posts it too).
    void investNowWhileOffScreen()
    {
        AppFixture phone;
        openHome(phone);
        QVERIFY(browse_test::idle());
        phone.root()->setSelectedIndex(shell::kMoreTab);
        auto *cell = new VLKNewProductTableViewCell;
        cell->didGetIndexDataInfo();
        cell->product2->startInvestButton->click();
        delete cell;
        kit::ViewController *page = browse_test::top(phone, shell::kHomeTab);
        QCOMPARE(page->className(), QStringLiteral("UIInvestProductViewController"));
        QCOMPARE(page->property("productID").toString(), QStringLiteral("2"));
        QCOMPARE(phone.root()->selectedIndex(), int(shell::kMoreTab));
    }

    void bannerRouting_data()
    {
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("tab");
        const QString list = QStringLiteral("{'id':'7','href_url':'https://w.example/activitylist/1','remark':'R'}");
        QTest::newRow("4 signed in") << "{'id':'4'}" << true << "ShareViewController" << 0;
        QTest::newRow("4 signed out") << "{'id':4}" << false << "VLKLoginTableViewController" << 0;
        QTest::newRow("5 signed in") << "{'id':'5'}" << true << "" << 2;
        QTest::newRow("5 signed out") << "{'id':'5'}" << false << "VLKRegistTableViewController" << 0;
        QTest::newRow("activity list") << list << false << "NewsShowViewController" << 0;
        QTest::newRow("activity page") << "{'id':'1','href_url':'https://w.example/ActivityList/1','remark':'R'}"
                                       << true << "VLKHotActivityViewController" << 0;
    }

    // A tap on a banner hands the whole banner over and leads by its "id",
    // the sign-in and its address.
    void bannerRouting()
    {
        QFETCH(QString, banner);
        QFETCH(bool, signedIn);
        QFETCH(QString, screen);
        QFETCH(int, tab);
        AppFixture phone;
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        VLKUser::shareUser()->setIsLoad(signedIn);
        const QByteArray item = banner.toUtf8();
        home->advertisementTableViewCell->setPicture(
            QJsonArray{test_support::json(item.constData()), test_support::json("{'id':'1'}")});
        QTest::mouseClick(home->advertisementTableViewCell->scrollView, Qt::LeftButton);
        QCOMPARE(phone.root()->selectedIndex(), tab);
        kit::NavigationController *stack = phone.tab(shell::kHomeTab);
        QCOMPARE(stack->viewControllers().size(), screen.isEmpty() ? 1 : 2);
        if (screen.isEmpty())
            return;
        QCOMPARE(stack->topViewController()->className(), screen);
        if (auto *news = qobject_cast<NewsShowViewController *>(stack->topViewController())) {
            QCOMPARE(news->urlStr(), QStringLiteral("https://w.example/activitylist/1"));
            QCOMPARE(news->titleStr(), QStringLiteral("R"));
        }
        if (auto *page = qobject_cast<VLKHotActivityViewController *>(stack->topViewController()))
            QCOMPARE(page->strUrl(), QStringLiteral("https://w.example/ActivityList/1"));
    }

    // The three function buttons; the header without a delegate does nothing.
    void functionRowAndHeaderDelegate()
    {
        AppFixture phone;
        VLKMainPageTableViewController *home = openHome(phone);
        auto *row = home->tableView()->findChild<VLKMainFunctionTableViewCell *>();
        QVERIFY(row);
        kit::NavigationController *stack = phone.tab(shell::kHomeTab);
        const QString base = ApiBaseUrl();
        const struct
        {
            int tag;
            QString url;
            QString title;
        } rows[] = {{0, base + QStringLiteral("WebSpread/activityList"), QStringLiteral("热门活动")},
                    {1, base + QStringLiteral("Activity/end"), QStringLiteral("关于我们")}};
        for (const auto &expected : rows) {
            row->buttonWithTag(expected.tag)->click();
            auto *page = qobject_cast<NewsShowViewController *>(stack->topViewController());
            QVERIFY(page);
            QCOMPARE(page->urlStr(), expected.url);
            QCOMPARE(page->titleStr(), expected.title);
            stack->popToRootViewControllerAnimated(false);
        }
        row->buttonWithTag(2)->click();
        auto *about = qobject_cast<aboutViewController *>(stack->topViewController());
        QVERIFY(about);
        QCOMPARE(about->from, QStringLiteral("安全保障"));
        stack->popToRootViewControllerAnimated(false);

        // The left bar item opens the news list without the tab bar.
        home->navigationItem()->leftBarButtonItem()->action();
        QCOMPARE(stack->topViewController()->className(), QStringLiteral("VLKInformationTableViewController"));
        QVERIFY(stack->topViewController()->hidesBottomBarWhenPushed());
        QVERIFY(browse_test::idle());
        stack->popToRootViewControllerAnimated(false);

        home->advertisementTableViewCell->setDelegate(nullptr);
        home->advertisementTableViewCell->setPicture(QJsonArray{test_support::json("{'id':'5'}")});
        home->advertisementTableViewCell->didSelectItemAtIndex(0);
        QCOMPARE(stack->viewControllers().size(), 1);
        QCOMPARE(phone.root()->selectedIndex(), 0);
    }

    void sizes_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("row");
        QTest::addColumn<int>("header");
        QTest::newRow("320") << QSize(320, 568) << 90.0 << 180;
        QTest::newRow("375") << QSize(375, 667) << 101.7 << 203;
        QTest::newRow("414") << QSize(414, 736) << 116.1 << 232;
    }

    void sizes()
    {
        QFETCH(QSize, screen);
        QFETCH(double, row);
        QFETCH(int, header);
        AppFixture phone(screen);
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(qAbs(home->tableView_heightForRowAtIndexPath(home->tableView(), {0, 0}) - row) < 1e-4);
        QCOMPARE(home->advertisementTableViewCell->height(), header);
        QCOMPARE(home->tableView()->rectForRowAtIndexPath({0, 0}).height(), qRound(row));

        // The page does not scroll: the top card's texts and its minimum
        // amount lie above the tab bar on every screen.
        QVERIFY(browse_test::idle());
        auto *card = qobject_cast<VLKInvestHomeTableViewCell *>(home->container->topCard());
        QVERIFY(card);
        QWidget *window = card->window();
        const int tabBarTop = phone.root()->tabBar()->mapTo(window, QPoint(0, 0)).y();
        QCOMPARE(card->startAmountButton->text(), QStringLiteral(" 100元起投 "));
        for (QWidget *part : {static_cast<QWidget *>(card->startAmountButton.data()),
                              static_cast<QWidget *>(card->duringTitleLabel.data()),
                              static_cast<QWidget *>(card->percentTitlelabel.data())}) {
            const QRect onWindow(part->mapTo(window, QPoint(0, 0)), part->size());
            QVERIFY2(onWindow.bottom() < tabBarTop, qPrintable(part->objectName()));
        }
    }

    // The page takes no drag, but the wheel over the deck brings up the part
    // of the page below the tab bar, and takes it back down.
    void wheelShowsWhatTheScreenHides()
    {
        AppFixture phone(QSize(320, 568));
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        platform::TableView *table = home->tableView();
        QWidget *viewport = table->viewport();
        const int hidden = table->contentHeight() - viewport->height();
        QVERIFY(hidden > 0);
        const QPoint deck(viewport->width() / 2, viewport->height() - 60);
        for (int notch = 0; notch < 10; ++notch)
            kit::test::wheelThroughWindow(viewport, deck, -120);
        QCOMPARE(table->contentOffset(), hidden);
        for (int notch = 0; notch < 10; ++notch)
            kit::test::wheelThroughWindow(viewport, deck, 120);
        QCOMPARE(table->contentOffset(), 0);
    }

    // The carousel moves every 5 s around its ring, and a drag by hand
    // starts the interval again.
    void carouselRing()
    {
        AppFixture phone;
        platform::BannerCarousel carousel;
        carousel.resize(375, 200);
        carousel.setAutoScrollTimeInterval(5);
        carousel.setImageURLs({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        phone.clock().advance(4999);
        QCOMPARE(carousel.currentIndex(), 0);
        phone.clock().advance(1);
        QCOMPARE(carousel.currentIndex(), 1);
        phone.clock().advance(10000);
        QCOMPARE(carousel.currentIndex(), 0);
        QTest::mousePress(&carousel, Qt::LeftButton, {}, QPoint(300, 100));
        QTest::mouseRelease(&carousel, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(carousel.currentIndex(), 1);
        phone.clock().advance(4000);
        QCOMPARE(carousel.currentIndex(), 1);
        QSignalSpy taps(&carousel, &platform::BannerCarousel::didSelectItemAtIndex);
        QTest::mouseClick(&carousel, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(taps.value(0).value(0).toInt(), 1);
        carousel.setImageURLs({QStringLiteral("only")});
        phone.clock().advance(20000);
        QCOMPARE(carousel.currentIndex(), 0);
        QVERIFY(!carousel.isAutoScrolling());
    }

    // The teaching overlay after the guide's first close: "teach2" uncovers
    // "teach3" and takes the button away, "teach3" ends it; "进入APP" ends it
    // in one tap. The advert is asked for only at the end.
    void teachingOverlay_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::newRow("teach2 then teach3") << true;
        QTest::newRow("进入APP") << false;
    }

    void teachingOverlay()
    {
        QFETCH(bool, pictures);
        {
            AppFixture phone;
            VLKMainPageTableViewController *home = openHome(phone, false);
            QVERIFY(KSGuideManager::shared()->view());
            KSGuideManager::shared()->nextButtonHandler();
            QVERIFY(home->backgroundView && home->cancelButton);
            QVERIFY(browse_test::idle());
            QVERIFY(phone.fx.server().requestsTo(QStringLiteral("MobileAdv/indexAdv")).isEmpty());
            if (pictures) {
                QVERIFY(kit::test::tap(home->teachImages));
                kit::test::processEvents();
                QVERIFY(!home->cancelButton);
                QVERIFY(home->backgroundView);
                QVERIFY(phone.fx.server().requestsTo(QStringLiteral("MobileAdv/indexAdv")).isEmpty());
                QVERIFY(kit::test::tap(home->backgroundView->findChild<QPushButton *>(QStringLiteral("teachImage0"))));
            } else {
                QVERIFY(kit::test::tapText(QStringLiteral("进入APP")));
            }
            kit::test::processEvents();
            QVERIFY(!home->backgroundView && !home->cancelButton);
            QVERIFY(platform::SettingsStore::standard().boolForKey(QString::fromLatin1(kIsCreatHomePageAdvViewKey)));
            QVERIFY(browse_test::idle());
            QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("MobileAdv/indexAdv")).size(), 1);
            QVERIFY(advertShown(home));
        }
    }

    // The flag closed while signed out keeps the advert away while signed
    // out; signed in it shows once; a new flag shows again.
    void advertFollowsSignInState()
    {
        AppFixture phone;
        allowAdvert();
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::sent(phone, "MobileAdv/indexAdv", "islogin"), QStringList{QStringLiteral("0")});
        QVERIFY(advertShown(home));
        QVERIFY(home->homePageAdvView->advImageHeight > 300);
        home->homePageAdvView->advCancelButton->click();
        kit::test::processEvents();
        QVERIFY(!home->homePageAdvView);
        QCOMPARE(platform::SettingsStore::standard().stringForKey(QStringLiteral("kHomePageActivityForZhuxiao")),
                 QStringLiteral("1"));

        reappear(phone);
        QVERIFY(browse_test::idle());
        QVERIFY(!advertShown(home));

        VLKUser::shareUser()->setIsLoad(true);
        reappear(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(browse_test::lastSent(phone, "MobileAdv/indexAdv", "islogin"), QStringLiteral("1"));
        QVERIFY(advertShown(home));
        home->homePageAdvView->advCancelButtonActon();
        kit::test::processEvents();
        reappear(phone);
        QVERIFY(browse_test::idle());
        QVERIFY(!advertShown(home));

        phone.fx.server().override(QStringLiteral("MobileAdv/indexAdv"),
                                   test_support::jsonReply("{'status':1,'content':{'flag':2,'url_style':'1','url':'1'}}"));
        reappear(phone);
        QVERIFY(browse_test::idle());
        QVERIFY(advertShown(home));
    }

    // A picture wider than the small screen is shown whole on it, and its
    // close button stays on the screen.
    void largeAdvertFitsTheScreen()
    {
        AppFixture phone(QSize(320, 568));
        QImage picture(1500, 1800, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        phone.fx.server().override(QStringLiteral("static/adv/home.png"), devserver::Reply::raw(200, "image/png", png));
        allowAdvert();
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        QVERIFY(advertShown(home));
        HomePageAdvView *advert = home->homePageAdvView;
        const QRect screen = advert->rect();
        QCOMPARE(screen.size(), QSize(320, 568));
        QVERIFY(advert->advImageWidth > 0);
        QVERIFY2(screen.contains(advert->advImageView->geometry()), qPrintable(QStringLiteral("%1 %2").arg(
            advert->advImageView->geometry().width()).arg(advert->advImageView->geometry().height())));
        QVERIFY(screen.contains(advert->advCancelButton->geometry()));
        QVERIFY(qAbs(double(advert->advImageView->width()) / advert->advImageView->height() - 1500.0 / 1800) < 0.02);
        QVERIFY(kit::test::tap(advert->advCancelButton));
        kit::test::processEvents();
        QVERIFY(!advertShown(home));
    }

    void advertTaps_data()
    {
        QTest::addColumn<QString>("advert");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("tab");
        QTest::newRow("web page") << "{'flag':'3','url_style':'0','url':'https://w.example/a','title':'T'}"
                                  << "VLKHotActivityViewController" << 0;
        QTest::newRow("code 1") << "{'flag':'3','url_style':'1','url':'1'}" << "" << 0;
        QTest::newRow("code 2") << "{'flag':'3','url_style':'1','url':'2'}" << "" << 1;
        QTest::newRow("code 4 signed out") << "{'flag':'3','url_style':'1','url':'4'}"
                                           << "VLKRegistTableViewController" << 0;
        QTest::newRow("other style") << "{'flag':'3','url_style':'2','url':'2'}" << "" << 0;
    }

    // Every tap ends with the advert closed and its flag stored; the web page
    // opens after the close, with the tab bar hidden.
    void advertTaps()
    {
        QFETCH(QString, advert);
        QFETCH(QString, screen);
        QFETCH(int, tab);
        AppFixture phone;
        VLKMainPageTableViewController *home = homeWithAdvert(phone, advert);
        QVERIFY(browse_test::idle());
        QVERIFY(advertShown(home));
        home->homePageAdvView->advButton->click();
        QCOMPARE(platform::SettingsStore::standard().stringForKey(QStringLiteral("kHomePageActivityForZhuxiao")),
                 QStringLiteral("3"));
        kit::NavigationController *stack = phone.tab(shell::kHomeTab);
        // The web page opens after the tap's event, the advert closed first.
        if (advert.contains(QLatin1String("'url_style':'0'")))
            QCOMPARE(stack->viewControllers().size(), 1);
        phone.clock().runPending();
        kit::test::processEvents();
        QVERIFY(!home->homePageAdvView);
        QCOMPARE(phone.root()->selectedIndex(), tab);
        QCOMPARE(stack->viewControllers().size(), screen.isEmpty() ? 1 : 2);
        if (screen.isEmpty())
            return;
        QCOMPARE(stack->topViewController()->className(), screen);
        if (auto *page = qobject_cast<VLKHotActivityViewController *>(stack->topViewController())) {
            QCOMPARE(page->strUrl(), QStringLiteral("https://w.example/a"));
            QCOMPARE(page->remark(), QStringLiteral("T"));
            QVERIFY(phone.root()->tabBar()->isBarHidden());
        }
    }

    void advertWithoutPicture_data()
    {
        QTest::addColumn<QString>("advert");
        QTest::newRow("img_url null") << "{'flag':'4','url_style':'1','url':'2','img_url':null}";
        QTest::newRow("no img_url") << "{'flag':'4','url_style':'1','url':'2'}";
    }

    // An advert without a picture address shows the bundled "no network"
    // picture at a third of its size (decoded at that size), and a click on
    // it runs the advert's action.
    void advertWithoutPicture()
    {
        QFETCH(QString, advert);
        AppFixture phone;
        VLKMainPageTableViewController *home = homeWithAdvert(phone, advert);
        QVERIFY(browse_test::idle());
        QVERIFY(advertShown(home));
        HomePageAdvView *shown = home->homePageAdvView;
        QCOMPARE(shown->advImageWidth, 280.0);
        QCOMPARE(shown->advImageHeight, 360.0);
        QVERIFY(shown->advImageView->isVisible());
        QCOMPARE(shown->advImageView->size(), QSize(280, 360));
        QCOMPARE(shown->advButton->geometry(), shown->advImageView->geometry());
        const QImage picture = shown->advImageView->image();
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(280, 360));
        QCOMPARE(picture, kit::imageNamed(QStringLiteral("noNetWorkDefaultImage"), QSize(280, 360)));

        QVERIFY(kit::test::clickThroughWindow(shown, shown->advImageView->geometry().center()));
        kit::test::processEvents();
        QVERIFY(!home->homePageAdvView);
        QCOMPARE(phone.root()->selectedIndex(), int(shell::kProductListTab));
        QCOMPARE(platform::SettingsStore::standard().stringForKey(QStringLiteral("kHomePageActivityForZhuxiao")),
                 QStringLiteral("4"));
    }

    void advertCopiesWeChatName_data()
    {
        QTest::addColumn<bool>("named");
        QTest::newRow("name sent") << true;
        QTest::newRow("no name") << false;
    }

    // Code 7 copies the official-account name; "打开微信" opens WeChat. A
    // reply without the name leaves nothing to copy (not "(null)").
    void advertCopiesWeChatName()
    {
        QFETCH(bool, named);
        AppFixture phone;
        allowAdvert();
        if (!named)
            phone.fx.server().override(QStringLiteral("Activity/wxqq"), test_support::jsonReply("{'status':1}"));
        phone.fx.server().override(QStringLiteral("MobileAdv/indexAdv"),
                                   test_support::jsonReply("{'status':1,'content':{'flag':'3','url_style':'1','url':'7'}}"));
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        // A second answer while the advert is up adds no second advert.
        QPointer<HomePageAdvView> shown = home->homePageAdvView;
        QVERIFY(shown);
        reappear(phone);
        QVERIFY(browse_test::idle());
        QCOMPARE(home->homePageAdvView, shown);
        home->homePageAdvView->advButton->click();
        QCOMPARE(phone.pasteboard.string(), named ? QStringLiteral("vlicai_service") : QString());
        QVERIFY(kit::test::pressAlertButton(19980422, 1));
        QCOMPARE(phone.opener.openedUrls().value(0), QUrl(QStringLiteral("weixin://")));
    }

    // Esc closes the advert as its close button does, flag stored; with an
    // alert up, Esc is the alert's. Tab reaches its picture and its round
    // close button, whose focus mark is round.
    void escapeClosesTheAdvert()
    {
        AppFixture phone;
        allowAdvert();
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        QVERIFY(advertShown(home));
        for (QWidget *stop : {static_cast<QWidget *>(home->homePageAdvView->advButton),
                              static_cast<QWidget *>(home->homePageAdvView->advCancelButton)}) {
            for (int i = 0; i < 10 && !stop->hasFocus(); ++i)
                kit::test::keyThroughWindow(Qt::Key_Tab);
            QVERIFY(kit::showsFocusMark(stop));
        }
        QWidget *close = home->homePageAdvView->advCancelButton;
        QCOMPARE(kit::focusMarkRadius(close), close->width() / 2.0);
        kit::AlertView(QStringLiteral("提示"), QStringLiteral("m"), nullptr, QStringLiteral("确定")).show();
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        QVERIFY(advertShown(home));
        kit::AlertPresenter::instance().dismissAll();
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        kit::test::processEvents();
        QVERIFY(!advertShown(home));
        QCOMPARE(platform::SettingsStore::standard().stringForKey(QStringLiteral("kHomePageActivityForZhuxiao")),
                 QStringLiteral("1"));
    }

    // WeChat for 0, QQ for 1, nothing else; the start button's sender goes;
    // the advert's copy of the first tab's first screen is a new home page;
    // the deck's swipe acts together with any other recogniser.
    void leftOverOperations()
    {
        AppFixture phone;
        for (int app : {0, 1, 2})
            VLKMainPageTableViewController::goToApp(app);
        QCOMPARE(phone.opener.openedUrls(),
                 (QList<QUrl>{QUrl(QStringLiteral("weixin://")), QUrl(QStringLiteral("mqq://"))}));

        QWidget parent;
        QPointer<QWidget> start = new QPushButton(&parent);
        VLKMainPageTableViewController::startButtonHandler(start);
        QVERIFY(!start || !start->parentWidget());
        kit::test::processEvents();
        QVERIFY(!start);

        VLKMainPageTableViewController *shown = openHome(phone);
        HomePageAdvView advert;
        kit::ViewController *first = advert.getViewController();
        QVERIFY(qobject_cast<VLKMainPageTableViewController *>(first));
        QVERIFY(first != shown);
        QVERIFY(shown->gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer(shown->container,
                                                                                           shown->tableView()));
    }

    void termsAsSent_data()
    {
        QTest::addColumn<QString>("term"); // single-quoted JSON
        QTest::addColumn<QString>("shown");
        QTest::newRow("months") << "'3'" << "3";
        QTest::newRow("a range") << "'1-3'" << "1-3";
        QTest::newRow("a number") << "6" << "6";
        QTest::newRow("nan") << "'nan'" << "0";
        QTest::newRow("null") << "null" << "0";
    }

    // The term of a card and of the paged three-product cell as the server
    // sent it; "0" for one no screen may show.
    void termsAsSent()
    {
        QFETCH(QString, term);
        QFETCH(QString, shown);
        AppFixture phone;
        const QByteArray product = "{'pid':'1','product_name':'P','rate':'0.1','add_rate':'0','full_status':'0',"
                                   "'total_money':'1000','total_money_yes':'10','min_money':'100','limit_time':"
            + term.toUtf8() + "}";
        const QByteArray reply = "{'status':1,'data':{'product':{'type_1':[" + product + "],'type_2':[" + product
            + "],'type_3':[" + product + "]}}}";
        phone.fx.server().override(QStringLiteral("Index/indexData"), test_support::jsonReply(reply.constData()));
        VLKMainPageTableViewController *home = openHome(phone);
        QVERIFY(browse_test::idle());
        auto *card = qobject_cast<VLKInvestHomeTableViewCell *>(home->container->topCard());
        QVERIFY(card);
        QCOMPARE(card->duringLabel->text(), shown);
        VLKNewProductTableViewCell cell;
        cell.didGetIndexDataInfo();
        QCOMPARE(cell.product1->investDateLabel->text(), QStringLiteral("期限%1个月").arg(shown));
    }

    // The paged-flow cell hands the first product of a page's group over.
    void pagedFlowCell()
    {
        AppFixture phone;
        struct Delegate : VLKMainPageProductTableViewCellDelegate
        {
            QJsonObject item;
            void vlkMainPageProductTableViewCell_didSelectItem(VLKMainPageProductTableViewCell *,
                                                               const QJsonObject &chosen) override
            {
                item = chosen;
            }
        } delegate;
        VLKMainPageProductTableViewCell cell;
        cell.setDelegate(&delegate);
        cell.setData(test_support::json("{'type_1':[{'pid':'1','rate':'0.12','total_money':'100',"
                                        "'total_money_yes':'25'}],'type_2':[{'pid':'2'},{'pid':'5'}]}"));
        QCOMPARE(cell.numberOfPages(), 2);
        QCOMPARE(cell.pageAt(0)->findChild<QLabel *>(QStringLiteral("doneLabel"))->text(), QStringLiteral("已完成 25%"));
        QTest::mouseClick(cell.pageAt(1), Qt::LeftButton);
        QCOMPARE(delegate.item.value(QStringLiteral("pid")).toString(), QStringLiteral("2"));
    }

    // The paged three-product cell shows the home data's groups; the arrows
    // move between its pages, the third page's right arrow back to the first.
    void pagedThreeProductCell()
    {
        AppFixture phone;
        openHome(phone);
        QVERIFY(browse_test::idle());
        VLKNewProductTableViewCell cell;
        cell.show();
        cell.didGetIndexDataInfo();
        QCOMPARE(cell.product2->productNameLabel->text(), QStringLiteral("经营周转借款"));
        QCOMPARE(cell.product1->investDateLabel->text(), QStringLiteral("期限3个月"));
        QCOMPARE(cell.vlkScrollView->numberOfPages(), 3);
        QTest::mouseClick(cell.product1->rightButton, Qt::LeftButton);
        QCOMPARE(cell.vlkScrollView->currentPage(), 1);
        QTest::mouseClick(cell.product2->rightButton, Qt::LeftButton);
        QCOMPARE(cell.vlkScrollView->currentPage(), 2);
        QTest::mouseClick(cell.product3->rightButton, Qt::LeftButton);
        QCOMPARE(cell.vlkScrollView->currentPage(), 0);
        QTest::mouseClick(cell.product1->leftButton, Qt::LeftButton);
        QCOMPARE(cell.vlkScrollView->currentPage(), 2);
    }
};

QTEST_MAIN(TestInvestHome)
#include "tst_invest_home.moc"
