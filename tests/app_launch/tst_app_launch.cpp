// The launch: its order of services, the session restore and its cookies, the
// version check and its alerts, the alert answers by tag, and the push and
// URL hand-offs of the application delegate.

#include "app/launch/app_delegate.h"
#include "app/more/vlk_more_table_view_controller.h"
#include "app/launch/application_names.h"
#include "app/launch/push_delivery.h"
#include "app/launch/push_inbox.h"
#include "app/launch/session_restore.h"
#include "app/push/push_router.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "app/version/app_version.h"
#include "app/version/version_check.h"
#include "app/version/version_compare.h"
#include "platform/core/notification_center.h"
#include "platform/core/settings_store.h"
#include "platform/kit/application.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/window.h"
#include "platform/net/cookie_store.h"
#include "platform/services/analytics_client.h"
#include "platform/services/chat_setup.h"
#include "platform/services/device_info.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/push_client.h"
#include "platform/services/reachability.h"
#include "platform/services/service_keys.h"
#include "platform/services/share_client.h"
#include "platform/services/url_opener.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_user.h"
#include "tests/support/server_fixture.h"

#include <QApplication>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using launch::SessionRestoreResult;

namespace {

// The sign-in name written under "userName" by storeSignIn and by deviceTokenBindsTheLastUser;
// sessionRestore expects the restored user to carry it, and the device-token test expects it to be
// the one account bound to the push client.
const QString kUserName = QStringLiteral("13800000000");

// The chat set-up runs second: it sees the badge already reset.
class ProbeChatSetup final : public platform::ChatSetup, public platform::RecordingService
{
public:
    // Reads the icon badge at the moment the delegate calls this. launchRunsItsStepsInOrder sets a
    // badge of 4 before launching, so reading 0 here shows the badge was reset before this first
    // logged call. The options are kept so they can be compared with those passed to launch.
    void parleoApplication_didFinishLaunchingWithOptions(const QVariantMap &options) override
    {
        badgeSeen = kit::Application::shared().applicationIconBadgeNumber();
        launchOptions = options;
        record(QStringLiteral("chat.setup"));
    }
    // Starts at -1 rather than 0, so a launch that never calls the chat set-up cannot pass the
    // check that expects 0.
    int badgeSeen = -1;
    QVariantMap launchOptions;
};

// The keyboard comes last but one: the session is not restored yet.
class ProbeKeyboardManager final : public platform::KeyboardManager, public platform::RecordingService
{
public:
    void setEnable(bool on) override { record(QStringLiteral("keyboard.setEnable:%1").arg(on)); }
    void setShouldResignOnTouchOutside(bool on) override
    {
        record(QStringLiteral("keyboard.setShouldResignOnTouchOutside:%1").arg(on));
    }
    void setShouldToolbarUsesTextFieldTintColor(bool on) override
    {
        record(QStringLiteral("keyboard.setShouldToolbarUsesTextFieldTintColor:%1").arg(on));
    }
    void setEnableAutoToolbar(bool on) override
    {
        // Samples the shared user's sign-in state during the launch, in the call the expected log
        // puts last. The test expects false here and true once launch returns, which shows the
        // session restore runs after the keyboard set-up.
        signedInSeen = VLKUser::shareUser()->isLoad();
        record(QStringLiteral("keyboard.setEnableAutoToolbar:%1").arg(on));
    }
    // Starts true, so the test's check for false also shows that this setter really ran during the
    // launch.
    bool signedInSeen = true;
};

// Every stand-in of one test, installed for its lifetime, writing to one log.
struct StandIns
{
    // One log shared by every recorder, so calls to different services can be compared as a single
    // ordered list.
    platform::ServiceCallLog log;
    platform::RecordingPushClient push;
    ProbeChatSetup chat;
    platform::RecordingAnalyticsClient analytics;
    platform::RecordingShareClient share;
    ProbeKeyboardManager keyboard;
    platform::RecordingUrlOpener opener;
    platform::FakeReachabilityMonitor reachability;

    // Each recorder gets the shared log before it is installed as its service's instance, so the
    // first call made through any instance is already logged.
    StandIns()
    {
        for (platform::RecordingService *s : std::initializer_list<platform::RecordingService *>{
                 &push, &chat, &analytics, &share, &keyboard, &opener, &reachability})
            s->setLog(&log);
        platform::PushClient::setInstance(&push);
        platform::ChatSetup::setInstance(&chat);
        platform::AnalyticsClient::setInstance(&analytics);
        platform::ShareClient::setInstance(&share);
        platform::KeyboardManager::setInstance(&keyboard);
        platform::UrlOpener::setInstance(&opener);
        platform::ReachabilityMonitor::setInstance(&reachability);
    }
    // Resets every instance to null, so no later test reaches a recorder that was destroyed with
    // this object.
    ~StandIns()
    {
        platform::PushClient::setInstance(nullptr);
        platform::ChatSetup::setInstance(nullptr);
        platform::AnalyticsClient::setInstance(nullptr);
        platform::ShareClient::setInstance(nullptr);
        platform::KeyboardManager::setInstance(nullptr);
        platform::UrlOpener::setInstance(nullptr);
        platform::ReachabilityMonitor::setInstance(nullptr);
    }
};

// Installed by init through ServiceKeys::setCurrent before every test. launchRunsItsStepsInOrder
// expects the push, analytics and share clients to receive exactly these values, including the
// share URL as the QQ url.
platform::ServiceKeys testKeys()
{
    platform::ServiceKeys keys;
    keys.pushAccessId = 2200123456;
    keys.pushAccessKey = QStringLiteral("I8ABC12XYZ34");
    keys.analyticsAppKey = QStringLiteral("0123456789abcdef01234567");
    keys.shareAppKey = QStringLiteral("89abcdef0123456789abcdef");
    keys.weChatAppId = QStringLiteral("wx0123456789abcdef");
    keys.weChatAppSecret = QStringLiteral("0123456789abcdef0123456789abcdef");
    keys.qqAppId = QStringLiteral("1105123456");
    keys.qqAppKey = QStringLiteral("AbCdEfGhIjKlMnOp");
    keys.shareUrl = QStringLiteral("https://www.vlicai.example/");
    return keys;
}

// The window with the root tab bar, the delegate, the stand-ins and a fresh
// session, settings store and cookie jar.
struct LaunchFixture
{
    // Declared first, so it is built before the recorders and the delegate and, since members are
    // destroyed in reverse order, destroyed after them.
    kit::test::KitFixture kit;
    StandIns services;
    // Handed to the window as its root view controller. The tests read its selected index to tell
    // a routed push (tab 1) from one that was not routed (tab 0).
    VLKTabbarViewController *root;
    std::unique_ptr<AppDelegate> delegate;
    // Exit statuses the delegate asks for. The hook set below only appends to this list, so
    // alertAnswers can expect {0} after the forced update's quit button while the test goes on
    // running.
    QList<int> exits;

    LaunchFixture()
    {
        root = new VLKTabbarViewController;
        kit.window().setRootViewController(root);
        // The delegate is given the fixture's window. The push and alert tests depend on this,
        // because they read the root's selected tab.
        delegate = std::make_unique<AppDelegate>(&kit.window());
        delegate->setExitHook([this](int status) { exits.append(status); });
        kit::Application::shared().setDelegate(delegate.get());
    }
    // Unregisters the delegate from the shared application before any member is destroyed, so the
    // application never points to the deleted delegate.
    ~LaunchFixture() { kit::Application::shared().setDelegate(nullptr); }

    // The kit fixture's millisecond clock in whole seconds. sessionRestore moves this clock for
    // its 2100 and 2^31 rows.
    [[nodiscard]] qint64 nowSeconds() { return kit.clock().nowMs() / 1000; }

    // A user signed in `ageSeconds` ago.
    void storeSignIn(const QVariant &lastTime)
    {
        // Writes the argument under "lastTime" exactly as given, next to "load" true and the
        // account fields that the restore reads back. The flags isShiming, isBank and needGes are
        // not written here.
        auto &settings = platform::SettingsStore::standard();
        settings.setBool(true, QStringLiteral("load"));
        settings.setObject(lastTime, QStringLiteral("lastTime"));
        settings.setObject(kUserName, QStringLiteral("userName"));
        settings.setObject(QStringLiteral("1001"), QStringLiteral("userId"));
        settings.setObject(QStringLiteral("1200.50"), QStringLiteral("use_money"));
        settings.setObject(QStringLiteral("5000"), QStringLiteral("total"));
        settings.setObject(QStringLiteral("88.00"), QStringLiteral("earned"));
        settings.setObject(QStringLiteral("30"), QStringLiteral("red_package"));
        settings.setObject(QStringLiteral("13800000000"), QStringLiteral("phone"));
        settings.setObject(QStringLiteral("2"), QStringLiteral("vouchers"));
        settings.setObject(QStringLiteral("张三"), QStringLiteral("realname"));
        settings.setObject(QStringLiteral("110101199001011234"), QStringLiteral("card_num"));
        settings.setObject(QStringLiteral("6222020200112233445"), QStringLiteral("bankcard"));
    }
    // A sign-in time `age` seconds before the clock, as decimal text. For example, with
    // nowSeconds() at 1,000,000, secondsAgo(60) gives "999940", and an age of -3600 gives
    // "1003600", a time in the future.
    QString secondsAgo(qint64 age) { return QString::number(nowSeconds() - age); }

