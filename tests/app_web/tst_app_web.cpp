// The web pages and their web-to-app actions on the recording web view: what
// each action code does on each host, the list/detail page's own back button,
// the agreement page's title, and the segues' stand-in destinations.

#include "app/shell/shell_names.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "app/web/home_web_view_controller.h"
#include "app/web/news_show_view_controller.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "app/web/vlk_user_agreement_view_controller.h"
#include "app/web/web_action.h"
#include "app/web/web_names.h"
#include "app/web/web_segues.h"
#include "platform/core/notification_center.h"
#include "platform/kit/application.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/kit/window.h"
#include "platform/net/base_url.h"
#include "platform/services/pasteboard.h"
#include "platform/services/url_opener.h"
#include "platform/ui/fake_web_view.h"
#include "server/vlk_user.h"
#include "tests/support/server_fixture.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>

using web::WebActionHost;

// Registers WebActionHost with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to carry it as the host column of actionTable.
Q_DECLARE_METATYPE(WebActionHost)

namespace {

// The fake server's Activity/wxqq reply carries this name in actionTable. It is also the only text
// the pasteboard may hold after a WeChat alert, and performWebAction receives it directly for the
// advert hosts.
constexpr char kWeChatName[] = "vlk_weixin";

// A screen that shows an advert: it answers to the class name of the page
// that hosts it, so segues are looked up as for that page.
class AdvertHostScreen final : public kit::ViewController
{
public:
    // The title "P" is what describeStack prints for this screen, so advert rows and page rows can
    // use the same expected stack strings.
    explicit AdvertHostScreen(QString className) : m_className(std::move(className)) { setTitle(QStringLiteral("P")); }
    [[nodiscard]] QString className() const override { return m_className; }

private:
    // Set once in the constructor and returned unchanged by className.
    QString m_className;
};

// Every segue a web action can perform opens a screen titled by its
// identifier, so the stack tells which segue ran.
void registerProbeSegues()
{
    // There are nine identifiers, three for each of the hot, home-advert and invest-result
    // families. Each probe screen is titled by its identifier, and these titles appear in
    // actionTable's expected stacks, such as "R/hotLogin".
    const char *const identifiers[] = {
        web::kHotRegisterSegue,        web::kHotLoginSegue,           web::kHotShareSegue,
        web::kHomeAdvertRegisterSegue, web::kHomeAdvertLoginSegue,    web::kHomeAdvertShareSegue,
        web::kInvestResultRegisterSegue, web::kInvestResultLoginSegue, web::kInvestResultShareSegue,
    };
    for (const char *identifier : identifiers) {
        const QString id = QString::fromUtf8(identifier);
        // Registering under kAnySource lets a probe match whichever source class performs the
        // segue. cleanup() resets the storyboard after every data row, so each actionTable row
        // registers the probes again on an empty storyboard.
        kit::Storyboard::registerSegue(QString::fromLatin1(kit::Storyboard::kAnySource), id, kit::SegueKind::Push,
                                       [id] {
                                           // Every call of the factory builds a new screen, so
                                           // repeated segues never share a screen.
                                           auto *screen = new kit::ViewController;
                                           screen->setTitle(id);
                                           return screen;
                                       });
    }
}

// The root tab bar in the key window, with `screen` pushed on the home tab.
struct HomeStack
{
    // The tab bar installed as the root of the fixture's window.
    VLKTabbarViewController *tabs = nullptr;
    // The navigation controller held by the home tab, which is the stack that describeStack reads.
    kit::NavigationController *nav = nullptr;
    // The home tab's first screen, which describeStack prints as "R". It is compared by pointer,
    // not by title.
    kit::ViewController *root = nullptr;
};

// Replaces the window's root with a new tab bar and pushes screen onto the home tab without
// animation. It then drains events so that work scheduled by the push has run before the caller
// asserts anything.
HomeStack pushOnHome(kit::test::KitFixture &fixture, kit::ViewController *screen)
{
    HomeStack stack;
    stack.tabs = new VLKTabbarViewController;
    fixture.window().setRootViewController(stack.tabs);
    // qobject_cast yields null unless the home tab holds a kit::NavigationController, and the next
    // line dereferences the result.
    stack.nav = qobject_cast<kit::NavigationController *>(stack.tabs->viewControllers().value(shell::kHomeTab));
    // This is read before the push, so root is the tab's own first screen and not screen.
    stack.root = stack.nav->viewControllers().value(0);
    stack.nav->pushViewController_animated(screen, false);
    kit::test::processEvents();
    return stack;
}

// "R" for the root, "P" for the page or the advert's screen, else titles.
QString describeStack(const HomeStack &stack)
{
    // For example, the root, then a page titled "P", then the probe titled "hotShare" gives
    // "R/P/hotShare".
    QStringList parts;
    for (kit::ViewController *vc : stack.nav->viewControllers())
        parts << (vc == stack.root ? QStringLiteral("R") : vc->title());
    return parts.join(u'/');
}

// The pasteboard, the URL opener and the tab-switch notifications.
struct Recorders
{
    // Serves only as the observer object that the notification subscriptions are registered
    // against.
    QObject owner;
    // The name of each observed notification, in arrival order. actionTable joins the names with
    // commas, so "" means that none was posted.
    QStringList posted;
    // The constructor installs this member and opener as the process-wide instances, so code under
    // test writes into these recorders.
    platform::RecordingPasteboard pasteboard;
    platform::RecordingUrlOpener opener;

