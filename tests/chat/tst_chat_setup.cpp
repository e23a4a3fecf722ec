// The chat's set-up at launch and the visitor's identity: the settings a
// first launch writes, registration and its 1007 path, a relaunch that only
// logs in, the calls in order, no key, the vendor identifier and its
// password, and the become-active that ends a launch.

#include "app/more/customer_service_chat.h"
#include "chat/chat_area.h"
#include "chat/core/app_delegate_parleo.h"
#include "platform/core/first_frame.h"
#include "platform/core/notification_center.h"
#include "platform/core/settings_store.h"
#include "platform/kit/application.h"
#include "platform/services/chat_setup.h"
#include "tests/chat/chat_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using platform::ImClient;

namespace {

platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

QString setting(const char *key)
{
    return settings().stringForKey(QString::fromLatin1(key));
}

} // namespace

class TestChatSetup : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;
    std::unique_ptr<AppDelegateParleo> m_parleo;

    // The launch's chat set-up, as a fresh process would run it.
    void launch(const QVariantMap &options = {})
    {
        m_parleo = std::make_unique<AppDelegateParleo>();
        m_parleo->parleoApplication_didFinishLaunchingWithOptions(options);
    }

    bool waitSignedIn() { return QTest::qWaitFor([] { return ImClient::shared().isLoggedIn(); }, 20000); }

    // A new process on the same device: the settings and the vendor file
    // stay, the client and the helper are new.
    void relaunchProcess()
    {
        m_parleo.reset();
        ImClient::resetShared(m_chat.folder(u"visitor"_s));
        EMIMHelper::resetForTests();
        m_chat.service().dropConnections();
    }

