// Push routing: the route of each type, the alert of a running application,
// and the product and news routes that wait for their detail reply.

#include "app/news/vlk_information_details_view_controller.h"
#include "app/more/vlk_more_table_view_controller.h"
#include "app/news/vlk_information_table_view_controller.h"
#include "app/push/push_router.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/window.h"
#include "platform/ui/fake_web_view.h"
#include "server/reply_stores.h"
#include "server/vlk_url_request.h"
#include "tests/support/app_fixture.h"

#include <QJsonDocument>

namespace {
QVariantMap payload(const char *json)
{
    return test_support::json(json).toVariantMap();
}

QStringList homeStack(const test_support::AppFixture &phone)
{
    QStringList names;
    for (kit::ViewController *screen : phone.tab(0)->viewControllers())
        names.append(screen->objectName().isEmpty() ? screen->className() : screen->objectName());
    return names.mid(1); // below: the home tab's own root
}

// Clicks the row of a table through the window, as a finger would.
bool clickRow(platform::TableView *table, int row)
{
    const QRect rect = table->rectForRowAtIndexPath({0, row});
    return kit::test::clickThroughWindow(table->viewport(),
                                         QPoint(rect.center().x(), rect.center().y() - table->contentOffset()));
}

// Opens the news list from the More tab and the article of `row` in it
// (row 1: article "12"), as the person would; true when the article opened
// on the More tab.
bool openArticleFromNewsList(test_support::AppFixture &phone, int row)
{
    phone.root()->setSelectedIndex(3);
    auto *more = qobject_cast<VLKMoreTableViewController *>(phone.tab(3)->topViewController());
    if (!more || !clickRow(more->tableView(), 0))
        return false;
    auto *list = qobject_cast<VLKInformationTableViewController *>(phone.tab(3)->topViewController());
    if (!list || !phone.fx.waitIdle() || !clickRow(list->tableView(), row))
        return false;
    return qobject_cast<VLKInformationDetailsViewController *>(phone.tab(3)->topViewController()) && phone.fx.waitIdle();
}
} // namespace