    Recorders()
    {
        // The destructor sets both instances back to nullptr, so nothing keeps pointing at members
        // of a destroyed Recorders.
        platform::Pasteboard::setInstance(&pasteboard);
        platform::UrlOpener::setInstance(&opener);
        // Only these three notifications are recorded, so a row's posted column can name only
        // these.
        for (const char *name : {shell::kGoHomeNotification, shell::kGoProductListNotification,
                                 shell::kGoAccountNotification}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                &owner, QString::fromUtf8(name), [this](const platform::Notification &n) { posted << n.name; });
        }
    }
    ~Recorders()
    {
        platform::Pasteboard::setInstance(nullptr);
        platform::UrlOpener::setInstance(nullptr);
    }
    // The pasteboard's whole history, so the tests can also check that nothing was copied.
    [[nodiscard]] const QStringList &pasted() const { return pasteboard.history(); }
    // Every URL the opener was asked to open, in order.
    [[nodiscard]] const QList<QUrl> &opened() const { return opener.openedUrls(); }
};

// Returns null when view is not a FakeWebView; the tests dereference the result on the assumption
// that the kit fixture builds fake views.
platform::FakeWebView *fakeWebOf(platform::WebView *view)
{
    return qobject_cast<platform::FakeWebView *>(view);
}

} // namespace

// QtTest class whose private slots are the test functions. init and cleanup wrap every test
// function and every data row, giving each one a reset server and an empty storyboard.
class TestAppWeb : public QObject
{
    Q_OBJECT

private:
    // One fake-server fixture shared by all test functions. init() resets it and cleanup() calls
    // verifyServed on it.
    test_support::ServerFixture m_fx;

    // QTRY_COMPARE re-evaluates the comma expression, advancing the kit clock by zero on each pass
    // so that a pending reply gets delivered. It stops when the page holds kWeChatName, or fails
    // once QTRY's timeout passes.
    void waitForWeChatName(VLKHotActivityViewController *page)
    {
        QTRY_COMPARE((kit::test::advance(0), page->weichatNumber()), QString::fromUtf8(kWeChatName));
    }

    // The status and body of a GET (status 0 when no reply came).
    std::pair<int, QString> fetch(const QString &url)
    {
        // The reply is declared after the manager, so the unique_ptr deletes it before the manager
        // is destroyed.
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
        // Waits up to 10000 ms. On a timeout the pair is {0, ""}, which fails every caller's
        // comparison with 200 or 404.
        if (!QTest::qWaitFor([&reply] { return reply->isFinished(); }, 10000))
            return {0, {}};
        // HttpStatusCodeAttribute is invalid when no HTTP status arrived, and toInt() turns that
        // into 0.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll())};
    }

private Q_SLOTS:
    // Runs once, after every test function, so the base URL override does not outlast this class.
    void cleanupTestCase() { platform::clearBaseUrlOverride(); }
    // Runs before each test function and before each data row.
    void init() { m_fx.reset(); }
    void cleanup()
    {
        // Drops every segue registered during the row, including the probes and seguePlaceholders'
        // own registration.
        kit::Storyboard::reset();
        m_fx.verifyServed();
    }