private Q_SLOTS:
    void init()
    {
        m_chat.reset();
        kit::Application::shared().reset();
        // A launch whose first frame is on the screen, unless a test says
        // otherwise.
        platform::FirstFrame::markPainted();
    }
    void cleanup()
    {
        m_parleo.reset();
        m_chat.cleanup();
    }

    void firstLaunchRegistersTheVisitorAndLogsIn()
    {
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { logged.append(text); });
        QLoggingCategory::setFilterRules(u"*.debug=true"_s);
        launch({{u"k"_s, u"v"_s}});
        // At once: the three CSEM keys.
        QCOMPARE(setting(ChatSettingsKeys::kAppKey), QString::fromLatin1(chat_test::kAppKey));
        QCOMPARE(setting(ChatSettingsKeys::kName), u"yllgiaxk6"_s);
        QCOMPARE(setting(ChatSettingsKeys::kNickname), u"客户"_s);
        QVERIFY(setting(ChatSettingsKeys::kUsername).isNull());
        QVERIFY(waitSignedIn());

        const QString username = setting(ChatSettingsKeys::kUsername);
        QVERIFY(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(username).hasMatch());
        QCOMPARE(username, platform::identifierForVendor().remove(u'-'));
        QVERIFY(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(setting(ChatSettingsKeys::kPassword)).hasMatch());
        QCOMPARE(setting(ChatSettingsKeys::kPassword), platform::vendorVisitorPassword());
        QVERIFY(m_chat.service().hasAccount(QString::fromLatin1(chat_test::kAppKey), username));
        QCOMPARE(m_chat.service().ops(), (QStringList{u"register"_s, u"login"_s}));
        // Neither the key nor the password reaches the log.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
        for (const QString &line : std::as_const(logged)) {
            QVERIFY2(!line.contains(setting(ChatSettingsKeys::kPassword)), qPrintable(line));
            QVERIFY2(!line.contains(QString::fromLatin1(chat_test::kAppKey)), qPrintable(line));
        }

        // The client's set-up and the push registration, in order.
        ImClient &client = ImClient::shared();
        QCOMPARE(client.appKey(), QString::fromLatin1(chat_test::kAppKey));
        QVERIFY(!client.isAutoFetchBuddyList());
        QCOMPARE(client.delegates().size(), 1);
        QCOMPARE(client.lifecycleCalls(), QStringList{u"didFinishLaunchingWithOptions"_s});
        QCOMPARE(kit::Application::shared().applicationIconBadgeNumber(), 0);
        const auto &pushSettings = m_chat.fx.push().notificationSettings();
        QCOMPARE(pushSettings.size(), 1);
        QCOMPARE(pushSettings.first().types, 7);
        QVERIFY(pushSettings.first().categories.isEmpty());
        QCOMPARE(m_chat.fx.push().calls().size(), 2);
    }

    // The messaging connection waits for the first painted frame: the set-up
    // itself is done at once, the registration and the login after it.
    void theSignInWaitsForTheFirstFrame()
    {
        platform::FirstFrame::resetForTests();
        launch();
        QCOMPARE(setting(ChatSettingsKeys::kAppKey), QString::fromLatin1(chat_test::kAppKey));
        QCOMPARE(ImClient::shared().delegates().size(), 1);
        QTest::qWait(200);
        QVERIFY(m_chat.service().ops().isEmpty());
        QVERIFY(!ImClient::shared().isLoggedIn());
        platform::FirstFrame::markPainted();
        QVERIFY(waitSignedIn());
        QCOMPARE(m_chat.service().ops(), (QStringList{u"register"_s, u"login"_s}));
    }

    void everyApplicationEventIsForwarded()
    {
        launch();
        // Twice: observed once all the same.
        m_parleo->setupNotifiers();
        const char *names[] = {kit::kDidEnterBackgroundNotification,  kit::kWillEnterForegroundNotification,
                               kit::kDidFinishLaunchingNotification,  kit::kWillResignActiveNotification,
                               kit::kDidReceiveMemoryWarningNotification, kit::kWillTerminateNotification,
                               kit::kProtectedDataWillBecomeUnavailable, kit::kProtectedDataDidBecomeAvailable,
                               kit::kDidBecomeActiveNotification};
        for (const char *name : names)
            platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
        QCOMPARE(ImClient::shared().lifecycleCalls(),
                 (QStringList{u"didFinishLaunchingWithOptions"_s, u"didEnterBackground"_s, u"willEnterForeground"_s,
                              u"didFinishLaunching"_s, u"willResignActive"_s, u"didReceiveMemoryWarning"_s,
                              u"willTerminate"_s, u"protectedDataWillBecomeUnavailable"_s,
                              u"protectedDataDidBecomeAvailable"_s, u"didBecomeActive"_s}));

        // The observers by themselves: one client handler each.
        const QStringList before = ImClient::shared().lifecycleCalls();
        const platform::Notification event{u"any"_s, {}, {}};
        m_parleo->appDidEnterBackgroundNotif(event);
        m_parleo->appWillEnterForeground(event);
        m_parleo->appDidFinishLaunching(event);
        m_parleo->appDidBecomeActiveNotif(event);
        m_parleo->appWillResignActiveNotif(event);
        m_parleo->appDidReceiveMemoryWarning(event);
        m_parleo->appWillTerminateNotif(event);
        m_parleo->appProtectedDataWillBecomeUnavailableNotif(event);
        m_parleo->appProtectedDataDidBecomeAvailableNotif(event);
        QCOMPARE(ImClient::shared().lifecycleCalls().mid(before.size()),
                 (QStringList{u"didEnterBackground"_s, u"willEnterForeground"_s, u"didFinishLaunching"_s,
                              u"didBecomeActive"_s, u"willResignActive"_s, u"didReceiveMemoryWarning"_s,
                              u"willTerminate"_s, u"protectedDataWillBecomeUnavailable"_s,
                              u"protectedDataDidBecomeAvailable"_s}));
    }

    void theBecomeActiveEndingTheLaunchStartsNoSecondLogin()
    {
        for (int run = 0; run < 2; ++run) {
            m_chat.service().reset();
            launch();
            platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(kit::kDidBecomeActiveNotification));
            QVERIFY(waitSignedIn());
            QTest::qWait(50);
            const QStringList expected = run == 0 ? QStringList{u"register"_s, u"login"_s} : QStringList{u"login"_s};
            QCOMPARE(m_chat.service().ops(), expected);
            relaunchProcess();
        }
    }

    void aRelaunchOnlyLogsInAndAnOpenChatStartsNothing()
    {
        launch();
        QVERIFY(waitSignedIn());
        relaunchProcess();
        m_chat.service().reset();
        launch();
        QVERIFY(waitSignedIn());
        QCOMPARE(m_chat.service().ops(), QStringList{u"login"_s});

        // The More tab while signed in: no call.
        chat::installServices();
        CustomerServiceChat::instance().loginParleoSDK();
        QCOMPARE(CustomerServiceChat::instance().cname(), u"yllgiaxk6"_s);
        QTest::qWait(50);
        QCOMPARE(m_chat.service().ops(), QStringList{u"login"_s});
        QCOMPARE(ImClient::shared().requestsInFlight(), 0);
        chat::uninstallServices();
        // Two starts and their sign-ins left the chat's store unopened (its
        // plugin and SQLite are loaded when the chat first needs them).
        QVERIFY(!QFileInfo::exists(m_chat.folder(u"visitor"_s) + u"/im.sqlite"_s));
    }

    void aReinstallThatKeepsTheIdentifierGets1007AndLogsIn()
    {
        launch();
        QVERIFY(waitSignedIn());
        const QString username = setting(ChatSettingsKeys::kUsername);
        relaunchProcess();
        // Reinstalled: the settings are gone, the identifier file stays.
        platform::SettingsStore::setStandard(platform::SettingsStore::inMemory());
        m_chat.service().reset();
        launch();
        QVERIFY(waitSignedIn());
        QCOMPARE(m_chat.service().ops(), (QStringList{u"register"_s, u"login"_s}));
        QCOMPARE(m_chat.service().refusals(), QStringList{u"register:1007"_s});
        QCOMPARE(setting(ChatSettingsKeys::kUsername), username);
    }

    // A registration refused for another reason than an existing account
    // stores nothing and keeps nothing: the next loginParleoSDK (the More
    // tab's, each time the chat opens) registers again, and signs the
    // visitor in. One registration is out at a time: calls while it is out
    // send nothing, and one that is never answered ends at the client's
    // time limit like a refusal.
    void anotherRegistrationErrorStoresNothing()
    {
        m_chat.service().planRegistrations({devserver::ImSendOutcome::fail(1005), devserver::ImSendOutcome::silence()});
        launch();
        QTRY_COMPARE(m_chat.service().refusals(), QStringList{u"register:1005"_s});
        QTest::qWait(50);
        QVERIFY(!settings().contains(QString::fromLatin1(ChatSettingsKeys::kUsername)));
        QVERIFY(!settings().contains(QString::fromLatin1(ChatSettingsKeys::kPassword)));
        QVERIFY(!ImClient::shared().isLoggedIn());
        EMIMHelper *helper = EMIMHelper::defaultHelper();
        QVERIFY(helper->username().isEmpty());
        QVERIFY(helper->password().isEmpty());

        // The chat opened again: a new registration, which the service
        // leaves unanswered; the calls while it is out send nothing.
        const int ackTimeoutMs = ImClient::shared().ackTimeoutMs();
        ImClient::shared().setAckTimeoutMs(1000);
        helper->loginParleoSDK();
        QTRY_COMPARE(m_chat.service().ops(), (QStringList{u"register"_s, u"register"_s}));
        helper->loginParleoSDK();
        helper->loginParleoSDK();
        QTest::qWait(200);
        QCOMPARE(m_chat.service().ops(), (QStringList{u"register"_s, u"register"_s}));
        QTRY_VERIFY(helper->username().isEmpty());
        QVERIFY(!settings().contains(QString::fromLatin1(ChatSettingsKeys::kUsername)));

        // And again: answered, stored, signed in (with the usual time limit,
        // which a busy machine does not reach).
        ImClient::shared().setAckTimeoutMs(ackTimeoutMs);
        helper->loginParleoSDK();
        QVERIFY(waitSignedIn());
        QCOMPARE(m_chat.service().ops(), (QStringList{u"register"_s, u"register"_s, u"register"_s, u"login"_s}));
        QCOMPARE(m_chat.service().refusals(), QStringList{u"register:1005"_s});
        QCOMPARE(setting(ChatSettingsKeys::kUsername), helper->username());
        QCOMPARE(helper->username().size(), 32);
        QVERIFY(!setting(ChatSettingsKeys::kPassword).isEmpty());

        // Signed in: the More tab's call starts nothing.
        helper->loginParleoSDK();
        QTest::qWait(50);
        QCOMPARE(m_chat.service().ops().size(), 4);
    }

    void withoutAKeyNothingIsRegistered()
    {
        platform::ServiceKeys::setCurrent({});
        launch();
        EMIMHelper::defaultHelper()->loginParleoSDK();
        QTest::qWait(100);
        QVERIFY(!settings().contains(QString::fromLatin1(ChatSettingsKeys::kAppKey)));
        QCOMPARE(setting(ChatSettingsKeys::kName), u"yllgiaxk6"_s);
        QVERIFY(m_chat.service().ops().isEmpty());
        QVERIFY(ImClient::shared().appKey().isEmpty());
        QCOMPARE(ImClient::shared().requestsInFlight(), 0);
    }

    void storedSettingsWinAndEmptyOnesAreReplaced()
    {
        settings().setObject(u"org#other"_s, u"CSEM_appkey"_s);
        settings().setObject(u""_s, u"CSEM_name"_s);
        settings().setObject(u"老王"_s, u"CSEM_nickname"_s);
        EMIMHelper *helper = EMIMHelper::defaultHelper();
        QCOMPARE(helper->appkey(), u"org#other"_s);
        QCOMPARE(helper->cname(), u"yllgiaxk6"_s);
        QCOMPARE(setting(ChatSettingsKeys::kName), u"yllgiaxk6"_s);
        QCOMPARE(helper->nickname(), u"老王"_s);

        helper->setCname(u""_s);
        helper->setNickname(u"小李"_s);
        QCOMPARE(helper->cname(), u"yllgiaxk6"_s);
        QCOMPARE(setting(ChatSettingsKeys::kNickname), u"小李"_s);

        // refreshHelperData: an empty nickname stays empty until the next
        // launch, and the visitor is forgotten.
        settings().setObject(u"U"_s, u"username"_s);
        settings().setObject(u"P"_s, u"password"_s);
        settings().setObject(u""_s, u"CSEM_nickname"_s);
        helper->refreshHelperData();
        QCOMPARE(helper->nickname(), u""_s);
        QVERIFY(helper->username().isEmpty());
        QVERIFY(!settings().contains(u"username"_s));
        EMIMHelper::resetForTests();
        QCOMPARE(EMIMHelper::defaultHelper()->nickname(), u"客户"_s);
    }

    void theVendorIdentifierIsKeptPrivateAndPerDevice()
    {
        const QString path = platform::vendorIdFilePath();
        QVERIFY(path.startsWith(m_chat.folder({})));
        QVERIFY(!QFile::exists(path));
        const QString identifier = platform::identifierForVendor();
        QVERIFY(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                    .match(identifier).hasMatch());
        QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(QFileInfo(path).absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(platform::identifierForVendor(), identifier);
        const QString password = platform::vendorVisitorPassword();

        // Another device: another identifier and another password.
        platform::setVendorIdFilePath(m_chat.folder(u"other/vendor_id"_s));
        QVERIFY(platform::identifierForVendor() != identifier);
        QVERIFY(platform::vendorVisitorPassword() != password);

        // A damaged file is replaced by a new identity.
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("{\"identifier\": \"'; DROP\", \"password\": 1}");
        damaged.close();
        platform::setVendorIdFilePath(path);
        QVERIFY(platform::identifierForVendor() != identifier);
        QVERIFY(!platform::identifierForVendor().isEmpty());

        // Without a file that can be kept, the visitor is random.
        platform::setVendorIdFilePath(u"/proc/vlk-no-such/vendor_id"_s);
        QVERIFY(platform::identifierForVendor().isEmpty());
        launch();
        QVERIFY(waitSignedIn());
        QCOMPARE(setting(ChatSettingsKeys::kUsername).size(), 32);
    }
};

QTEST_MAIN(TestChatSetup)
#include "tst_chat_setup.moc"
