// The one test that runs the real web engine, loaded from its plugin: a page
// whose script navigates to an action address is stopped by the decider, so
// the address is never requested and the page's script goes on to its next
// navigation.

#include "platform/ui/web_engine_view.h"

#include <QApplication>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSignalSpy>
#include <QTest>

using namespace platform;

class TstWebEngine : public QObject
{
    Q_OBJECT

private slots:
    void scriptNavigationToAnActionAddressIsRefused();
};

void TstWebEngine::scriptNavigationToAnActionAddressIsRefused()
{
    QHttpServer server;
    int actionHits = 0;
    int afterHits = 0;
    server.route(QStringLiteral("/start"), [] {
        // The second navigation can only happen if the page survived the first.
        return QHttpServerResponse("text/html",
                                   "<html><body>start<script>"
                                   "setTimeout(function(){ location.href = '/app?type=3';"
                                   " setTimeout(function(){ location.href = '/after'; }, 100); }, 50);"
                                   "</script></body></html>");
    });
    server.route(QStringLiteral("/app"), [&actionHits] {
        ++actionHits;
        return QHttpServerResponse("text/html", "<html><body>action</body></html>");
    });
    server.route(QStringLiteral("/after"), [&afterHits] {
        ++afterHits;
        return QHttpServerResponse("text/html", "<html><body>after</body></html>");
    });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    installWebEngineViews();
    WebView *web = WebView::create();
    auto *engine = qobject_cast<WebEngineView *>(web);
    QVERIFY(engine);
    QVERIFY2(engine->hasEngine(), "the plugin loads from $VLK_WEBENGINE_PLUGIN");
    web->resize(320, 480);
    QList<QUrl> asked;
    web->setNavigationDecider([&asked](const QUrl &url, WebView::NavigationType) {
        asked.append(url);
        return !url.toString().contains(QStringLiteral("?type="));
    });

    web->loadRequest(QUrl(base + QStringLiteral("/start")));
    QTRY_VERIFY_WITH_TIMEOUT(actionHits + afterHits > 0, 30000);
    QCOMPARE(actionHits, 0);
    QCOMPARE(afterHits, 1);
    QCOMPARE(asked.first(), QUrl(base + QStringLiteral("/start")));
    QVERIFY(asked.contains(QUrl(base + QStringLiteral("/app?type=3"))));
    QTRY_COMPARE_WITH_TIMEOUT(web->url(), QUrl(base + QStringLiteral("/after")), 30000);
    delete web;
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstWebEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_engine.moc"