    // has tells whether the "?type=" marker is present, and code is the number read after it. The
    // "other query" row has false even though it contains "&type=4", so the marker must follow
    // '?'.
    void actionCodeOfAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("has");
        QTest::addColumn<int>("code");
        QTest::newRow("plain") << "http://h/Vlk/WebSpread/activity/1" << false << 0;
        QTest::newRow("other query") << "http://h/a?id=3&type=4" << false << 0;
        QTest::newRow("code") << "http://h/a?type=3" << true << 3;
        // Reading stops at the first non-digit: "type=3&x=1" gives 3.
        QTest::newRow("code then more") << "http://h/a?type=3&x=1" << true << 3;
        QTest::newRow("two digits") << "http://h/a?type=12" << true << 12;
        // The marker can be present with no number after it; both this row and "letters" read 0
        // while has stays true.
        QTest::newRow("no digits") << "http://h/a?type=" << true << 0;
        QTest::newRow("letters") << "http://h/a?type=abc" << true << 0;
        // "type=2?type=5" reads 2, because the second '?' ends the digits.
        QTest::newRow("second marker ends it") << "http://h/a?type=2?type=5" << true << 2;
        // A leading minus is accepted, so codes can be negative.
        QTest::newRow("negative") << "http://h/a?type=-3" << true << -3;
    }
    // Both functions are checked on the same address, which shows that presence and value are
    // independent: has can be true while code is 0.
    void actionCodeOfAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, has);
        QFETCH(int, code);
        QCOMPARE(web::hasWebActionCode(url), has);
        QCOMPARE(web::webActionCodeOfUrl(url), code);
    }

    // The one table of every host: the code reaches the page as a refused
    // navigation, or the advert's screen as its "url".
    void actionTable_data()
    {
        // Chooses which screen gets pushed: one of the two web pages, or an AdvertHostScreen for
        // the two advert hosts.
        QTest::addColumn<WebActionHost>("host");
        QTest::addColumn<QString>("code");
        // Applied through VLKUser::setIsLoad before anything is pushed.
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("stack"); // the home tab's stack afterwards
        QTest::addColumn<int>("tab");       // the selected tab afterwards
        QTest::addColumn<QString>("posted");
        QTest::addColumn<int>("alertTag");  // 0: no alert, and nothing copied

        // One-letter aliases keep each row on one line.
        const auto A = WebActionHost::ActivityPage;
        const auto N = WebActionHost::NewsPage;
        const auto H = WebActionHost::HomeAdvert;
        const auto I = WebActionHost::InvestResultAdvert;
        const QString prod = QString::fromUtf8(shell::kGoProductListNotification);
        const QString acct = QString::fromUtf8(shell::kGoAccountNotification);
        const QString home = QString::fromUtf8(shell::kGoHomeNotification);

        // Code 1 on the activity page pops the page, leaving only "R", with tab 0 and nothing
        // posted.
        QTest::newRow("activity 1 back") << A << "1" << false << "R" << 0 << "" << 0;
        // Code 2 pops the page, selects tab 1 and posts the product-list notification.
        QTest::newRow("activity 2") << A << "2" << false << "R" << 1 << prod << 0;
        QTest::newRow("activity 3") << A << "3" << true << "R" << 2 << acct << 0;
        QTest::newRow("activity 4 in") << A << "4" << true << "R" << 2 << acct << 0;
        // Signed out, codes 4 and 5 pop the page and push a probe ("R/hotRegister", "R/hotLogin").
        // Signed in, they behave like code 3.
        QTest::newRow("activity 4 out") << A << "4" << false << "R/hotRegister" << 0 << "" << 0;
        QTest::newRow("activity 5 in") << A << "5" << true << "R" << 2 << acct << 0;
        QTest::newRow("activity 5 out") << A << "5" << false << "R/hotLogin" << 0 << "" << 0;
        // Signed in, code 6 keeps the page under the share probe ("R/P/hotShare"). Signed out, it
        // replaces the page with the login probe.
        QTest::newRow("activity 6 in") << A << "6" << true << "R/P/hotShare" << 0 << "" << 0;
        QTest::newRow("activity 6 out") << A << "6" << false << "R/hotLogin" << 0 << "" << 0;
        // Code 7 keeps the page, shows the alert with this tag and copies the WeChat name.
        QTest::newRow("activity 7") << A << "7" << false << "R/P" << 0 << "" << web::kActivityPageWeChatAlertTag;
        // An empty code and the unknown code 8 leave everything untouched.
        QTest::newRow("activity no digits") << A << "" << true << "R/P" << 0 << "" << 0;
        QTest::newRow("activity 8") << A << "8" << true << "R/P" << 0 << "" << 0;

        // The news page uses the same hot segue identifiers as the activity page, but code 7 does
        // nothing here.
        QTest::newRow("news 1 back") << N << "1" << true << "R" << 0 << "" << 0;
        QTest::newRow("news 2") << N << "2" << true << "R" << 1 << prod << 0;
        QTest::newRow("news 4 out") << N << "4" << false << "R/hotRegister" << 0 << "" << 0;
        QTest::newRow("news 5 in") << N << "5" << true << "R" << 2 << acct << 0;
        QTest::newRow("news 6 in") << N << "6" << true << "R/P/hotShare" << 0 << "" << 0;
        QTest::newRow("news 6 out") << N << "6" << false << "R/hotLogin" << 0 << "" << 0;
        QTest::newRow("news 7 nothing") << N << "7" << true << "R/P" << 0 << "" << 0;

        // For the home advert, code 1 does nothing. Signed out, codes 4 and 5 push onto the
        // advert's screen ("R/P/...") instead of popping it first.
        QTest::newRow("home advert 1 nothing") << H << "1" << true << "R/P" << 0 << "" << 0;
        QTest::newRow("home advert 2") << H << "2" << false << "R" << 1 << prod << 0;
        QTest::newRow("home advert 3") << H << "3" << false << "R" << 2 << acct << 0;
        QTest::newRow("home advert 4 in") << H << "4" << true << "R" << 2 << acct << 0;
        QTest::newRow("home advert 4 out stays") << H << "4" << false << "R/P/homepagetohotRegister" << 0 << "" << 0;
        QTest::newRow("home advert 5 out stays") << H << "5" << false << "R/P/login" << 0 << "" << 0;
        QTest::newRow("home advert 6 in") << H << "6" << true << "R/P/share" << 0 << "" << 0;
        QTest::newRow("home advert 6 out") << H << "6" << false << "R/P/login" << 0 << "" << 0;
        QTest::newRow("home advert 7") << H << "7" << false << "R/P" << 0 << "" << web::kHomeAdvertWeChatAlertTag;
        QTest::newRow("home advert 9") << H << "9" << false << "R/P" << 0 << "" << 0;

        // For the invest advert, code 1 pops the screen and posts the go-home notification while
        // tab 0 stays selected.
        QTest::newRow("invest advert 1 home") << I << "1" << false << "R" << 0 << home << 0;
        QTest::newRow("invest advert 2") << I << "2" << true << "R" << 1 << prod << 0;
        QTest::newRow("invest advert 5 in") << I << "5" << true << "R" << 2 << acct << 0;
        QTest::newRow("invest advert 4 out stays") << I << "4" << false << "R/P/touzitohotRegister" << 0 << "" << 0;
        QTest::newRow("invest advert 5 out stays") << I << "5" << false << "R/P/touzitohotLogin" << 0 << "" << 0;
        QTest::newRow("invest advert 6 in") << I << "6" << true << "R/P/touzitohotShare" << 0 << "" << 0;
        QTest::newRow("invest advert 6 out") << I << "6" << false << "R/P/touzitohotLogin" << 0 << "" << 0;
        QTest::newRow("invest advert 7") << I << "7" << true << "R/P" << 0 << "" << web::kInvestResultWeChatAlertTag;
        // Text that is not a number triggers no action.
        QTest::newRow("invest advert text") << I << "x" << true << "R/P" << 0 << "" << 0;
    }
    void actionTable()
    {
        QFETCH(WebActionHost, host);
        QFETCH(QString, code);
        QFETCH(bool, signedIn);
        QFETCH(QString, stack);
        QFETCH(int, tab);
        QFETCH(QString, posted);
        QFETCH(int, alertTag);

        kit::test::KitFixture fixture;
        Recorders recorded;
        registerProbeSegues();
        // Set before the push, so every later step sees the row's sign-in state.
        VLKUser::shareUser()->setIsLoad(signedIn);
        // This override supplies the name that waitForWeChatName waits for and that code 7 copies.
        m_fx.server().override(QStringLiteral("Activity/wxqq"),
                               devserver::Reply::json(QJsonObject{{"weixin", QString::fromUtf8(kWeChatName)}}));
        // Every host gets the same address, but only the two pages load it.
        const QString page = m_fx.server().baseUrl() + QStringLiteral("WebSpread/activity/1");

        kit::ViewController *screen = nullptr;
        platform::FakeWebView *webView = nullptr;
        if (host == WebActionHost::ActivityPage) {
            auto *activity = new VLKHotActivityViewController;
            activity->setStrUrl(page);
            // Both pages are given "P" through remark or titleStr, the name the expected stacks
            // use for the page.
            activity->setRemark(QStringLiteral("P"));
            screen = activity;
        } else if (host == WebActionHost::NewsPage) {
            auto *news = new NewsShowViewController;
            news->setUrlStr(page);
            news->setTitleStr(QStringLiteral("P"));
            screen = news;
        } else {
            // The class name picks which source the advert's screen answers as. The probes
            // registered under kAnySource match either name.
            screen = new AdvertHostScreen(host == WebActionHost::HomeAdvert ? QStringLiteral("VLKMainPageTableViewController")
                                                                            : QStringLiteral("AchieveViewController"));
        }
        HomeStack home = pushOnHome(fixture, screen);
        // The QPointer becomes null if the screen is deleted, for example after a code that pops
        // it.
        QPointer<kit::ViewController> guard(screen);

        // Only the activity page fetches the WeChat name. Waiting here makes sure code 7 has a
        // name to copy.
        if (auto *activity = qobject_cast<VLKHotActivityViewController *>(screen)) {
            waitForWeChatName(activity);
            webView = fakeWebOf(activity->webView());
        } else if (auto *news = qobject_cast<NewsShowViewController *>(screen)) {
            webView = fakeWebOf(news->webView());
        }

        if (webView) {
            // The initial load must be the only one before the action.
            QCOMPARE(webView->loads().size(), 1);
            // For example, ".../WebSpread/activity/1" with code "6" becomes
            // ".../activity/1?type=6". The code "" gives "?type=", which has the marker but reads
            // 0.
            const QUrl action(page + QStringLiteral("?type=") + code);
            // navigate returns false when the page refuses the navigation; this refusal is how the
            // action code is caught instead of being loaded.
            QVERIFY(!webView->navigate(action));
            // Lets work deferred by the action, such as pops and segues, run before the checks.
            kit::test::advance(0);
            if (guard) // a page popped off its stack has no web view left to ask
                QCOMPARE(webView->loads().size(), 1);
        } else {
            // The advert hosts have no web view, so the action is dispatched directly, with the
            // code parsed from the text and the name passed in.
            web::performWebAction(host, web::webActionCodeOfText(code), screen, QString::fromUtf8(kWeChatName),
                                  nullptr);
            kit::test::processEvents();
        }

        QCOMPARE(describeStack(home), stack);
        QCOMPARE(home.tabs->selectedIndex(), tab);
        QCOMPARE(recorded.posted.join(u','), posted);
        // A tag of 0 demands two things: no alert at all, and an empty pasteboard.
        if (alertTag == 0) {
            QVERIFY(kit::test::alerts().isEmpty());
            QVERIFY(recorded.pasted().isEmpty());
        } else {
            // Looks up the alert by the tag the host uses; each host has its own tag constant.
            const auto alert = kit::test::alertWithTag(alertTag);
            QVERIFY(alert);
            QCOMPARE(alert->title, QStringLiteral("微信公众号"));
            QCOMPARE(alert->message, QStringLiteral("已复制，请到微信中进行搜索并关注"));
            // Button order matters: index 0 is "取消" and index 1 is "打开微信", which is how
            // pressAlertButton addresses them.
            QCOMPARE(alert->buttonTitles, QStringList({QStringLiteral("取消"), QStringLiteral("打开微信")}));
            // Exactly one copy is made, and it is the fetched name.
            QCOMPARE(recorded.pasted(), QStringList{QString::fromUtf8(kWeChatName)});
        }
    }

    // Code 7 on the activity page: nothing to copy until the name arrives (and
    // never a placeholder when the reply has none); "打开微信" opens WeChat,
    // "取消" nothing.
    void activityWeChatNameAndAlertAnswers()
    {
        kit::test::KitFixture fixture;
        Recorders recorded;
        // The reply has a "qq" key but no "weixin" key, so the page's name stays empty.
        m_fx.server().override(QStringLiteral("Activity/wxqq"), devserver::Reply::json(QJsonObject{{"qq", "1"}}));
        auto *page = new VLKHotActivityViewController;
        page->setStrUrl(m_fx.server().baseUrl() + QStringLiteral("WebSpread/activity/3"));
        pushOnHome(fixture, page);
        // Waits until the request has reached the server; the next advance lets the page handle
        // the reply.
        QTRY_VERIFY((kit::test::advance(0), !m_fx.server().requestsTo(QStringLiteral("Activity/wxqq")).isEmpty()));
        kit::test::advance(0);
        QVERIFY(page->weichatNumber().isEmpty());

        auto *webView = fakeWebOf(page->webView());
        // Code 7 is sent before any name is known.
        QVERIFY(!webView->navigate(QUrl(page->strUrl() + QStringLiteral("?type=7"))));
        kit::test::advance(0);
        QVERIFY(recorded.pasted().isEmpty());
        // The alert still appears even though nothing was copied. Pressing button 0 must open no
        // URL.
        QVERIFY(kit::test::pressAlertButton(web::kActivityPageWeChatAlertTag, 0));
        QVERIFY(recorded.opened().isEmpty());

        // Sets the name directly on the page, without a new fetch.
        page->setWeichatNumber(QStringLiteral("vlk"));
        QVERIFY(!webView->navigate(QUrl(page->strUrl() + QStringLiteral("?type=7"))));
        kit::test::advance(0);
        QCOMPARE(recorded.pasted(), QStringList{QStringLiteral("vlk")});
        QVERIFY(kit::test::pressAlertButton(web::kActivityPageWeChatAlertTag, 1));
        QCOMPARE(recorded.opened(), QList<QUrl>{QUrl(QStringLiteral("weixin://"))});
    }

    // The first load is decided too: a page opened on an action address never
    // loads it and acts once it is on screen.
    void firstLoadIsDecided()
    {
        kit::test::KitFixture fixture;
        Recorders recorded;
        auto *page = new VLKHotActivityViewController;
        // The start address itself already carries "?type=2".
        page->setStrUrl(m_fx.server().baseUrl() + QStringLiteral("WebSpread/activity/1?type=2"));
        page->setRemark(QStringLiteral("P"));
        const HomeStack home = pushOnHome(fixture, page);
        auto *webView = fakeWebOf(page->webView());
        // No load is recorded, because the start address was treated as an action.
        QVERIFY(webView->loads().isEmpty());
        // Straight after the push the page is still on the stack; the action only runs after the
        // next advance.
        QCOMPARE(describeStack(home), QStringLiteral("R/P"));
        kit::test::advance(0);
        QCOMPARE(describeStack(home), QStringLiteral("R"));
        // The result matches the "activity 2" row: the page is popped and the product-list tab is
        // selected.
        QCOMPARE(home.tabs->selectedIndex(), int(shell::kProductListTab));
    }

    void listOrDetailAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("list");
        // The check is case-sensitive: "activityList" and "activitylist" count as lists, but
        // "ACTIVITYLIST" does not.
        QTest::newRow("activity list") << "http://h/Vlk/WebSpread/activityList" << true;
        QTest::newRow("lower-case list") << "http://h/Vlk/activitylist/2" << true;
        QTest::newRow("about page") << "http://h/Vlk/Activity/end" << true;
        // By these rows an address containing "end" counts as a list, so even "recommended"
        // matches.
        QTest::newRow("word with end") << "http://h/Vlk/WebSpread/recommended/4" << true;
        QTest::newRow("other case") << "http://h/Vlk/ACTIVITYLIST" << false;
        QTest::newRow("detail") << "http://h/Vlk/WebSpread/activity/4" << false;
    }
    void listOrDetailAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, list);
        QCOMPARE(NewsShowViewController::isListAddress(url), list);
    }

    // The fake server's pages fit the pages that show them: the list links to
    // detail addresses, an activity page carries every action code, and the
    // "关于我们" address counts as a list.
    void fakeServerPages()
    {
        // Each call makes a fresh GET through fetch, returning the {status, body} pair.
        auto get = [this](const QString &url) { return fetch(url); };
        const QString list = m_fx.server().baseUrl() + QStringLiteral("WebSpread/activityList");
        const auto [listStatus, listPage] = get(list);
        QCOMPARE(listStatus, 200);
        QVERIFY(NewsShowViewController::isListAddress(list));
        // Captures the value of each double-quoted href attribute in the list page.
        const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        QStringList details;
        for (const auto &match : href.globalMatch(listPage))
            details << match.captured(1);
        // The list must link exactly three addresses, none of which looks like a list or carries
        // an action code.
        QCOMPARE(details.size(), 3);
        for (const QString &detail : details) {
            QVERIFY2(!NewsShowViewController::isListAddress(detail), qPrintable(detail));
            QVERIFY(!web::hasWebActionCode(detail));
        }

        const auto [detailStatus, detailPage] = get(details.first());
        QCOMPARE(detailStatus, 200);
        // Each code from 1 to 7 must appear as a '?type=N' literal, in single or double quotes.
        for (int code = 1; code <= 7; ++code)
            QVERIFY(detailPage.contains(QStringLiteral("'?type=%1'").arg(code))
                    || detailPage.contains(QStringLiteral("\"?type=%1\"").arg(code)));

        const QString about = m_fx.server().baseUrl() + QStringLiteral("Activity/end");
        QCOMPARE(get(about).first, 200);
        QVERIFY(NewsShowViewController::isListAddress(about));
        // Activity id 99 is not served, so the server answers 404.
        QCOMPARE(get(m_fx.server().baseUrl() + QStringLiteral("WebSpread/activity/99")).first, 404);
    }

    // "<返回" from a detail reloads the start list; from the list it leaves.
    // The page hides the tab bar whenever it appears.
    void newsPageBackButton()
    {
        kit::test::KitFixture fixture;
        auto *page = new NewsShowViewController;
        const QString list = m_fx.server().baseUrl() + QStringLiteral("WebSpread/activityList");
        page->setUrlStr(list);
        page->setTitleStr(QStringLiteral("热门活动"));
        QPointer<NewsShowViewController> guard(page);
        const HomeStack home = pushOnHome(fixture, page);
        // The tab bar is already hidden right after the push.
        QVERIFY(home.tabs->tabBar()->isBarHidden());
        QCOMPARE(page->title(), QStringLiteral("热门活动"));
        auto *webView = fakeWebOf(page->webView());
        // The page starts on the list address, so it is not in detail mode.
        QVERIFY(!page->isDetal());

        // A detail address is an ordinary navigation: navigate returns true and switches the page
        // into detail mode.
        QVERIFY(webView->navigate(QUrl(m_fx.server().baseUrl() + QStringLiteral("WebSpread/activity/2"))));
        QVERIFY(page->isDetal());
        const auto left = page->navigationItem()->leftBarButtonItem();
        QVERIFY(left && left->action);
        QCOMPARE(left->title, QStringLiteral("<返回"));
        // In detail mode the button reloads the list address that the page started on, and the
        // page stays on the stack.
        left->action();
        QCOMPARE(webView->loads().last().url, QUrl(list));
        QVERIFY(!page->isDetal());
        QCOMPARE(describeStack(home), QStringLiteral("R/热门活动"));

        // Back on the list, the same button pops the page.
        left->action();
        kit::test::processEvents();
        QCOMPARE(describeStack(home), QStringLiteral("R"));
        // The popped page has been deleted.
        QVERIFY(!guard);
    }

    void agreementTitle_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("title");
        // The two known addresses map to their own titles, and anything else gets "充值协议". The
        // https and trailing-slash rows show that a change to only the scheme or the path end
        // already falls back.
        const QUrl reg = VLKUserAgreementViewController::registerAgreementUrl();
        const QUrl risk = VLKUserAgreementViewController::riskNoticeUrl();
        QTest::newRow("register") << reg << "注册协议";
        QTest::newRow("risk notice") << risk << "风险提示书";
        QTest::newRow("recharge") << QUrl(QStringLiteral("http://m.vlicai.example/Front/Pay/agreement")) << "充值协议";
        QTest::newRow("register over https") << QUrl(reg.toString().replace(QStringLiteral("http:"), QStringLiteral("https:")))
                                             << "充值协议";
        QTest::newRow("risk notice with slash") << QUrl(risk.toString() + QStringLiteral("/")) << "充值协议";
    }
    void agreementTitle()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, title);
        kit::test::KitFixture fixture;
        // Created on the stack and never pushed; loadWebView alone sets the title and the web
        // view.
        VLKUserAgreementViewController page;
        page.loadWebView(url);
        QCOMPARE(page.title(), title);
        auto *webView = fakeWebOf(page.webView());
        QCOMPARE(webView->loads().size(), 1);
        QCOMPARE(webView->loads().first().url, url);
        // The web view is 64 points shorter than the screen.
        QCOMPARE(webView->height(), kit::Application::shared().screenSize().height() - 64);
        QCOMPARE(page.navigationItem()->backBarButtonItem()->title, QStringLiteral("返回"));

        // Each call adds another web view.
        page.loadWebView(url);
        // Each call adds another web view under the page's view.
        QCOMPARE(page.view()->findChildren<platform::WebView *>().size(), 2);
    }

    void homeWebPage()
    {
        kit::test::KitFixture fixture;
        // Given no title argument, the page takes the fixed title checked on the next line.
        auto *page = new HomeWebViewController(QStringLiteral("http://h/x"));
        QCOMPARE(page->title(), QStringLiteral("sbada"));
        // The second constructor argument becomes the title.
        HomeWebViewController titled(QStringLiteral("http://h/y"), QStringLiteral("公告"));
        QCOMPARE(titled.title(), QStringLiteral("公告"));

        // The page shows the bar that the screen below it hid.
        const HomeStack home = pushOnHome(fixture, new AdvertHostScreen(QStringLiteral("X")));
        // The bar is hidden first, so only the page's push can show it again.
        home.nav->setNavigationBarHidden_animated(true, false);
        home.nav->pushViewController_animated(page, false);
        QVERIFY(!home.nav->isNavigationBarHidden());
        // The first load is the address passed to the constructor.
        QCOMPARE(fakeWebOf(page->webView())->loads().first().url, QUrl(QStringLiteral("http://h/x")));

        // The page gives its load ten seconds.
        QSignalSpy failed(page->webView(), &platform::WebView::didFailLoad);
        // At 9999 ms the load is still running. One more millisecond ends it, and didFailLoad
        // fires exactly once.
        fixture.clock().advance(9999);
        QVERIFY(page->webView()->isLoading());
        fixture.clock().advance(1);
        QVERIFY(!page->webView()->isLoading());
        QCOMPARE(failed.size(), 1);
    }

    // Until the sign-in, registration and invitation screens exist, the web
    // pages' segues open stand-ins named after them; an area that registered
    // its own screen keeps it.
    void seguePlaceholders()
    {
        kit::test::KitFixture fixture;
        // An area registers its own NewsShowViewController share segue before the web segues are
        // registered.
        kit::Storyboard::registerSegue(QStringLiteral("NewsShowViewController"), QString::fromUtf8(web::kHotShareSegue),
                                       kit::SegueKind::Push, [] {
                                           auto *screen = new kit::ViewController;
                                           screen->setTitle(QStringLiteral("own"));
                                           return screen;
                                       });
        // Calling registerWebSegues twice is allowed, and the check at the end shows that the
        // earlier registration survives both calls.
        web::registerWebSegues();
        web::registerWebSegues();

        auto *page = new VLKHotActivityViewController;
        const HomeStack home = pushOnHome(fixture, page);
        // The login segue pushes a screen that answers as VLKLoginTableViewController and carries
        // the title "登录".
        page->performSegueWithIdentifier_sender(QString::fromUtf8(web::kHotLoginSegue));
        kit::ViewController *top = home.nav->topViewController();
        QCOMPARE(top->className(), QStringLiteral("VLKLoginTableViewController"));
        QCOMPARE(top->title(), QStringLiteral("登录"));
        page->performSegueWithIdentifier_sender(QString::fromUtf8(web::kHotRegisterSegue));
        QCOMPARE(home.nav->topViewController()->className(), QStringLiteral("VLKRegistTableViewController"));

        // The lookup uses the exact source class and identifier.
        const auto own = kit::Storyboard::segue(QStringLiteral("NewsShowViewController"),
                                                QString::fromUtf8(web::kHotShareSegue));
        QVERIFY(own);
        // The factory is called directly, and the unique_ptr deletes the unparented screen it
        // returns.
        std::unique_ptr<kit::ViewController> made(own->factory());
        QCOMPARE(made->title(), QStringLiteral("own"));
    }
};

// Generates main() for this class; the .moc include that follows is needed because a Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestAppWeb)
#include "tst_app_web.moc"