    // Passes the options to the shared application's launch and returns its result. Tests that
    // need that result wrap the call in QVERIFY.
    bool launch(const QVariantMap &options = {}) { return kit::Application::shared().launch(options); }
};

// The number of requests the development server has logged for the version path. sessionCookies
// clears that log, so the count starts again from there.
int versionRequests(const devserver::DevServer &server)
{
    return int(server.requestsTo(QStringLiteral("appVersion/appVersion")).size());
}

// Returns false if the network does not settle. Callers wrap it in QVERIFY, so request counts are
// compared only after pending replies are done.
bool waitIdle()
{
    return test_support::waitForIdleNetwork();
}

// Wraps the content in the server's reply envelope with the given status. updateAlert uses status
// 0 to check that such a reply brings no alert.
devserver::Reply versionReply(int status, const QJsonObject &content)
{
    return devserver::Reply::envelope(status, content);
}

// A push payload whose "aps" alert text is the message that a push alert shows, and whose "type"
// chooses the route. The tests send type "1" and expect it to select tab 1.
QVariantMap payloadOfType(const QString &type)
{
    return {{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("新品上线")}}},
            {QStringLiteral("type"), type}};
}

} // namespace

class TestAppLaunch : public QObject
{
    Q_OBJECT

    test_support::ServerFixture m_fx;

private Q_SLOTS:
    // Runs before each test function and each data row. It resets the server fixture, installs the
    // keys, clears the system version so that only olderRemoteNotificationCallback has one, and
    // sets the own version to 1.2.3. Version replies of 1.2.3 therefore match it and bring no
    // alert.
    void init()
    {
        m_fx.reset();
        platform::ServiceKeys::setCurrent(testKeys());
        platform::setSystemVersion({});
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    }

    // Waits for pending requests before verifyServed, so no request is still in flight when the
    // server's record is checked. It then resets the storyboard state for the next test.
    void cleanup()
    {
        QVERIFY(waitIdle());
        m_fx.verifyServed();
        kit::Storyboard::reset();
    }