class TestAppPush : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routesByType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("pushed");
        const QStringList none;
        QTest::newRow("0 activity") << QByteArray("{'type':'0','url':'https://m.example/a?x=1','title':'活动'}") << 0
                                    << QStringList{"VLKHotActivityViewController"};
        QTest::newRow("0 without title") << QByteArray("{'type':'0','url':'https://m.example/a'}") << 0 << none;
        QTest::newRow("1 product list") << QByteArray("{'type':'1'}") << 1 << none;
        QTest::newRow("4 news list") << QByteArray("{'type':'4'}") << 0
                                     << QStringList{"VLKInformationTableViewController"};
        QTest::newRow("unknown type") << QByteArray("{'type':'7'}") << 2 << none;
        QTest::newRow("type with a space") << QByteArray("{'type':' 1'}") << 2 << none;
        QTest::newRow("no type") << QByteArray("{'url':'u','title':'t'}") << 2 << none;
    }

    // A push that opened the application is routed at once, without alert.
    void routesByType()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, tab);
        QFETCH(QStringList, pushed);
        test_support::AppFixture phone;
        phone.showRoot();
        phone.root()->setSelectedIndex(2);
        PushRouter router;
        router.setWindow(&phone.kit.window());
        router.application_didReceiveRemoteNotification(payload(json.constData()), kit::ApplicationState::Inactive);
        QVERIFY(kit::test::alerts().isEmpty());
        QCOMPARE(phone.root()->selectedIndex(), tab);
        QCOMPARE(homeStack(phone), pushed);
        if (!pushed.isEmpty()) {
            // The pushed screens hide the tab bar.
            QVERIFY(!phone.root()->isTabBarShown());
        }
        if (auto *page = qobject_cast<VLKHotActivityViewController *>(phone.tab(0)->topViewController())) {
            QCOMPARE(page->strUrl(), QStringLiteral("https://m.example/a?x=1"));
            QCOMPARE(page->remark(), QStringLiteral("活动"));
        }
    }

    // A news-list push while a news list is already on the home stack opens
    // a second list, which asks for the news itself.
    void newsListPushOverAnOpenList()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        QVERIFY(phone.fx.waitIdle());
        // The home page may have asked for news of its own.
        const qsizetype before = phone.fx.server().requestsTo(QStringLiteral("News/getNewsList")).size();
        PushRouter router;
        router.setWindow(&phone.kit.window());
        const QVariantMap news = payload("{'type':'4'}");
        router.application_didReceiveRemoteNotification(news, kit::ApplicationState::Inactive);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("News/getNewsList")).size(), before + 1);
        kit::ViewController *first = phone.tab(0)->topViewController();

        router.application_didReceiveRemoteNotification(news, kit::ApplicationState::Inactive);
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(homeStack(phone), QStringList({"VLKInformationTableViewController", "VLKInformationTableViewController"}));
        QVERIFY(phone.tab(0)->topViewController() != first);
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("News/getNewsList")).size(), before + 2);
        auto *second = qobject_cast<VLKInformationTableViewController *>(phone.tab(0)->topViewController());
        QCOMPARE(second->tableView()->numberOfRowsInSection(0), 2);
    }

    // While running: the alert first; "取消" changes nothing, "确认" routes
    // the payload current when the button is pressed.
    void alertRoutesTheCurrentPayload()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        phone.root()->setSelectedIndex(2);
        PushRouter router;
        router.setWindow(&phone.kit.window());
        router.application_didReceiveRemoteNotification(payload("{'aps':{'alert':'新品上线'},'type':'1'}"),
                                                        kit::ApplicationState::Active);
        QCOMPARE(phone.root()->selectedIndex(), 2);
        const std::optional<kit::ShownAlert> first = kit::test::alertWithTag(push::kPushAlertTag);
        QVERIFY(first);
        QCOMPARE(first->title, QStringLiteral("推送通知"));
        QCOMPARE(first->message, QStringLiteral("新品上线"));
        QCOMPARE(first->buttonTitles, QStringList({"取消", "确认"}));
        QVERIFY(kit::test::pressAlertButton(push::kPushAlertTag, 0));
        QCOMPARE(phone.root()->selectedIndex(), 2);

        router.application_didReceiveRemoteNotification(payload("{'aps':{'alert':'一'},'type':'1'}"),
                                                        kit::ApplicationState::Background);
        router.application_didReceiveRemoteNotification(payload("{'aps':{'alert':'二'},'type':'4'}"),
                                                        kit::ApplicationState::Active);
        QCOMPARE(kit::test::alerts().size(), 2);
        // Confirming the earlier alert routes the later payload.
        const QList<kit::ShownAlert> shown = kit::test::alerts();
        QVERIFY(kit::AlertPresenter::instance().pressButton(shown.first().id, 1));
        QCOMPARE(phone.root()->selectedIndex(), 0);
        QCOMPARE(homeStack(phone), QStringList{"VLKInformationTableViewController"});
    }

    // The application delegate answers the alert and passes it on.
    void alertDelegateReceivesTheAnswer()
    {
        struct Delegate final : kit::AlertViewDelegate
        {
            PushRouter *router = nullptr;
            int tag = 0;
            void alertView_clickedButtonAtIndex(const kit::AlertView &alert, int index) override
            {
                tag = alert.tag();
                router->alertButtonClicked(index);
            }
        } delegate;
        test_support::AppFixture phone;
        phone.showRoot();
        phone.root()->setSelectedIndex(2);
        PushRouter router;
        delegate.router = &router;
        router.setWindow(&phone.kit.window());
        router.setAlertDelegate(&delegate);
        router.application_didReceiveRemoteNotification(payload("{'type':'1'}"), kit::ApplicationState::Active);
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("确认")));
        QCOMPARE(delegate.tag, 1990);
        QCOMPARE(phone.root()->selectedIndex(), 1);
    }

    // A product route pushes the product page with the looked-up values.
    void productRoutePushesTheProductPage()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        PushRouter router;
        router.setWindow(&phone.kit.window());
        router.routeMessage(payload("{'type':'2','pid':'2'}"));
        QCOMPARE(phone.root()->selectedIndex(), 0);
        QTRY_COMPARE(homeStack(phone), QStringList{"UIInvestProductViewController"});
        kit::ViewController *page = phone.tab(0)->topViewController();
        QCOMPARE(page->property("productID").toString(), QStringLiteral("2"));
        QVERIFY(!page->property("productName").toString().isEmpty());
        // The page gets the filled product store as its "info".
        const ProductLookInformation *store = ProductLookInformation::sharedManager();
        QCOMPARE(page->property("info").value<const ProductLookInformation *>(), store);
        QCOMPARE(page->property("productRate").toString(), platform::describe(store->rate()));
        QCOMPARE(page->property("full_status").toString(), platform::describe(store->full_status()));
        QVERIFY(!router.pendingProductId());
        QCOMPARE(test_support::lastRequestTo(QStringLiteral("product/productLook")).param(QStringLiteral("pid")),
                 QStringLiteral("2"));
    }

    // A rejected id ends the route's wait, and another screen's lookup of
    // another product pushes nothing; a newer route replaces the older.
    void productRouteIgnoresUnrelatedLookups()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        PushRouter router;
        router.setWindow(&phone.kit.window());
        router.routeMessage(payload("{'type':'2','pid':'999'}"));
        QVERIFY(phone.fx.waitIdle());
        VLKUrlRequest::sharedManager()->productLook(QStringLiteral("1"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(homeStack(phone), QStringList());
        QVERIFY(!router.pendingProductId());

        // Two routes in a row: only the later product opens, once.
        router.routeMessage(payload("{'type':'2','pid':'1'}"));
        router.routeMessage(payload("{'type':'2','pid':'3'}"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(homeStack(phone), QStringList{"UIInvestProductViewController"});
        QCOMPARE(phone.tab(0)->topViewController()->property("productID").toString(), QStringLiteral("3"));
        VLKUrlRequest::sharedManager()->productLook(QStringLiteral("3"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(homeStack(phone).size(), 1);
    }

    void lookupThatFailsEndsTheWait_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the connection drops
        QTest::newRow("transport failure") << QByteArray();
        QTest::newRow("status 0") << QByteArray("{'status':0,'content':'产品不存在'}");
        QTest::newRow("another product") << QByteArray("{'status':1,'content':'成功','data':{'info':{'pid':'5',"
                                                       "'product_name':'别的产品','rate':'0.1','full_status':'0'}}}");
    }

    // The route's own look-up that brings no page ends the wait: when the
    // person later opens that product elsewhere, no page is pushed here.
    void lookupThatFailsEndsTheWait()
    {
        QFETCH(QByteArray, reply);
        test_support::AppFixture phone;
        phone.showRoot();
        PushRouter router;
        router.setWindow(&phone.kit.window());
        phone.fx.server().override(QStringLiteral("product/productLook"),
                                   reply.isEmpty() ? devserver::Reply::dropped() : test_support::jsonReply(reply.constData()));
        router.routeMessage(payload("{'type':'2','pid':'2'}"));
        QCOMPARE(router.pendingProductId(), std::optional<QString>(QStringLiteral("2")));
        QVERIFY(phone.fx.waitIdle());
        QVERIFY(!router.pendingProductId());
        QCOMPARE(homeStack(phone), QStringList());

        phone.fx.server().clearOverrides();
        VLKUrlRequest::sharedManager()->productLook(QStringLiteral("2"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(ProductLookInformation::sharedManager()->status(), 1);
        QCOMPARE(homeStack(phone), QStringList());

        // A new push for it opens its page, once.
        router.routeMessage(payload("{'type':'2','pid':'2'}"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(homeStack(phone), QStringList{"UIInvestProductViewController"});
    }

    // A news route opens the article it asked for, which shows that article.
    void newsRouteOpensItsArticle()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        PushRouter router;
        router.setWindow(&phone.kit.window());
        router.routeMessage(payload("{'type':'3','newsid':'12'}"));
        QTRY_COMPARE(homeStack(phone), QStringList{"VLKInformationDetailsViewController"});
        auto *article = qobject_cast<VLKInformationDetailsViewController *>(phone.tab(0)->topViewController());
        QCOMPARE(article->newsId(), QStringLiteral("12"));
        auto *web = qobject_cast<platform::FakeWebView *>(article->webView.data());
        QVERIFY(web);
        QVERIFY(web->html().contains(QStringLiteral("端午节期间正常计息")));
        QCOMPARE(article->NewsTitle->text(), QStringLiteral("端午节放假通知"));
        // Another lookup later pushes no second article.
        VLKUrlRequest::sharedManager()->getInfromation(QStringLiteral("11"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(homeStack(phone).size(), 1);
    }

    void newsLookupThatFailsEndsTheWait_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: the connection drops
        QTest::newRow("transport failure") << QByteArray();
        QTest::newRow("status 0") << QByteArray("{'status':0,'content':'资讯不存在'}");
        QTest::newRow("another article") << QByteArray("{'status':1,'content':{'new_id':'99','title':'别的资讯',"
                                                       "'content':'<p>别的</p>'}}");
    }

    // The news route's own look-up that brings no article ends the wait:
    // when the person later opens that article from the news list on the
    // More tab, no article is pushed onto the home tab.
    void newsLookupThatFailsEndsTheWait()
    {
        QFETCH(QByteArray, reply);
        test_support::AppFixture phone;
        phone.showRoot();
        PushRouter router;
        router.setWindow(&phone.kit.window());
        phone.fx.server().override(QStringLiteral("News/getNewsDetail"),
                                   reply.isEmpty() ? devserver::Reply::dropped() : test_support::jsonReply(reply.constData()));
        router.routeMessage(payload("{'type':'3','newsid':'12'}"));
        QCOMPARE(router.pendingNewsId(), std::optional<QString>(QStringLiteral("12")));
        QVERIFY(phone.fx.waitIdle());
        QVERIFY(!router.pendingNewsId());
        QCOMPARE(homeStack(phone), QStringList());

        phone.fx.server().clearOverrides();
        QVERIFY(openArticleFromNewsList(phone, 1));
        QCOMPARE(getNewsDetailInformation::sharedManager()->status(), 1);
        QCOMPARE(test_support::lastRequestTo(QStringLiteral("News/getNewsDetail")).param(QStringLiteral("new_id")),
                 QStringLiteral("12"));
        QCOMPARE(homeStack(phone), QStringList());

        // A new push for it opens its article, once.
        router.routeMessage(payload("{'type':'3','newsid':'12'}"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(homeStack(phone), QStringList{"VLKInformationDetailsViewController"});
    }

    void olderNewsRouteEndsNoNewerWait_data()
    {
        QTest::addColumn<bool>("olderFails");
        QTest::newRow("older answered") << false;
        QTest::newRow("older fails") << true;
    }

    // Two news routes in a row: the older one's look-up ends first, the
    // newer one's comes late and still opens its article.
    void olderNewsRouteEndsNoNewerWait()
    {
        QFETCH(bool, olderFails);
        test_support::AppFixture phone;
        phone.showRoot();
        PushRouter router;
        router.setWindow(&phone.kit.window());
        phone.fx.server().override(QStringLiteral("News/getNewsDetail"),
                                   [olderFails](const devserver::Request &request, devserver::DevServer &) {
                                       const QString id = request.param(QStringLiteral("new_id"));
                                       const bool newer = id == QLatin1String("12");
                                       if (!newer && olderFails)
                                           return devserver::Reply::dropped();
                                       devserver::Reply reply = devserver::Reply::envelope(
                                           1, QJsonObject{{"new_id", id},
                                                          {"title", newer ? QStringLiteral("新的") : QStringLiteral("旧的")},
                                                          {"content", QStringLiteral("<p>正文</p>")}});
                                       reply.delayMs = newer ? 400 : 0;
                                       return reply;
                                   });
        router.routeMessage(payload("{'type':'3','newsid':'11'}"));
        router.routeMessage(payload("{'type':'3','newsid':'12'}"));
        QVERIFY(phone.fx.waitIdle());
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("News/getNewsDetail")).size(), 2);
        QCOMPARE(homeStack(phone), QStringList{"VLKInformationDetailsViewController"});
        auto *article = qobject_cast<VLKInformationDetailsViewController *>(phone.tab(0)->topViewController());
        QCOMPARE(article->newsId(), QStringLiteral("12"));
        QVERIFY(!router.pendingNewsId());
    }

    // An empty "newsid" stops after the tab change on the alert path, and is
    // sent as it is on the direct path.
    void emptyNewsId()
    {
        test_support::AppFixture phone;
        phone.showRoot();
        phone.root()->setSelectedIndex(2);
        PushRouter router;
        router.setWindow(&phone.kit.window());
        router.application_didReceiveRemoteNotification(payload("{'type':'3','newsid':''}"),
                                                        kit::ApplicationState::Active);
        QVERIFY(kit::test::pressAlertButton(push::kPushAlertTag, 1));
        QCOMPARE(phone.root()->selectedIndex(), 0);
        QVERIFY(phone.fx.waitIdle());
        QVERIFY(phone.fx.server().requestsTo(QStringLiteral("News/getNewsDetail")).isEmpty());

        router.application_didReceiveRemoteNotification(payload("{'type':'3','newsid':''}"),
                                                        kit::ApplicationState::Inactive);
        QVERIFY(phone.fx.waitIdle());
        const QList<devserver::Request> sent = phone.fx.server().requestsTo(QStringLiteral("News/getNewsDetail"));
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().has(QStringLiteral("new_id")));
        QCOMPARE(sent.first().param(QStringLiteral("new_id")), QString());
        QCOMPARE(homeStack(phone), QStringList());
    }
};

QTEST_MAIN(TestAppPush)
#include "tst_app_push.moc"
