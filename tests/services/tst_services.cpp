// The stand-ins of the hosted services that do work of their own: the keys
// file, the keyboard manager's end of editing, the push client's
// registration, the vendor identity's file.

#include "platform/services/keyboard_manager.h"
#include "platform/services/push_client.h"
#include "platform/services/reachability.h"
#include "platform/core/first_frame.h"
#include "platform/net/network_plugin.h"
#include "platform/services/device_info.h"
#include "platform/services/service_keys.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QNetworkInformation>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The network plugin hands on QNetworkInformation's values as they are.
namespace {
// Each pair is compared by converting both enumerators to int, so the check is on numeric values
// alone. Being constexpr, it runs inside static_assert, and a single differing pair stops the
// build.
template <class Ours, class Qts>
constexpr bool sameValues(std::initializer_list<std::pair<Ours, Qts>> pairs)
{
    // The loop returns false at the first mismatch; an empty list would pass.
    for (const auto &[ours, qts] : pairs) {
        if (int(ours) != int(qts))
            return false;
    }
    return true;
}
using QtReachability = QNetworkInformation::Reachability;
using QtMedium = QNetworkInformation::TransportMedium;
using platform::NetworkReachability;
using platform::TransportMedium;
// A reachability value that differs from Qt's fails compilation here, so the plugin can hand the
// values on unchanged.
static_assert(sameValues<NetworkReachability, QtReachability>({
    {NetworkReachability::Unknown, QtReachability::Unknown},
    {NetworkReachability::Disconnected, QtReachability::Disconnected},
    {NetworkReachability::Local, QtReachability::Local},
    {NetworkReachability::Site, QtReachability::Site},
    {NetworkReachability::Online, QtReachability::Online},
}));
// Only the five listed transport media are compared; Qt media not named here are not checked.
static_assert(sameValues<TransportMedium, QtMedium>({
    {TransportMedium::Unknown, QtMedium::Unknown},
    {TransportMedium::Ethernet, QtMedium::Ethernet},
    {TransportMedium::Cellular, QtMedium::Cellular},
    {TransportMedium::WiFi, QtMedium::WiFi},
    {TransportMedium::Bluetooth, QtMedium::Bluetooth},
}));
} // namespace

