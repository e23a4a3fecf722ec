// The chat's socket, the reachability monitor and pictures when the network
// plugin cannot be loaded: nothing goes out, the socket fails through its
// usual error path (after the current event, never inside open()), the
// monitor reports nothing, a picture view keeps its placeholder, the reason
// is logged once, and nothing crashes.

#include "platform/core/first_frame.h"
#include "platform/net/network_plugin.h"
#include "platform/net/web_socket_client.h"
#include "platform/services/reachability.h"
#include "platform/ui/image_loader.h"
#include "platform/ui/image_view.h"

#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::WebSocketClient;

namespace {
// Every warning raised after initTestCase installs captureWarnings lands here, so
// theReasonIsLoggedOnce can count what the plugin loader said across all earlier test functions.
QStringList g_warnings;
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only warnings are kept; the handler replaces Qt's default output, so messages of other types
    // are dropped rather than printed.
    if (type == QtWarningMsg)
        g_warnings.append(message);
}
} // namespace

class TestSocketsWithoutNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The file carries the plugin's name but holds plain text, so any attempt to load it must
        // fail and every test below runs with no working network plugin.
        const QString bogus = m_dir.filePath(u"vlk_network.so"_s);
        QFile file(bogus);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a plugin");
        file.close();
        qputenv(platform::kNetworkPluginVariable, bogus.toLocal8Bit());
        // Confirms the variable is honoured before any socket, monitor or loader asks for the
        // plugin.
        QCOMPARE(platform::networkPluginPath(), bogus);
        // Installed after setup, so only warnings raised by the test functions themselves are
        // captured.
        qInstallMessageHandler(captureWarnings);
    }

    void theSocketFailsAfterTheCurrentEvent()
    {
        WebSocketClient client;
        QStringList events;
        connect(&client, &WebSocketClient::connected, this, [&events] { events.append(u"connected"_s); });
        connect(&client, &WebSocketClient::disconnected, this, [&events] { events.append(u"disconnected"_s); });
        connect(&client, &WebSocketClient::errorOccurred, this, [&events](WebSocketClient::SocketError error) {
            events.append(u"error:"_s
                          + QLatin1StringView(QMetaEnum::fromType<WebSocketClient::SocketError>().valueToKey(int(error))));
        });
        // The failure order every open must produce: the error first, then disconnected, and never
        // connected.
        const QStringList failed{u"error:UnsupportedSocketOperationError"_s, u"disconnected"_s};
        // Both the plain and the TLS scheme must fail the same way.
        for (const QString &address : {u"ws://127.0.0.1:9/im"_s, u"wss://127.0.0.1:9/im"_s}) {
            events.clear();
            client.open(QUrl(address));
            // Nothing may be signalled from inside open(); the failure has to come later, from the
            // event loop.
            QVERIFY(events.isEmpty());
            // A socket that is not open refuses to send and answers -1.
            QCOMPARE(client.sendTextMessage(u"lost"_s), -1);
            // QTRY_COMPARE runs the event loop until the queued failure has been delivered or the
            // wait times out.
            QTRY_COMPARE(events, failed);
        }
        // Opened again from its own error handler, as the chat does.
        events.clear();
        // The counter limits the reopening to the first error; without it every error would reopen
        // the socket and the loop would never settle.
        int reopened = 0;
        connect(&client, &WebSocketClient::errorOccurred, this, [&] {
            if (reopened++ == 0)
                client.open(QUrl(u"ws://127.0.0.1:9/im"_s));
        });
        client.open(QUrl(u"ws://127.0.0.1:9/im"_s));
        // Reopening from the first error handler replaces that attempt, so its disconnected is not
        // expected: two errors, then a single disconnected from the second attempt.
        QTRY_COMPARE(events, (QStringList{u"error:UnsupportedSocketOperationError"_s,
                                          u"error:UnsupportedSocketOperationError"_s, u"disconnected"_s}));
        // The pause lets any late signal arrive, so the count proves that nothing follows the
        // three expected events.
        QTest::qWait(20);
        QCOMPARE(events.size(), 3);
    }

    void theMonitorReportsNothing()
    {
        // FirstFrame is reset before and after, so this test starts from an unpainted frame and
        // leaves no painted state behind for others.
        platform::FirstFrame::resetForTests();
        platform::QtReachabilityMonitor monitor;
        int reports = 0;
        monitor.setReachabilityStatusChangeBlock([&reports](platform::ReachabilityStatus) { ++reports; });
        monitor.startMonitoring();
        platform::FirstFrame::markPainted();
        // Without the plugin, monitoring does not stay on after start and first paint.
        QVERIFY(!monitor.isMonitoring());
        // Waiting gives a queued report the chance to arrive; the count must stay zero.
        QTest::qWait(20);
        QCOMPARE(reports, 0);
        platform::FirstFrame::resetForTests();
    }

    void picturesKeepTheirPlaceholder()
    {
        auto &loader = platform::ImageLoader::shared();
        // The disk cache lives inside the temporary directory, so it is removed together with
        // m_dir.
        loader.setDiskCacheDirectory(m_dir.filePath(u"images"_s));
        QImage placeholder(4, 4, QImage::Format_RGB32);
        placeholder.fill(Qt::gray);
        const QString url = u"http://127.0.0.1:9/red.png"_s;
        platform::ImageView view;
        QStringList answers;
        // The callback gets the image and the URL it was loaded for; a null image is recorded as
        // "none".
        loader.setImageWithURL(&view, url, placeholder, platform::ImageLoader::NoOption,
                               [&answers](const QImage &image, const QString &loaded) {
                                   answers.append(loaded + (image.isNull() ? u" none"_s : u" image"_s));
                               });
        // Neither answer nor failure comes synchronously; the load counts as in flight until the
        // failure is delivered.
        QVERIFY(answers.isEmpty());
        QCOMPARE(loader.loadsInFlight(), 1);
        QTRY_COMPARE(answers, QStringList{url + u" none"_s});
        // The failed load leaves the placeholder in the view rather than a null image.
        QCOMPARE(view.image(), placeholder);
        QCOMPARE(loader.loadsInFlight(), 0);
        // A failed load writes nothing to disk, and clearing the cache brings its size to zero.
        QVERIFY(!loader.isCachedOnDisk(url));
        loader.clearDisk();
        QCOMPARE(loader.diskCacheSize(), 0);
    }

    // Said once, however many times the plugin was asked for.
    void theReasonIsLoggedOnce()
    {
        QVERIFY(platform::networkPluginLoaded());
        // Qt Test runs the slots in declaration order, so the socket, monitor and image tests have
        // already asked for the plugin, and the call above asks once more; filtering on the phrase
        // counts only the loader's own warnings.
        const QStringList said = g_warnings.filter(u"network plugin"_s);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.constFirst().startsWith(u"Nothing can be sent or received over the network"_s),
                 qPrintable(said.constFirst()));
    }

private:
    // Holds the unloadable plugin file and the image cache for the whole run.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestSocketsWithoutNetwork)
#include "tst_sockets_without_network.moc"