    // The window title is the platform's name; the names of the data folders
    // stay "vlicai/vlk", or every stored session would be lost.
    void applicationNames()
    {
        // Saves the three names so the scope guard can put them back, leaving the settings path of
        // the following tests unchanged.
        const QString organisation = QCoreApplication::organizationName();
        const QString name = QCoreApplication::applicationName();
        const QString display = QGuiApplication::applicationDisplayName();
        const auto restore = qScopeGuard([&] {
            QCoreApplication::setOrganizationName(organisation);
            QCoreApplication::setApplicationName(name);
            QGuiApplication::setApplicationDisplayName(display);
        });
        // Both naming steps run. The checks that follow cover the display name and the two names
        // from which the settings path is built.
        launch::nameApplication();
        launch::nameWindows();
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("岚舟汇"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("vlicai"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("vlk"));
        // The settings file sits under the organisation folder and then the application folder, so
        // the path ends in the two names just checked.
        QVERIFY(platform::SettingsStore::defaultFilePath().endsWith(QStringLiteral("/vlicai/vlk/settings.cbor")));
    }

    void launchRunsItsStepsInOrder()
    {
        LaunchFixture f;
        f.storeSignIn(f.secondsAgo(60));
        // A badge of 4 before launch. The chat probe reading 0 shows that the launch clears the
        // badge before its first service call.
        kit::Application::shared().setApplicationIconBadgeNumber(4);
        const QVariantMap pushed = payloadOfType(QStringLiteral("1"));
        // The payload goes in under the remote-notification launch key, as it would on a cold
        // start through a push.
        const QVariantMap options{{QString::fromLatin1(launch::kLaunchOptionsRemoteNotificationKey), pushed}};

        QVERIFY(f.launch(options));

        // The launch order: chat set-up first; then push start, launch handling and both
        // registrations; then reachability, then analytics; then share, with the web view enabled
        // after WeChat and again after QQ; then the keyboard, ending with the auto toolbar off.
        // QCOMPARE on the whole list fails on any extra, missing or reordered call.
        const QStringList expected = {
            QStringLiteral("chat.setup"),
            QStringLiteral("push.startApp"),
            QStringLiteral("push.handleLaunching"),
            QStringLiteral("push.registerUserNotificationSettings"),
            QStringLiteral("push.registerForRemoteNotifications"),
            QStringLiteral("reachability.start"),
            QStringLiteral("analytics.start"),
            QStringLiteral("share.setAppKey"),
            QStringLiteral("share.setWeChat"),
            QStringLiteral("share.setSupportWebView:1"),
            QStringLiteral("share.setQQ"),
            QStringLiteral("share.setSupportWebView:1"),
            QStringLiteral("keyboard.setEnable:1"),
            QStringLiteral("keyboard.setShouldResignOnTouchOutside:1"),
            QStringLiteral("keyboard.setShouldToolbarUsesTextFieldTintColor:1"),
            QStringLiteral("keyboard.setEnableAutoToolbar:0"),
        };
        QCOMPARE(f.services.log.calls(), expected);

        // 0, not the 4 set before launch: the badge was already cleared when chat.setup, the first
        // logged call, ran.
        QCOMPARE(f.services.chat.badgeSeen, 0);
        QCOMPARE(f.services.chat.launchOptions, options);
        // The push client gets exactly one set of launch options, the same map passed to launch.
        QCOMPARE(f.services.push.launchOptions(), QList<QVariantMap>{options});
        // The keyboard saw no signed-in user, yet a user is loaded after launch. The 60 s old
        // sign-in is restored only after the keyboard set-up.
        QVERIFY(!f.services.keyboard.signedInSeen);
        QVERIFY(VLKUser::shareUser()->isLoad());

        // The hosted services get the keys of the configuration file.
        QCOMPARE(f.services.push.accessId(), 2200123456u);
        QCOMPARE(f.services.push.accessKey(), QStringLiteral("I8ABC12XYZ34"));
        QCOMPARE(f.services.analytics.appKey(), testKeys().analyticsAppKey);
        // The analytics client is started with report policy 0 and an empty channel.
        QCOMPARE(f.services.analytics.reportPolicy(), 0);
        QCOMPARE(f.services.analytics.channelId(), QString());
        QCOMPARE(f.services.share.appKey(), testKeys().shareAppKey);
        QCOMPARE(f.services.share.weChat().id, testKeys().weChatAppId);
        QCOMPARE(f.services.share.weChat().secret, testKeys().weChatAppSecret);
        QCOMPARE(f.services.share.qq().id, testKeys().qqAppId);
        QCOMPARE(f.services.share.qq().secret, testKeys().qqAppKey);
        QCOMPARE(f.services.share.qq().url, QStringLiteral("https://www.vlicai.example/"));

        // Badge, sound and alert with the one invitation category.
        const platform::NotificationSettings settings = f.services.push.notificationSettings().value(0);
        QCOMPARE(settings.types, 7);
        QCOMPARE(settings.categories.size(), 1);
        const platform::NotificationCategory category = settings.categories.first();
        QCOMPARE(category.identifier, QStringLiteral("INVITE_CATEGORY"));
        // The default and minimal action lists must be the same: one accept action, titled
        // "Accept", opened in the foreground, neither destructive nor requiring authentication.
        for (const auto &actions : {category.defaultActions, category.minimalActions}) {
            QCOMPARE(actions.size(), 1);
            QCOMPARE(actions.first().identifier, QStringLiteral("ACCEPT_IDENTIFIER"));
            QCOMPARE(actions.first().title, QStringLiteral("Accept"));
            QVERIFY(actions.first().foreground);
            QVERIFY(!actions.first().destructive);
            QVERIFY(!actions.first().authenticationRequired);
        }
    }

    void sessionRestore_data()
    {
        QTest::addColumn<int>("load"); // -1 absent
        QTest::addColumn<QVariant>("lastTime"); // an age in seconds (qint64), or a stored value (QString)
        QTest::addColumn<bool>("isShiming");
        QTest::addColumn<bool>("isBank");
        QTest::addColumn<bool>("needGes");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("now"); // seconds since 1970; 0 keeps the fixture's 2016 clock

        // Results travel through the data table as ints, and the switch turns them back into
        // SessionRestoreResult.
        const int restored = int(SessionRestoreResult::Restored);
        const int expired = int(SessionRestoreResult::Expired);
        const int none = int(SessionRestoreResult::NotSignedIn);
        // 0 in the now column leaves the clock as the fixture set it; sessionRestore skips
        // setNowMs for it.
        const qint64 y2016 = 0;
        // A sign-in is fresh only while its age is below 7200 s: 7199 restores and exactly 7200
        // expires. A null lastTime and the stored text "0" expire as well.
        QTest::newRow("7199 s old: restored") << 1 << QVariant(qint64(7199)) << false << false << false << restored << 0 << y2016;
        QTest::newRow("7200 s old: expired") << 1 << QVariant(qint64(7200)) << false << false << false << expired << 0 << y2016;
        QTest::newRow("no lastTime: expired") << 1 << QVariant() << false << false << false << expired << 0 << y2016;
        QTest::newRow("lastTime 0: expired") << 1 << QVariant(QStringLiteral("0")) << false << false << false << expired << 0 << y2016;
        // A lastTime one hour ahead of the clock gives a negative age. That is below the limit, so
        // the session is restored.
        QTest::newRow("in the future: restored") << 1 << QVariant(qint64(-3600)) << false << false << false << restored << 0 << y2016;
        // With load false or missing, nothing is restored and no alert appears, even though all
        // three flags are set.
        QTest::newRow("load NO: untouched") << 0 << QVariant(qint64(10)) << true << true << true << none << 0 << y2016;
        QTest::newRow("no load: untouched") << -1 << QVariant(qint64(10)) << true << true << true << none << 0 << y2016;
        // Steps by row: needGes alone and all three flags both give 3, isBank alone gives 2,
        // isShiming alone gives 1, and no flag gives 0.
        QTest::newRow("only needGes: step 3") << 1 << QVariant(qint64(10)) << false << false << true << restored << 3 << y2016;
        QTest::newRow("bank without real name: step 2") << 1 << QVariant(qint64(10)) << false << true << false << restored << 2 << y2016;
        QTest::newRow("real name, isBank NO: step 1") << 1 << QVariant(qint64(10)) << true << false << false << restored << 1 << y2016;
        QTest::newRow("all three: step 3") << 1 << QVariant(qint64(10)) << true << true << true << restored << 3 << y2016;

        // The clock past 2^31 s: ages are compared in 64 bits, so no old or
        // missing sign-in time wraps round into a recent one.
        const qint64 y2100 = 4102444800;
        // 2^31 s is 2,147,483,648, the first second past the largest signed 32-bit count.
        const qint64 past2038 = qint64(1) << 31;
        QTest::newRow("2100: 7199 s old: restored") << 1 << QVariant(qint64(7199)) << false << false << false << restored << 0 << y2100;
        QTest::newRow("2100: 7200 s old: expired") << 1 << QVariant(qint64(7200)) << false << false << false << expired << 0 << y2100;
        QTest::newRow("2100: no lastTime: expired") << 1 << QVariant() << false << false << false << expired << 0 << y2100;
        QTest::newRow("2100: lastTime 0: expired") << 1 << QVariant(QStringLiteral("0")) << false << false << false << expired << 0 << y2100;
        // At the 2100 clock, a lastTime of 1465000000 is 4102444800 - 1465000000 = 2,637,444,800 s
        // old, far past 7200, so it must expire.
        QTest::newRow("2100: a 2016 sign-in: expired") << 1 << QVariant(QStringLiteral("1465000000")) << false << false << false << expired << 0 << y2100;
        QTest::newRow("2100: in the future: restored") << 1 << QVariant(qint64(-3600)) << false << false << false << restored << 0 << y2100;
        // At 2^31 with lastTime "0", the age is exactly 2^31 s, one more than a signed 32-bit
        // value can hold; it must still count as expired.
        QTest::newRow("2^31: lastTime 0: expired") << 1 << QVariant(QStringLiteral("0")) << false << false << false << expired << 0 << past2038;
        QTest::newRow("2^31: 7199 s old: restored") << 1 << QVariant(qint64(7199)) << false << false << false << restored << 0 << past2038;
    }

    void sessionRestore()
    {
        QFETCH(int, load);
        QFETCH(QVariant, lastTime);
        QFETCH(bool, isShiming);
        QFETCH(bool, isBank);
        QFETCH(bool, needGes);
        QFETCH(int, result);
        QFETCH(int, step);
        QFETCH(qint64, now);

        LaunchFixture f;
        // The clock column is in seconds and setNowMs takes milliseconds.
        if (now != 0)
            f.kit.clock().setNowMs(now * 1000);
        auto &settings = platform::SettingsStore::standard();
        // An int64 column value is an age and becomes a stored time through secondsAgo. A string
        // or a null value is stored as given, so "0" and the missing time reach the restore
        // unchanged.
        f.storeSignIn(lastTime.typeId() == QMetaType::LongLong ? QVariant(f.secondsAgo(lastTime.toLongLong()))
                                                                : lastTime);
        // storeSignIn has just written load true. This either rewrites load for rows 0 and 1, or
        // removes the key for the -1 rows.
        if (load >= 0)
            settings.setBool(load == 1, QStringLiteral("load"));
        else
            settings.removeObjectForKey(QStringLiteral("load"));
        // The three flags are written only here, after storeSignIn, so each row sets its own
        // combination.
        settings.setBool(isShiming, QStringLiteral("isShiming"));
        settings.setBool(isBank, QStringLiteral("isBank"));
        settings.setBool(needGes, QStringLiteral("needGes"));

        // The launch result is not checked here; the switch below checks its effects instead.
        f.launch();
        const VLKUser *user = VLKUser::shareUser();
        // Looked up once, before any button press, so every branch can check whether the expiry
        // alert was shown.
        const auto expiryAlert = kit::test::alertWithTag(launch::kSessionExpiredAlertTag);

        switch (SessionRestoreResult(result)) {
        case SessionRestoreResult::Restored:
            QVERIFY(user->isLoad());
            QCOMPARE(user->userName().toString(), kUserName);
            QCOMPARE(user->user_id().toString(), QStringLiteral("1001"));
            // The available balance comes from "use_money" and the voucher total from
            // "red_package", 1200.50 and 30 as storeSignIn wrote them.
            QCOMPARE(user->ableCount().toString(), QStringLiteral("1200.50"));
            QCOMPARE(user->djj_mony_total().toString(), QStringLiteral("30"));
            QCOMPARE(user->step(), step);
            QCOMPARE(user->isShiming(), isShiming);
            QCOMPARE(user->isBank(), isBank);
            QCOMPARE(user->needGes(), needGes);
            // The real name and the bank card are restored only when their flag is set. Otherwise
            // they stay empty, although storeSignIn stored both.
            QCOMPARE(user->realName().toString(), isShiming ? QStringLiteral("张三") : QString());
            QCOMPARE(user->bankcard().toString(), isBank ? QStringLiteral("6222020200112233445") : QString());
            QVERIFY(!expiryAlert);
            break;
        case SessionRestoreResult::Expired:
            // On expiry the user is signed out, the stored load flag is cleared and lastTime is
            // rewritten as "0".
            QVERIFY(!user->isLoad());
            QVERIFY(!settings.boolForKey(QStringLiteral("load")));
            QCOMPARE(settings.stringForKey(QStringLiteral("lastTime")), QStringLiteral("0"));
            QVERIFY(expiryAlert);
            QCOMPARE(expiryAlert->title, QStringLiteral("温馨提示"));
            QCOMPARE(expiryAlert->message, QStringLiteral("您的登录状态已经失效,请重新登录"));
            QCOMPARE(expiryAlert->buttonTitles, QStringList{QStringLiteral("确定")});
            // Its button does nothing further.
            QVERIFY(kit::test::pressAlertButton(launch::kSessionExpiredAlertTag, 0));
            QVERIFY(f.services.opener.openedUrls().isEmpty());
            QVERIFY(f.exits.isEmpty());
            break;
        case SessionRestoreResult::NotSignedIn:
            QVERIFY(!user->isLoad());
            // The user name stays undefined and the step stays 0, so nothing of the stored account
            // was copied in.
            QVERIFY(user->userName().isUndefined());
            QCOMPARE(user->step(), 0);
            QVERIFY(!user->isShiming() && !user->isBank() && !user->needGes());
            QVERIFY(kit::test::alerts().isEmpty());
            break;
        }
    }

    // The archived session cookie goes back into the jar at launch; when the
    // session then expires, the API host's cookies leave the jar again.
    void sessionCookies_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("sent");
        // 60 s restores the session; 7200 s is the first age that expires, as in sessionRestore.
        QTest::newRow("restored session: cookie sent") << qint64(60) << true;
        QTest::newRow("expired session: cookie removed") << qint64(7200) << false;
    }

    void sessionCookies()
    {
        QFETCH(qint64, age);
        QFETCH(bool, sent);

        LaunchFixture f;
        f.storeSignIn(f.secondsAgo(age));
        // The server starts a session for user 1001. Its cookie header is parsed against the
        // server's base URL and must yield exactly one cookie.
        const QList<platform::NetCookie> cookies = test_support::cookiesFromHeader(
            m_fx.server().startSession(QStringLiteral("1001")), QUrl(m_fx.server().baseUrl()));
        QCOMPARE(cookies.size(), 1);
        // The archived cookies are stored under "cookies", where the launch reads them back into
        // the jar.
        platform::SettingsStore::standard().setObject(platform::CookieStore::archive(cookies),
                                                      QStringLiteral("cookies"));

        f.launch();
        // Launch-time requests are awaited and the server's log is cleared, so the only phoneNum
        // request counted is the one made next.
        QVERIFY(waitIdle());
        m_fx.server().clearLog();
        VLKSafeCenterRequest().getphoneNum([](bool, const QJsonValue &) {});
        QTRY_COMPARE(m_fx.server().requestsTo(QStringLiteral("AboutRule/phoneNum")).size(), 1);

        const devserver::Request request = m_fx.server().requestsTo(QStringLiteral("AboutRule/phoneNum")).value(0);
        // The server maps the request's cookie to a session user: "1001" when the restored cookie
        // went along, empty when expiry removed the API host's cookies. The stored archive is kept
        // or deleted to match.
        QCOMPARE(m_fx.server().sessionUser(request), sent ? QStringLiteral("1001") : QString());
        QCOMPARE(platform::SettingsStore::standard().contains(QStringLiteral("cookies")), sent);
    }