// QTEST_MAIN runs each private slot in turn, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serviceKeysFromFile_data()
    {
        // An empty array means no file is written, so load is given a path that does not exist.
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<quint32>("accessId");
        QTest::addColumn<QString>("accessKey");
        QTest::addColumn<QString>("weChatSecret");
        QTest::addColumn<QString>("shareUrl");

        const QString defaultUrl = QString::fromLatin1(platform::kDefaultShareUrl);
        // The QQ id is written as a JSON number but later read back as the text "1105123456", so
        // load turns numeric ids into strings. Only the columns and the tagged checks below are
        // compared.
        QTest::newRow("every key") << QByteArray("{\"push_access_id\": 2200123456, \"push_access_key\": \"I8ABC12XYZ34\", "
                                              "\"analytics_app_key\": \"a\", \"share_app_key\": \"s\", "
                                              "\"wechat_app_id\": \"wx1\", \"wechat_app_secret\": \"sec\", "
                                              "\"qq_app_id\": 1105123456, \"qq_app_key\": \"k\", "
                                              "\"share_url\": \"https://example.test/\"}")
                                   << 2200123456u << "I8ABC12XYZ34" << "sec" << "https://example.test/";
        // An id given as JSON text still parses to 2200123456. Keys left out come back empty, and
        // shareUrl falls back to kDefaultShareUrl.
        QTest::newRow("id as text") << QByteArray(R"({"push_access_id": "2200123456"})") << 2200123456u << ""
                                    << "" << defaultUrl;
        // 99999999999 is above the quint32 maximum of 4294967295, so the id reads as 0 rather than
        // a wrapped value.
        QTest::newRow("id out of range") << QByteArray(R"({"push_access_id": 99999999999})") << 0u << "" << ""
                                         << defaultUrl;
        // A missing file, non-JSON text and a top-level array all give the same result: id 0,
        // empty strings and the default URL.
        QTest::newRow("no file: empty keys") << QByteArray() << 0u << "" << "" << defaultUrl;
        QTest::newRow("not JSON: empty keys") << QByteArray("push_access_key=I8ABC") << 0u << "" << "" << defaultUrl;
        QTest::newRow("a list: empty keys") << QByteArray(R"(["I8ABC"])") << 0u << "" << "" << defaultUrl;
    }

    void serviceKeysFromFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(quint32, accessId);
        QFETCH(QString, accessKey);
        QFETCH(QString, weChatSecret);
        QFETCH(QString, shareUrl);

        // The temporary directory is removed when it goes out of scope, so every row starts
        // without a leftover file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("service_keys.json"));
        // Nothing is written when the row's file is empty, which leaves the path absent.
        if (!file.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        const platform::ServiceKeys keys = platform::ServiceKeys::load(path);
        QCOMPARE(keys.pushAccessId, accessId);
        QCOMPARE(keys.pushAccessKey, accessKey);
        QCOMPARE(keys.weChatAppSecret, weChatSecret);
        QCOMPARE(keys.shareUrl, shareUrl);
        // Only the "every key" row gives values for the QQ id and analytics key, so those fields
        // are checked for that tag alone.
        if (QTest::currentDataTag() == QByteArray("every key")) {
            QCOMPARE(keys.qqAppId, QStringLiteral("1105123456"));
            QCOMPARE(keys.analyticsAppKey, QStringLiteral("a"));
        }
    }

    void serviceKeysFileFromEnvironment()
    {
        // With the variable set, its value is returned as the path unchanged. Once it is unset,
        // the default path ends in /service_keys.json.
        qputenv(platform::kServiceKeysEnv, "/somewhere/keys.json");
        QCOMPARE(platform::ServiceKeys::defaultFilePath(), QStringLiteral("/somewhere/keys.json"));
        qunsetenv(platform::kServiceKeysEnv);
        QVERIFY(platform::ServiceKeys::defaultFilePath().endsWith(QStringLiteral("/service_keys.json")));
        // Nothing is built in.
        QCOMPARE(platform::ServiceKeys::current().pushAccessKey, QString());
        QCOMPARE(platform::ServiceKeys::current().weChatAppSecret, QString());
    }

    // A press outside the focused text input ends editing, only when enabled
    // with resign-on-touch-outside; never a press on a panel that keeps the
    // input's keys.
    void keyboardManagerEndsEditingOnPressOutside_data()
    {
        // Whether the manager is switched on.
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("resign");
        // The focus the edit is expected to have after a press on the plain widget.
        QTest::addColumn<bool>("keepsFocus");
        // Only this row both enables the manager and resigns on outside presses, so it is the only
        // row where focus leaves the edit.
        QTest::newRow("enabled, resign") << true << true << false;
        QTest::newRow("enabled, no resign") << true << false << true;
        QTest::newRow("disabled") << false << true << true;
    }

    void keyboardManagerEndsEditingOnPressOutside()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, resign);
        QFETCH(bool, keepsFocus);

        platform::DesktopKeyboardManager manager;
        manager.setEnable(enabled);
        manager.setShouldResignOnTouchOutside(resign);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit(&window);
        auto *other = new QWidget(&window);
        other->setMinimumSize(100, 100);
        // A panel of keys that belongs to the input.
        auto *panel = new QWidget(&window);
        panel->setMinimumSize(100, 100);
        auto *key = new QWidget(panel);
        key->setGeometry(10, 10, 40, 40);
        // Marks the panel as keeping the input's keys. Presses on it, or on its child key, must
        // not end editing in any row.
        platform::setKeepsInputKeys(panel);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(panel);
        window.show();
        window.activateWindow();
        // Focus is only given inside an active window, so the check waits for activation.
        // QTRY_VERIFY then polls, because setFocus may take effect through later events.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());

        // A press inside the input keeps it editing.
        QTest::mousePress(edit, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
        QTest::mousePress(other, Qt::LeftButton);
        // Row one expects false here, so the edit loses focus.
        QCOMPARE(edit->hasFocus(), keepsFocus);
        // A press on the panel, or inside it, leaves the input its keys.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The press on the child key checks that descendants of the marked panel count as the
        // panel.
        QTest::mousePress(key, Qt::LeftButton);
        QTest::mousePress(panel, Qt::LeftButton);
        QVERIFY(edit->hasFocus());
    }

    void pushRegistrationAnswersItsCallbacks()
    {
        platform::RecordingPushClient push;
        int successes = 0;
        int errors = 0;
        // fromHex gives three bytes, 0x00 0xFF 0x10. registerDevice returns them as the lowercase
        // hex "00ff10", keeping the leading zero byte.
        const QByteArray token = QByteArray::fromHex("00ff10");
        QCOMPARE(push.registerDevice(token, [&] { ++successes; }, [&] { ++errors; }), QStringLiteral("00ff10"));
        // From here on registration fails, so the error callback runs instead of the success one.
        push.setRegistrationSucceeds(false);
        push.registerDevice(token, [&] { ++successes; }, [&] { ++errors; });
        // A registration without callbacks is still recorded. That makes three records, with one
        // success and one error counted.
        push.registerDevice(token);
        QCOMPARE(successes, 1);
        QCOMPARE(errors, 1);
        QCOMPARE(push.registrations().size(), 3);
        push.setAccount(QStringLiteral("13800000000"));
        QCOMPARE(push.accounts(), QStringList{QStringLiteral("13800000000")});
    }

    // One loss announced as a change of reachability and of transport medium
    // is reported once; regaining is reported once too, and the next loss
    // again.
    void reachabilityReportsEachStatusChangeOnce()
    {
        using R = platform::NetworkReachability;
        using M = platform::TransportMedium;
        using platform::ReachabilityStatus;
        platform::ReachabilityReporter reporter;
        QList<ReachabilityStatus> reported;
        // The block receives each status the reporter decides to report.
        reporter.setBlock([&reported](ReachabilityStatus status) { reported.append(status); });
        const std::pair<R, M> readings[] = {
            {R::Online, M::WiFi},           // the starting status
            {R::Disconnected, M::WiFi},     // reachability changed
            {R::Disconnected, M::Unknown},  // then the medium, same loss
            {R::Online, M::Ethernet},       // back
            {R::Online, M::WiFi},           // medium only: nothing new
            {R::Online, M::Cellular},       // now a mobile network
            {R::Local, M::Cellular},        // lost again
            {R::Unknown, M::Unknown},       // unknown counts as its own change
        };
        // Each reading is first mapped to a single status, and observe reports only when that
        // status differs from the last one reported.
        for (const auto &[reachability, medium] : readings)
            reporter.observe(platform::reachabilityStatus(reachability, medium));
        // Tracing the eight readings: Online/WiFi gives WiFi, and Disconnected/WiFi gives
        // NotReachable. Disconnected/Unknown is NotReachable again and is not reported.
        // Online/Ethernet also maps to ReachableViaWiFi. Online/WiFi repeats it and is not
        // reported. Cellular gives WWAN, Local gives NotReachable and Unknown gives Unknown, so
        // six of the eight are reported.
        QCOMPARE(reported, (QList<ReachabilityStatus>{
                               ReachabilityStatus::ReachableViaWiFi, ReachabilityStatus::NotReachable,
                               ReachabilityStatus::ReachableViaWiFi, ReachabilityStatus::ReachableViaWWAN,
                               ReachabilityStatus::NotReachable, ReachabilityStatus::Unknown}));
    }

    // The Qt monitor leaves the network plugin and its backend alone until
    // the first frame.
    void qtMonitorWaitsForTheFirstFrame()
    {
        // Clears the first-frame state so an earlier paint cannot make this test start already
        // painted. The call at the end does the same for later tests.
        platform::FirstFrame::resetForTests();
        platform::QtReachabilityMonitor monitor;
        // Before the first frame, starting the monitor neither starts monitoring nor loads the
        // network plugin.
        monitor.startMonitoring();
        QVERIFY(!monitor.isMonitoring());
        QVERIFY(!platform::networkPluginLoaded());
        QList<int> order;
        // Before the paint, the callback is queued rather than run.
        platform::FirstFrame::whenPainted(nullptr, [&order] { order.append(1); });
        {
            // The callback tied to this object is dropped when the object is destroyed before the
            // paint, so 2 never appears.
            QObject gone;
            platform::FirstFrame::whenPainted(&gone, [&order] { order.append(2); });
        }
        platform::FirstFrame::markPainted();
        // A second markPainted does not run the queued callbacks again.
        platform::FirstFrame::markPainted();
        // Once painted, whenPainted runs its callback at once, so 3 follows 1.
        platform::FirstFrame::whenPainted(nullptr, [&order] { order.append(3); });
        QCOMPARE(order, (QList<int>{1, 3}));
        // The paint let the monitor's deferred start go ahead, which loaded the plugin.
        QVERIFY(platform::networkPluginLoaded());
        // Whether a backend exists depends on the machine; asking again is harmless.
        monitor.startMonitoring();
        platform::FirstFrame::resetForTests();
    }

    // The vendor file is read once: a change to it during the run is not
    // seen (the identity and its password stay a pair) until the file is
    // named again.
    void theVendorFileIsReadOnce()
    {
        QTemporaryDir home;
        // Nothing exists at this path yet, yet both values below still come back non-empty.
        const QString path = home.filePath(QStringLiteral("config/vendor_id"));
        platform::setVendorIdFilePath(path);
        const QString identifier = platform::identifierForVendor();
        const QString password = platform::vendorVisitorPassword();
        QVERIFY(!identifier.isEmpty());
        QVERIFY(!password.isEmpty());

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is overwritten after the values were first read. The next two reads still
        // return the earlier pair.
        file.write(R"({"identifier": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "password": "0123456789abcdef0123456789abcdef"})");
        file.close();
        QCOMPARE(platform::identifierForVendor(), identifier);
        QCOMPARE(platform::vendorVisitorPassword(), password);

        // Naming the path again, even the same one, makes the next reads take the file's contents.
        platform::setVendorIdFilePath(path);
        QCOMPARE(platform::identifierForVendor(), QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
        QCOMPARE(platform::vendorVisitorPassword(), QStringLiteral("0123456789abcdef0123456789abcdef"));
        // Clears the path set here before the test ends.
        platform::setVendorIdFilePath({});
    }
};

// Defines main, which creates the application object and runs the slots. The .moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