    void versionCheckAfterOneSecondAndOnEachReturn()
    {
        LaunchFixture f;
        // A reply naming the own version 1.2.3 brings no alert, so this test depends only on when
        // the requests are sent.
        m_fx.server().override(QStringLiteral("appVersion/appVersion"),
                               versionReply(1, {{QStringLiteral("version"), QStringLiteral("1.2.3")}}));
        f.launch();
        // The window becomes key and visible, as in the other tests where an alert could appear.
        f.kit.window().makeKeyAndVisible();

        // 999 ms after launch the check has not been sent; the next millisecond makes it due at
        // 1000 ms.
        kit::test::advance(999);
        QVERIFY(waitIdle());
        QCOMPARE(versionRequests(m_fx.server()), 0);
        kit::test::advance(1);
        QTRY_COMPARE(versionRequests(m_fx.server()), 1);
        const devserver::Request request = m_fx.server().requestsTo(QStringLiteral("appVersion/appVersion")).value(0);
        QCOMPARE(request.method, QStringLiteral("GET"));
        // The check is a GET whose type parameter is "ios".
        QCOMPARE(request.param(QStringLiteral("type")), QStringLiteral("ios"));

        // A cold launch never reports a return to the foreground.
        kit::test::advance(60000);
        QVERIFY(waitIdle());
        QCOMPARE(versionRequests(m_fx.server()), 1);

        // Rounds 2 and 3: each trip to the background and back clears a badge of 5 at once and
        // sends one more version request, so the total equals the round number.
        for (int round = 2; round <= 3; ++round) {
            kit::Application::shared().enterBackground();
            kit::Application::shared().setApplicationIconBadgeNumber(5);
            kit::Application::shared().enterForeground();
            QCOMPARE(kit::Application::shared().applicationIconBadgeNumber(), 0);
            QTRY_COMPARE(versionRequests(m_fx.server()), round);
        }
        QVERIFY(waitIdle());
        // Every reply named the own version, so no update alert appeared in any round.
        QVERIFY(kit::test::alerts().isEmpty());
    }

    // On a desktop the key window stands for the phone's home button:
    // minimising or hiding it enters the background and showing it again
    // returns to the foreground (badge 0, a new version check), once per
    // change. The launch and focus changes alone report no such return.
    void desktopWindowEntersBackgroundAndReturns()
    {
        LaunchFixture f;
        m_fx.server().override(QStringLiteral("appVersion/appVersion"),
                               versionReply(1, {{QStringLiteral("version"), QStringLiteral("1.2.3")}}));
        QStringList reports;
        // Observes both notifications by name and appends each report, so the tests can compare
        // how many there were and in what order.
        for (const char *name : {kit::kDidEnterBackgroundNotification, kit::kWillEnterForegroundNotification}) {
            platform::NotificationCenter::defaultCenter().addObserver(
                nullptr, QString::fromLatin1(name), [&reports](const platform::Notification &n) { reports << n.name; });
        }
        kit::Application &app = kit::Application::shared();
        f.launch();
        // From here on, the shared application follows the GUI application's state. The launch and
        // the first check leave the report list empty.
        app.followGuiApplicationState();
        kit::test::advance(1000);
        QTRY_COMPARE(versionRequests(m_fx.server()), 1);
        QVERIFY(reports.isEmpty());

        // Focus leaving and coming back: no trip to the background.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(app.applicationState(), kit::ApplicationState::Inactive);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(app.applicationState(), kit::ApplicationState::Active);
        QVERIFY(reports.isEmpty());

        const QString background = QString::fromLatin1(kit::kDidEnterBackgroundNotification);
        const QString foreground = QString::fromLatin1(kit::kWillEnterForegroundNotification);
        kit::Window &window = f.kit.window();
        // Two ways to leave and come back: minimise then restore, and hide then show. Each must
        // give exactly one background report, then one foreground report.
        const std::pair<std::function<void()>, std::function<void()>> cycles[] = {
            {[&window] { window.showMinimized(); }, [&window] { window.showNormal(); }},
            {[&window] { window.hide(); }, [&window] { window.show(); }},
        };
        // Starts at 1, counting the check made after launch. The first cycle therefore expects 2
        // requests and the second 3.
        int round = 1;
        for (const auto &[leave, comeBack] : cycles) {
            ++round;
            app.setApplicationIconBadgeNumber(3);
            leave();
            // Processing events lets the window's state change reach the application before the
            // reports are checked.
            QCoreApplication::processEvents();
            QCOMPARE(reports, QStringList{background});
            QCOMPARE(app.applicationState(), kit::ApplicationState::Background);
            comeBack();
            QCoreApplication::processEvents();
            QCOMPARE(reports, (QStringList{background, foreground}));
            QCOMPARE(app.applicationIconBadgeNumber(), 0);
            QTRY_COMPARE(versionRequests(m_fx.server()), round);
            // After the network settles the count is still the round number: one check per return,
            // never two.
            QVERIFY(waitIdle());
            QCOMPARE(versionRequests(m_fx.server()), round);
            reports.clear();
        }
    }

    // The store lives in the application's own data folder, beside the
    // settings file: never in the person's documents.
    void persistentStoreBesideTheSettings()
    {
        const QString settingsFolder = QFileInfo(platform::SettingsStore::defaultFilePath()).absolutePath();
        // The documents URL is the settings folder with a trailing slash.
        QCOMPARE(AppDelegate::applicationDocumentsDirectory().toLocalFile(), settingsFolder + u'/');
    }

    // Nothing of the stack exists until termination saves the context; the
    // first termination makes the store (0600) and its context, the next
    // ones use them.
    void terminationMakesTheStoreOnce()
    {
        // Points the delegate at a folder inside a temporary directory; the scope guard restores
        // the default folder for later tests.
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("vlicai/vlk"));
        AppDelegate::setApplicationDocumentsDirectory(folder);
        const auto restore = qScopeGuard([] { AppDelegate::setApplicationDocumentsDirectory({}); });
        LaunchFixture f;
        QVERIFY(f.launch());
        const QString store = folder + QStringLiteral("/moravdel.sqlite");
        // After launch not even the folder exists: launching creates nothing of the store.
        QVERIFY(!QFileInfo::exists(folder));

        kit::Application::shared().terminate();
        QVERIFY(QFileInfo(store).isFile());
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(store).constData(), &status), 0);
        // Only the permission bits are compared: the store must be readable and writable by its
        // owner alone.
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
        platform::ManagedObjectContext *context = f.delegate->managedObjectContext();
        QVERIFY(context);
        // The context has no unsaved changes, runs on the main queue and belongs to the
        // coordinator that opened the store at the given path.
        QVERIFY(!context->hasChanges());
        QCOMPARE(context->concurrency(), platform::ManagedObjectContext::Concurrency::MainQueue);
        platform::PersistentStoreCoordinator *coordinator = f.delegate->persistentStoreCoordinator();
        QCOMPARE(context->persistentStoreCoordinator(), coordinator);
        QCOMPARE(coordinator->storePath(), store);
        // The model is loaded from the resource named moravdel.momd.
        QCOMPARE(coordinator->managedObjectModel().resourceName(), QStringLiteral("moravdel.momd"));
        QVERIFY(!f.delegate->persistentStoreError());

        // A second termination returns the same context and coordinator pointers, so nothing is
        // built again.
        kit::Application::shared().terminate();
        QCOMPARE(f.delegate->managedObjectContext(), context);
        QCOMPARE(f.delegate->persistentStoreCoordinator(), coordinator);
    }

    void aStoreThatCannotBeAdded_data()
    {
        // true puts a plain file where the folder should be, so the folder cannot be made. false
        // makes the folder and writes 4096 bytes of 'x' under the store's file name, which cannot
        // be opened as a store.
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("the folder cannot be made") << true;
        QTest::newRow("the file is no store") << false;
    }

    // The error is built and logged, no context is made, nothing crashes,
    // and a later save does not try again.
    void aStoreThatCannotBeAdded()
    {
        QFETCH(bool, folderIsAFile);
        QTemporaryDir data;
        const QString folder = data.filePath(QStringLiteral("vlk"));
        if (folderIsAFile) {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(folder));
            QFile garbage(folder + QStringLiteral("/moravdel.sqlite"));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(4096, 'x'));
        }
        AppDelegate::setApplicationDocumentsDirectory(folder);
        const auto restore = qScopeGuard([] { AppDelegate::setApplicationDocumentsDirectory({}); });
        LaunchFixture f;
        QVERIFY(f.launch());

        // The warning must appear with this domain, code and description; QTest::ignoreMessage
        // fails the test if it never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
            "^Unresolved error Error Domain=YOUR_ERROR_DOMAIN Code=9999 \"Failed to initialize the application's"
            " saved data\"")));
        kit::Application::shared().terminate();
        const std::optional<platform::PersistenceError> error = f.delegate->persistentStoreError();
        QVERIFY(error);
        QCOMPARE(error->domain, QStringLiteral("YOUR_ERROR_DOMAIN"));
        QCOMPARE(error->code, 9999);
        QCOMPARE(error->localizedDescription, QStringLiteral("Failed to initialize the application's saved data"));
        QCOMPARE(error->localizedFailureReason,
                 QStringLiteral("There was an error creating or loading the application's saved data."));
        // The underlying error tells the two cases apart: "cannot be made" for the folder and
        // "cannot be opened" for the file. QVERIFY2 prints the text if it does not match.
        QVERIFY2(error->underlyingError.contains(folderIsAFile ? QStringLiteral("cannot be made")
                                                               : QStringLiteral("cannot be opened")),
                 qPrintable(error->underlyingError));
        // After a failed add there is neither a coordinator nor a context.
        QVERIFY(!f.delegate->persistentStoreCoordinator());
        QVERIFY(!f.delegate->managedObjectContext());

        // From now on any "Unresolved error" warning fails the test, so the second termination
        // must not try to add the store again.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Unresolved error")));
        kit::Application::shared().terminate();
        QVERIFY(!f.delegate->managedObjectContext());
    }

    // The check is scheduled before the restore: an expired session's alert
    // and an update alert stack, the update on top.
    void expiryAndUpdateAlertsStack()
    {
        LaunchFixture f;
        // 9000 s is past the 7200 s limit, so the restore shows the expiry alert. Version 1.3 is
        // above the 1.2.3 set in init, and with no force field the update alert is the optional
        // one.
        f.storeSignIn(f.secondsAgo(9000));
        m_fx.server().override(QStringLiteral("appVersion/appVersion"),
                               versionReply(1, {{QStringLiteral("version"), QStringLiteral("1.3")}}));
        f.launch();
        f.kit.window().makeKeyAndVisible();
        kit::test::advance(1000);
        // Both alerts are present after the check at 1000 ms: the expiry alert first in the list
        // and the update alert on top.
        QTRY_COMPARE(kit::test::alerts().size(), 2);
        QCOMPARE(kit::test::alerts().at(0).tag, std::optional<int>(launch::kSessionExpiredAlertTag));
        QCOMPARE(kit::test::topAlert()->tag, std::optional<int>(version::kOptionalUpdateAlertTag));
    }

    void updateAlert_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("content");
        // 12345 is the tag of the forced alert and kOptionalUpdateAlertTag that of the optional
        // one; 0 means no alert is expected.
        QTest::addColumn<int>("tag"); // 0: no alert
        QTest::addColumn<QStringList>("buttons");

        const QJsonObject texts{{QStringLiteral("title"), QStringLiteral("发现新版本")},
                                {QStringLiteral("content"), QStringLiteral("1. 修复已知问题")}};
        // Copies the shared title and content, then adds each given field as a string, so every
        // row's alert shows the same texts.
        auto with = [&texts](std::initializer_list<std::pair<const char *, const char *>> fields) {
            QJsonObject object = texts;
            for (const auto &[key, value] : fields)
                object.insert(QLatin1String(key), QString::fromUtf8(value));
            return object;
        };
        const QStringList forced{QStringLiteral("退出"), QStringLiteral("升级")};
        const QStringList optional{QStringLiteral("取消"), QStringLiteral("升级")};
        // force "1" with a newer version gives the alert tagged 12345 with "退出" and "升级". force
        // "0" or no force gives the optional alert with "取消" and "升级".
        QTest::newRow("newer, force 1: compulsory")
            << "1.2.3" << 1 << with({{"version", "1.2.4"}, {"force", "1"}}) << 12345 << forced;
        QTest::newRow("newer, force 0: optional")
            << "1.2.3" << 1 << with({{"version", "1.2.4"}, {"force", "0"}}) << version::kOptionalUpdateAlertTag
            << optional;
        QTest::newRow("newer, no force: optional")
            << "1.9" << 1 << with({{"version", "1.10"}}) << version::kOptionalUpdateAlertTag << optional;
        QTest::newRow("1.3 above 1.2.3: offered")
            << "1.2.3" << 1 << with({{"version", "1.3"}, {"force", "1"}}) << 12345 << forced;
        // An own version of 2.0.0 is newer than 1.10.0, so there is no alert even with force 1.
        QTest::newRow("1.10.0 below 2.0.0: not offered")
            << "2.0.0" << 1 << with({{"version", "1.10.0"}, {"force", "1"}}) << 0 << QStringList();
        QTest::newRow("same version") << "1.2.3" << 1 << with({{"version", "1.2.3"}}) << 0 << QStringList();
        QTest::newRow("no version") << "1.2.3" << 1 << with({{"force", "1"}}) << 0 << QStringList();
        // A status of 0 gives no alert, even for version 9.0.
        QTest::newRow("status 0") << "1.2.3" << 0 << with({{"version", "9.0"}}) << 0 << QStringList();
    }

    void updateAlert()
    {
        QFETCH(QString, own);
        QFETCH(int, status);
        QFETCH(QJsonObject, content);
        QFETCH(int, tag);
        QFETCH(QStringList, buttons);

        LaunchFixture f;
        // Set after the fixture and before the check, so the comparison uses this row's own
        // version instead of the 1.2.3 from init.
        QCoreApplication::setApplicationVersion(own);
        m_fx.server().override(QStringLiteral("appVersion/appVersion"), versionReply(status, content));
        // forceUpdate sends the version request without a launch and without moving the clock.
        f.delegate->forceUpdate();
        QTRY_COMPARE(versionRequests(m_fx.server()), 1);
        QVERIFY(waitIdle());
        // Events are processed after the reply, so the alert exists before it is looked for.
        kit::test::processEvents();

        if (tag == 0) {
            QVERIFY(kit::test::alerts().isEmpty());
            return;
        }
        // Exactly one alert, carrying the expected tag.
        QCOMPARE(kit::test::alerts().size(), 1);
        const auto alert = kit::test::alertWithTag(tag);
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("发现新版本"));
        QCOMPARE(alert->message, QStringLiteral("1. 修复已知问题"));
        // The alert's message is left-aligned.
        QCOMPARE(alert->messageAlignment, Qt::AlignLeft);
        QCOMPARE(alert->buttonTitles, buttons);
    }

    // Answers by tag: 1990 goes to the push router, then the optional update,
    // then 12345; any other tag does nothing.
    void alertAnswers_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("selectedTab");
        QTest::addColumn<bool>("storeOpened");
        QTest::addColumn<bool>("exited");

        // For the push alert, button 1 routes to tab 1 and button 0 does nothing. For either
        // update alert, "升级" opens the store page; the forced one keeps running, and its "退出" asks
        // for exit status 0.
        QTest::newRow("push, 确认: routed") << 1990 << 1 << 1 << false << false;
        QTest::newRow("push, 取消: nothing") << 1990 << 0 << 0 << false << false;
        QTest::newRow("optional, 升级: store") << version::kOptionalUpdateAlertTag << 1 << 0 << true << false;
        QTest::newRow("optional, 取消: nothing") << version::kOptionalUpdateAlertTag << 0 << 0 << false << false;
        QTest::newRow("forced, 升级: store, keeps running") << 12345 << 1 << 0 << true << false;
        QTest::newRow("forced, 退出: exit") << 12345 << 0 << 0 << false << true;
        QTest::newRow("session expiry: nothing") << launch::kSessionExpiredAlertTag << 0 << 0 << false << false;
        // 19000 matches none of the tags handled here, so pressing its button changes nothing.
        QTest::newRow("another screen's tag: nothing") << 19000 << 1 << 0 << false << false;
    }

    void alertAnswers()
    {
        QFETCH(int, tag);
        QFETCH(int, button);
        QFETCH(int, selectedTab);
        QFETCH(bool, storeOpened);
        QFETCH(bool, exited);

        LaunchFixture f;
        f.kit.window().makeKeyAndVisible();
        // The push alert is raised by delivering a push while active. Every other tag gets a
        // two-button alert whose delegate is the application delegate, so the press reaches the
        // delegate's answer handling.
        if (tag == push::kPushAlertTag) {
            launch::deliverRemoteNotification(kit::Application::shared(), *f.delegate,
                                              payloadOfType(QStringLiteral("1")), kit::ApplicationState::Active);
        } else {
            // The cancel title "取消" is button 0 and "确定" is button 1, matching the button indices
            // in the data rows.
            kit::AlertView alert(QStringLiteral("提示"), QString(), f.delegate.get(), QStringLiteral("取消"),
                                 {QStringLiteral("确定")});
            alert.setTag(tag);
            alert.show();
        }
        QVERIFY(kit::test::pressAlertButton(tag, button));

        QCOMPARE(f.root->selectedIndex(), selectedTab);
        const QList<QUrl> expectedUrls =
            storeOpened ? QList<QUrl>{QUrl(QString::fromLatin1(version::kAppStorePageUrl))} : QList<QUrl>{};
        QCOMPARE(f.services.opener.openedUrls(), expectedUrls);
        QCOMPARE(f.exits, exited ? QList<int>{0} : QList<int>{});
    }

    // A push in each application state, and the cold start through a push.
    void remoteNotificationByState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("alerted");
        // Active and Background show the push alert with the payload's aps text and stay on tab 0.
        // Inactive means the push opened the application: it routes to tab 1 with no alert.
        QTest::newRow("active: alert") << int(kit::ApplicationState::Active) << true;
        QTest::newRow("background: alert") << int(kit::ApplicationState::Background) << true;
        QTest::newRow("opened through it: routed") << int(kit::ApplicationState::Inactive) << false;
    }

    void remoteNotificationByState()
    {
        QFETCH(int, state);
        QFETCH(bool, alerted);

        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        const QVariantMap payload = payloadOfType(QStringLiteral("1"));
        launch::deliverRemoteNotification(kit::Application::shared(), *f.delegate, payload,
                                          kit::ApplicationState(state));

        // The delegate keeps the payload in every state.
        QCOMPARE(f.delegate->PushMessage(), payload);
        const auto alert = kit::test::alertWithTag(push::kPushAlertTag);
        QCOMPARE(bool(alert), alerted);
        QCOMPARE(f.root->selectedIndex(), alerted ? 0 : 1);
        if (alerted)
            QCOMPARE(alert->message, QStringLiteral("新品上线"));
    }

    void launchThroughAPush()
    {
        LaunchFixture f;
        const QVariantMap payload = payloadOfType(QStringLiteral("1"));
        f.kit.window().makeKeyAndVisible();
        // On a cold start through a push, the push client gets the payload inside the launch
        // options, the push routes to tab 1 with no alert, and the application ends up active.
        QVERIFY(launch::launchWithRemoteNotification(kit::Application::shared(), *f.delegate, payload));

        const QVariantMap options = f.services.push.launchOptions().value(0);
        QCOMPARE(options.value(QString::fromLatin1(launch::kLaunchOptionsRemoteNotificationKey)).toMap(), payload);
        QVERIFY(kit::test::alerts().isEmpty());
        QCOMPARE(f.root->selectedIndex(), 1);
        QCOMPARE(kit::Application::shared().applicationState(), kit::ApplicationState::Active);
    }

    // The older callback hands the payload to the push client and routes it
    // only on system version 10.
    void olderRemoteNotificationCallback_data()
    {
        QTest::addColumn<QString>("systemVersion");
        QTest::addColumn<bool>("routed");
        // Routed only for system version 10: 9.3 and 11.0 leave tab 0. In every row the push
        // client still receives the payload, no alert appears and the delegate keeps no
        // PushMessage.
        QTest::newRow("10.3: routed") << "10.3" << true;
        QTest::newRow("9.3: not routed") << "9.3" << false;
        QTest::newRow("11.0: not routed") << "11.0" << false;
    }

    void olderRemoteNotificationCallback()
    {
        QFETCH(QString, systemVersion);
        QFETCH(bool, routed);

        LaunchFixture f;
        f.kit.window().makeKeyAndVisible();
        // Set after the fixture; init clears it again before the next row.
        platform::setSystemVersion(systemVersion);
        const QVariantMap payload = payloadOfType(QStringLiteral("1"));
        f.delegate->application_didReceiveRemoteNotification(kit::Application::shared(), payload);

        QCOMPARE(f.services.push.receivedNotifications(), QList<QVariantMap>{payload});
        QCOMPARE(f.root->selectedIndex(), routed ? 1 : 0);
        QVERIFY(kit::test::alerts().isEmpty());
        QVERIFY(f.delegate->PushMessage().isEmpty());
    }

    void deviceTokenBindsTheLastUser_data()
    {
        QTest::addColumn<bool>("userNameStored");
        QTest::newRow("a user signed in before") << true;
        QTest::newRow("fresh install: not bound") << false;
    }

    void deviceTokenBindsTheLastUser()
    {
        QFETCH(bool, userNameStored);

        LaunchFixture f;
        // Only the stored "userName" matters here; no sign-in flag or time is written.
        if (userNameStored)
            platform::SettingsStore::standard().setObject(kUserName, QStringLiteral("userName"));
        const QByteArray token = QByteArray::fromHex("0a1b2c3d");
        f.delegate->application_didRegisterForRemoteNotificationsWithDeviceToken(token);

        // The device token binds the stored user name as the push account. On a fresh install no
        // account is bound, but the token is still registered.
        QCOMPARE(f.services.push.accounts(), userNameStored ? QStringList{kUserName} : QStringList{});
        const auto registrations = f.services.push.registrations();
        // The token is registered twice, first with callbacks and then without, with the same
        // bytes both times.
        QCOMPARE(registrations.size(), 2);
        QCOMPARE(registrations.at(0).token, token);
        QVERIFY(registrations.at(0).withCallbacks);
        QCOMPARE(registrations.at(1).token, token);
        QVERIFY(!registrations.at(1).withCallbacks);
        // The token's text is its bytes in lower-case hex, two digits each: 0a 1b 2c 3d gives
        // "0a1b2c3d".
        QCOMPARE(platform::deviceTokenText(token), QStringLiteral("0a1b2c3d"));
    }

    void localNotificationsActionsAndUrls()
    {
        LaunchFixture f;
        const QVariantMap notification{{QStringLiteral("clockID"), QStringLiteral("myid")}};
        f.delegate->application_didReceiveLocalNotification(notification);
        const auto local = f.services.push.localNotifications();
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().notification, notification);
        // The push client receives the whole notification, together with the key "clockID" and its
        // value "myid".
        QCOMPARE(local.first().key, QStringLiteral("clockID"));
        QCOMPARE(local.first().value, QStringLiteral("myid"));

        // The settings once registered change nothing.
        const auto registrationsBefore = f.services.push.registrations().size();
        // Registering notification settings adds no local notification, no registration and no
        // account.
        f.delegate->application_didRegisterUserNotificationSettings({{QStringLiteral("types"), 7}});
        QCOMPARE(f.services.push.localNotifications().size(), 1);
        QCOMPARE(f.services.push.registrations().size(), registrationsBefore);
        QVERIFY(f.services.push.accounts().isEmpty());

        int completions = 0;
        // Both the accept identifier and any other identifier call the completion handler, once
        // each, so the count is 2.
        for (const QString &identifier : {QStringLiteral("ACCEPT_IDENTIFIER"), QStringLiteral("OTHER")})
            f.delegate->application_handleActionWithIdentifier_forRemoteNotification_completionHandler(
                identifier, {}, [&completions] { ++completions; });
        QCOMPARE(completions, 2);

        // URLs are the share client's: its answer is the application's.
        const QUrl url(QStringLiteral("wx0123456789abcdef://platformId=wechat"));
        // handleOpenURL answers false while the share client handles no URLs. After
        // setHandlesUrls(true), the openURL variant answers true. Both hand the URL to the share
        // client, which receives it twice.
        QVERIFY(!f.delegate->application_handleOpenURL(url));
        f.services.share.setHandlesUrls(true);
        QVERIFY(f.delegate->application_openURL_sourceApplication_annotation(url, QStringLiteral("com.tencent.xin"),
                                                                             {}));
        QCOMPARE(f.services.share.openedUrls(), (QList<QUrl>{url, url}));
    }

    // "没有联网" on every loss (not reachable or unknown), nothing on regain.
    void reachabilityToasts()
    {
        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        // Counts the toasts showing the no-network text.
        auto toasts = [] { return kit::test::findAllByText(QStringLiteral("没有联网")).size(); };

        // Wi-Fi at start shows nothing and NotReachable shows one toast. Regaining WWAN adds none,
        // while Unknown counts as a loss and adds a second. One second later both toasts are gone.
        f.services.reachability.report(platform::ReachabilityStatus::ReachableViaWiFi);
        QCOMPARE(toasts(), 0);
        f.services.reachability.report(platform::ReachabilityStatus::NotReachable);
        QCOMPARE(toasts(), 1);
        f.services.reachability.report(platform::ReachabilityStatus::ReachableViaWWAN);
        QCOMPARE(toasts(), 1);
        f.services.reachability.report(platform::ReachabilityStatus::Unknown);
        QCOMPARE(toasts(), 2);
        kit::test::advance(1000);
        QCOMPARE(toasts(), 0);
    }

    // The run command's way in: one JSON line per push, with its state.
    void pushInboxLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("selectedTab");
        QTest::addColumn<bool>("alerted");

        // "inactive" routes to tab 1, and a missing state counts as active and shows the alert. An
        // unknown state, a payload that is not an object, or a line that is not JSON is refused
        // and changes nothing.
        QTest::newRow("inactive: routed") << QByteArray(R"({"state":"inactive","payload":{"type":"1"}})") << true << 1
                                          << false;
        QTest::newRow("no state: active, alert") << QByteArray(R"({"payload":{"type":"1"}})") << true << 0 << true;
        QTest::newRow("unknown state") << QByteArray(R"({"state":"asleep","payload":{"type":"1"}})") << false << 0
                                       << false;
        QTest::newRow("payload not an object") << QByteArray(R"({"payload":"type=1"})") << false << 0 << false;
        QTest::newRow("not JSON") << QByteArray("type=1") << false << 0 << false;
    }

    void pushInboxLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, accepted);
        QFETCH(int, selectedTab);
        QFETCH(bool, alerted);

        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        launch::PushInbox inbox(*f.delegate);
        QCOMPARE(inbox.deliverLine(line), accepted);
        QCOMPARE(f.root->selectedIndex(), selectedTab);
        QCOMPARE(bool(kit::test::alertWithTag(push::kPushAlertTag)), alerted);
    }

    void pushInboxOverItsSocket()
    {
        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        launch::PushInbox inbox(*f.delegate);
        // The process id in the name keeps two test processes running at once from sharing a name.
        const QString name = QStringLiteral("vlk-test-push-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(inbox.listen(name));

        // send returns 0 when the message is delivered, 2 when the payload is not an object
        // ("[1]"), and 1 when nothing listens under the name.
        QCOMPARE(launch::PushInbox::send(name, R"({"type":"1"})", QStringLiteral("inactive")), 0);
        QTRY_COMPARE(f.root->selectedIndex(), 1);
        QCOMPARE(launch::PushInbox::send(name, "[1]", QStringLiteral("active")), 2);
        QCOMPARE(launch::PushInbox::send(name + QStringLiteral("-none"), R"({"type":"1"})", QStringLiteral("active")), 1);
    }

    // One inbox per settings folder, in the user-only runtime folder; a
    // second instance neither takes it over nor breaks it when it ends, and
    // its request to raise reaches the first.
    void pushInboxStaysWithTheFirstInstance()
    {
        // One name per folder: a trailing slash does not change it, another user's folder gives
        // another name, and the name lies inside the runtime folder.
        const QString name = launch::PushInbox::nameFor(QStringLiteral("/home/a/.local/share/vlicai/vlk"));
        QCOMPARE(name, launch::PushInbox::nameFor(QStringLiteral("/home/a/.local/share/vlicai/vlk/")));
        QVERIFY(name != launch::PushInbox::nameFor(QStringLiteral("/home/b/.local/share/vlicai/vlk")));
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QVERIFY(!runtime.isEmpty());
        QVERIFY(name.startsWith(runtime + u'/'));
        // The runtime folder must be readable, writable and searchable by its owner alone, so the
        // inbox's name is not reachable by other users.
        QVERIFY(QFileInfo(runtime).permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));

        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        const QString own = launch::PushInbox::nameFor(QStringLiteral("/vlk-test-%1").arg(QCoreApplication::applicationPid()));
        // A name left by an instance that is gone is taken over.
        QFile stale(own);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QVERIFY(!launch::PushInbox::answers(own));
        launch::PushInbox first(*f.delegate);
        QVERIFY(first.listen(own));
        QSignalSpy raised(&first, &launch::PushInbox::raiseRequested);
        {
            // While the first inbox listens, the second can neither take the name nor start
            // listening. raiseRunning reaches the first, which emits raiseRequested once. Leaving
            // the block destroys the second inbox, and the first still delivers afterwards.
            launch::PushInbox second(*f.delegate);
            QVERIFY(!second.listen(own));
            QVERIFY(!second.isListening());
            QVERIFY(launch::PushInbox::raiseRunning(own));
            QTRY_COMPARE(raised.size(), 1);
        }
        QCOMPARE(launch::PushInbox::send(own, R"({"type":"1"})", QStringLiteral("inactive")), 0);
        QTRY_COMPARE(f.root->selectedIndex(), 1);
    }

    // The socket file: a socket left by a run that crashed is replaced, the
    // new one is the user's alone whatever the umask, it goes with its inbox,
    // and a path too long for a socket address is refused.
    void pushInboxSocketFile()
    {
        LaunchFixture f;
        launch::PushInbox inbox(*f.delegate);
        const QString name = launch::PushInbox::nameFor(QStringLiteral("/vlk-file-%1").arg(QCoreApplication::applicationPid()));
        const QByteArray file = QFile::encodeName(name);
        {
            // Binds a listening Unix socket at the path and closes its descriptor, leaving a
            // socket file that nothing answers on.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // strncpy stops one byte short of sun_path, so the zero-initialised address always
            // ends in a terminator.
            std::strncpy(address.sun_path, file.constData(), sizeof(address.sun_path) - 1);
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
            QCOMPARE(::listen(fd, 1), 0);
            ::close(fd);
        }
        QVERIFY(!launch::PushInbox::answers(name));

        // The umask is 0 while listen runs, so the 0700 checked below cannot come from the umask.
        // The old umask is restored straight after.
        const mode_t umaskBefore = ::umask(0);
        const bool listening = inbox.listen(name);
        ::umask(umaskBefore);
        QVERIFY(listening);
        struct stat info{};
        // lstat examines the path itself, so the checks see the socket file and not anything it
        // might point to.
        QCOMPARE(::lstat(file.constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QVERIFY(launch::PushInbox::answers(name));
        // Nothing is left beside it.
        QCOMPARE(QDir(QFileInfo(name).absolutePath()).entryList({QStringLiteral(".vlk_app-*")}, QDir::AllEntries | QDir::Hidden),
                 QStringList());

        // Closing the inbox removes its socket file.
        inbox.close();
        QVERIFY(!QFileInfo::exists(name));

        // 120 characters after the temporary folder is longer than sun_path can hold. listen,
        // answers and send all refuse such a path, and send returns 1.
        const QString tooLong = QDir::tempPath() + u'/' + QString(120, u'p');
        QVERIFY(!inbox.listen(tooLong));
        QVERIFY(!inbox.isListening());
        QVERIFY(!launch::PushInbox::answers(tooLong));
        QCOMPARE(launch::PushInbox::send(tooLong, R"({"type":"1"})", QStringLiteral("inactive")), 1);
    }

    // A line longer than any message ends its connection unread; the inbox
    // goes on serving others.
    void pushInboxDropsAnOverlongLine()
    {
        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        launch::PushInbox inbox(*f.delegate);
        const QString name = QStringLiteral("vlk-test-long-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(inbox.listen(name));

        QLocalSocket client;
        client.connectToServer(name);
        QVERIFY(client.waitForConnected(1000));
        // A valid message padded with kMaxLineBytes spaces before its newline, followed by a
        // second valid message. The first line is over the limit, so the connection closes and the
        // second message is never read; the tab stays 0.
        QByteArray line = R"({"state":"inactive","payload":{"type":"1"}})";
        line += QByteArray(launch::PushInbox::kMaxLineBytes, ' ') + '\n';
        client.write(line + R"({"state":"inactive","payload":{"type":"1"}})" + '\n');
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        kit::test::processEvents();
        QCOMPARE(f.root->selectedIndex(), 0);
        // The dropped connection is no longer counted.
        QCOMPARE(inbox.connectionCount(), 0);

        // A new client is still served after the dropped one.
        QCOMPARE(launch::PushInbox::send(name, R"({"type":"1"})", QStringLiteral("inactive")), 0);
        QTRY_COMPARE(f.root->selectedIndex(), 1);
    }

    // Clients that connect and say nothing neither hold up the others nor
    // pile up: beyond the limit the oldest goes, and silence ends them.
    void pushInboxSilentConnectionsDoNotPileUp()
    {
        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        launch::PushInbox inbox(*f.delegate);
        const QString name = QStringLiteral("vlk-test-silent-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(inbox.listen(name));

        std::vector<std::unique_ptr<QLocalSocket>> silent;
        // kMaxConnections + 2 silent clients. The count rises to the limit and stays there as the
        // last two connect, because each new client pushes the oldest out.
        for (int i = 0; i < launch::PushInbox::kMaxConnections + 2; ++i) {
            silent.push_back(std::make_unique<QLocalSocket>());
            silent.back()->connectToServer(name);
            QVERIFY(silent.back()->waitForConnected(1000));
            QTRY_COMPARE(inbox.connectionCount(), std::min(i + 1, launch::PushInbox::kMaxConnections));
        }
        // A message still gets through while the inbox is full of silent clients.
        QCOMPARE(launch::PushInbox::send(name, R"({"type":"1"})", QStringLiteral("inactive")), 0);
        QTRY_COMPARE(f.root->selectedIndex(), 1);
        // The two oldest silent clients were the ones dropped; the newest is still connected.
        QTRY_COMPARE(silent[0]->state(), QLocalSocket::UnconnectedState);
        QTRY_COMPARE(silent[1]->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(silent.back()->state(), QLocalSocket::ConnectedState);

        const int open = inbox.connectionCount();
        QVERIFY(open > 0 && open <= launch::PushInbox::kMaxConnections);
        // One millisecond short of kIdleTimeoutMs the silent clients stay open; at the timeout all
        // of them are closed.
        f.kit.clock().advance(launch::PushInbox::kIdleTimeoutMs - 1);
        QCOMPARE(inbox.connectionCount(), open);
        f.kit.clock().advance(1);
        QCOMPARE(inbox.connectionCount(), 0);
        QTRY_COMPARE(silent.back()->state(), QLocalSocket::UnconnectedState);
    }

    // An inbox of an earlier build (Qt's local sockets, a name in the
    // temporary folder) and ours find each other both ways.
    void pushInboxMeetsQtLocalSockets()
    {
        LaunchFixture f;
        f.launch();
        f.kit.window().makeKeyAndVisible();
        const QString name = QStringLiteral("vlk-test-qt-%1").arg(QCoreApplication::applicationPid());

        QLocalServer older;
        // UserAccessOption limits the older server to the user. Its full name must equal
        // socketPath's result, so both implementations use the same file.
        older.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(older.listen(name));
        QCOMPARE(older.fullServerName(), launch::PushInbox::socketPath(name));
        // raiseRunning also reaches a plain QLocalServer and sends it the single line
        // {"raise":true} ending in a newline.
        QVERIFY(launch::PushInbox::raiseRunning(name));
        QTRY_VERIFY(older.hasPendingConnections());
        QLocalSocket *received = older.nextPendingConnection();
        QTRY_VERIFY(received->canReadLine());
        QCOMPARE(received->readLine(), QByteArray("{\"raise\":true}\n"));
        launch::PushInbox inbox(*f.delegate);
        // While the older server listens, our inbox cannot take the name. Once it closes our inbox
        // can, and a plain QLocalSocket client then delivers to it.
        QVERIFY(!inbox.listen(name));
        older.close();

        QVERIFY(inbox.listen(name));
        QLocalSocket client;
        client.connectToServer(name);
        QVERIFY(client.waitForConnected(1000));
        client.write(R"({"state":"inactive","payload":{"type":"1"}})" "\n");
        QTRY_COMPARE(f.root->selectedIndex(), 1);
    }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("order"); // sign of compareVersions(own, server)
        QTest::addColumn<bool>("newer");

        // 2.0.0 is above 1.10.0: components compare as numbers.
        QTest::newRow("2.0.0 vs 1.10.0") << "2.0.0" << "1.10.0" << 1 << false;
        QTest::newRow("1.2.3 vs 1.3") << "1.2.3" << "1.3" << -1 << true;
        QTest::newRow("1.9 vs 1.10") << "1.9" << "1.10" << -1 << true;
        QTest::newRow("1.2 vs 1.2.1") << "1.2" << "1.2.1" << -1 << true;
        // Missing components count as 0, so 1.2 equals 1.2.0.
        QTest::newRow("1.2 vs 1.2.0: equal") << "1.2" << "1.2.0" << 0 << false;
        QTest::newRow("1.2.3.4 vs 1.2.3.5: all components") << "1.2.3.4" << "1.2.3.5" << -1 << true;
        // Text after a component's digits is ignored: 1.2.3beta against 1.2.4rc1 compares 3 with
        // 4, and 1.2.3 equals 1.2.3-hotfix.
        QTest::newRow("trailing text") << "1.2.3beta" << "1.2.4rc1" << -1 << true;
        QTest::newRow("trailing text, same number") << "1.2.3" << "1.2.3-hotfix" << 0 << false;
        // A component without leading digits counts as 0, so 1.x.1 reads as 1.0.1, above 1.0.0.
        QTest::newRow("text component counts 0") << "1.0.0" << "1.x.1" << -1 << true;
        // Empty, null and blank server versions all compare as zero: below 1.2.3 and equal to
        // 0.0.0.
        QTest::newRow("empty server version") << "1.2.3" << "" << 1 << false;
        QTest::newRow("missing server version") << "1.2.3" << QString() << 1 << false;
        QTest::newRow("blank server version") << "0.0.0" << "  " << 0 << false;
        // The first components, 1 and 2, decide. The oversized second component of own must not
        // overflow into a different answer.
        QTest::newRow("huge component saturates") << "1.99999999999999999999999" << "2" << -1 << true;
    }

    void versionComparison()
    {
        QFETCH(QString, own);
        QFETCH(QString, server);
        QFETCH(int, order);
        QFETCH(bool, newer);

        const int compared = version::compareVersions(own, server);
        // Only the sign of the result is compared with the row. Swapping the arguments must negate
        // the exact value, and isNewerVersion is true only when the server's version is above own.
        QCOMPARE((compared > 0) - (compared < 0), order);
        QCOMPARE(version::compareVersions(server, own), -compared);
        QCOMPARE(version::isNewerVersion(own, server), newer);
    }

    void versionNumber_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("number");
        // getversion joins the digits of up to three components into one number: 1.2.3 gives 123
        // and 1.10.0 gives 1100. A fourth component is dropped, and a version that does not start
        // with a digit gives 0.
        QTest::newRow("three components") << "1.2.3" << qint64(123);
        QTest::newRow("two components") << "1.2" << qint64(12);
        QTest::newRow("a two-digit component") << "1.10.0" << qint64(1100);
        QTest::newRow("2.0") << "2.0" << qint64(20);
        QTest::newRow("a fourth component ignored") << "1.2.3.4" << qint64(123);
        QTest::newRow("one component") << "7" << qint64(7);
        QTest::newRow("trailing text") << "1.2.3beta" << qint64(123);
        QTest::newRow("no digits") << "v1.2" << qint64(0);
        QTest::newRow("no version") << QString() << qint64(0);
    }

    // The version number of a dotted version, the same on the application
    // delegate and the More tab.
    void versionNumber()
    {
        QFETCH(QString, version);
        QFETCH(qint64, number);
        // The delegate and the More tab must give the same number for every row.
        QCOMPARE(AppDelegate::getversion(version), number);
        QCOMPARE(VLKMoreTableViewController::getversion(version), number);
    }

    // The version reply's record filled from a dictionary: initWithDictionary
    // sets the fields whose keys it has (a text as it is, a number as text)
    // and keeps the others (here a record holding title "旧"); a value of any
    // other kind keeps its field too. newsWithDictionary gives a new record
    // filled alike; other keys change nothing.
    void updateDetailFromDictionary_data()
    {
        QTest::addColumn<QByteArray>("dictionary");
        // The six fields joined with '|' in this order; an empty part is an empty field.
        QTest::addColumn<QString>("afterInit"); // version|old_version|force|address|title|content
        QTest::addColumn<QString>("newRecord");
        // old_version 1.1 and force 1 arrive as JSON numbers and become the texts "1.1" and "1".
        QTest::newRow("every key")
            << QByteArray(R"({"version":"1.2.3","old_version":1.1,"force":1,"address":"https://a/b",)"
                          R"("title":"新版本","content":"修复问题"})")
            << "1.2.3|1.1|1|https://a/b|新版本|修复问题" << "1.2.3|1.1|1|https://a/b|新版本|修复问题";
        // With only version and content given, init keeps the title "旧" and leaves the other
        // fields empty, while a new record has no title.
        QTest::newRow("some keys, the others kept")
            << QByteArray(R"({"version":"2.0","content":"说明"})") << "2.0||||旧|说明" << "2.0|||||说明";
        // Keys must match exactly: "Version", "content_" and a "version" nested under "data" fill
        // nothing.
        QTest::newRow("other keys ignored")
            << QByteArray(R"({"Version":"9","name":"x","status":1,"content_":"y","data":{"version":"3"}})")
            << "||||旧|" << "|||||";
        // null, a bool, an array and an object each leave their field as it was. The empty content
        // string sets content to empty text, which shows the same as before.
        QTest::newRow("null and other kinds keep the field")
            << QByteArray(R"({"title":null,"version":true,"force":[1],"address":{"a":1},"content":""})")
            << "||||旧|" << "|||||";
        QTest::newRow("empty") << QByteArray("{}") << "||||旧|" << "|||||";
    }
    void updateDetailFromDictionary()
    {
        QFETCH(QByteArray, dictionary);
        QFETCH(QString, afterInit);
        QFETCH(QString, newRecord);
        const QJsonObject dic = QJsonDocument::fromJson(dictionary).object();
        // Catches a malformed row: failed JSON parsing gives an empty object, which only the "{}"
        // row may produce.
        QVERIFY(!dic.isEmpty() || dictionary == "{}");
        const auto fields = [](const AppUpdateDetail &detail) {
            return QStringList{detail.version, detail.old_version, detail.force,
                               detail.address, detail.title,       detail.content}
                .join(QLatin1Char('|'));
        };

        // The title "旧" is set first, so the rows can show which fields init leaves alone.
        AppUpdateDetail detail;
        detail.title = QStringLiteral("旧");
        detail.initWithDictionary(dic);
        QCOMPARE(fields(detail), afterInit);
        QCOMPARE(fields(AppUpdateDetail::newsWithDictionary(dic)), newRecord);
    }

    void versionReplyForms()
    {
        // The status as the text "1" parses as 1, version 2.5 as a number becomes "2.5", and force
        // 1 counts as forced. The unknown key does not stop the parse.
        const QJsonObject reply{{QStringLiteral("status"), QStringLiteral("1")},
                                {QStringLiteral("content"),
                                 QJsonObject{{QStringLiteral("version"), 2.5}, {QStringLiteral("force"), 1},
                                             {QStringLiteral("unknown"), QStringLiteral("x")}}}};
        const auto parsed = version::parseVersionReply(reply);
        QVERIFY(parsed);
        QCOMPARE(parsed->status, 1);
        QCOMPARE(parsed->detail.version, QStringLiteral("2.5"));
        QVERIFY(version::isForced(parsed->detail));

        // JSON text is parsed; anything else is no reply.
        const auto fromText = version::parseVersionReply(
            QJsonValue(QStringLiteral(R"({"status":1,"content":{"version":"3.0"}})")));
        QVERIFY(fromText);
        QCOMPARE(fromText->detail.version, QStringLiteral("3.0"));
        QVERIFY(!version::parseVersionReply(QJsonValue(QStringLiteral("<html>"))));
        QVERIFY(!version::parseVersionReply(QJsonValue(3)));
        QVERIFY(!version::updateOffer(QJsonValue(QStringLiteral("<html>")), QStringLiteral("1.0")));
    }
};

// Creates the application object and runs every private slot as a test, with init and cleanup
// around each one and around each data row.
QTEST_MAIN(TestAppLaunch)
#include "tst_app_launch.moc"
