// Web views when the web-engine plugin cannot be loaded: each view shows the
// plain notice, every load is still put to the decider and then fails, the
// reason is logged once, and nothing else in the process is affected.

#include "platform/ui/web_engine_view.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {
// Collects the warnings raised while the views are created; the test expects exactly one, and it
// must name the plugin path.
QStringList g_warnings;
// Installed only around the creation of the views. It keeps warning-level messages and drops every
// other type, so debug or info lines never change the count.
void captureWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}
} // namespace

class TstWebEngineMissing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFileThatIsNoPluginGivesTheNoticeAndFailingLoads()
    {
        QTemporaryDir dir;
        // The file exists and holds only text, so loading it as a plugin is attempted and fails.
        const QString bogus = dir.filePath(QStringLiteral("vlk_webengine.so"));
        QFile file(bogus);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a plugin");
        file.close();
        qputenv(kWebEnginePluginVariable, bogus.toLocal8Bit());
        // Shows that webEnginePluginPath reads its path from this variable.
        QCOMPARE(webEnginePluginPath(), bogus);

        // The previous handler comes back as soon as both views exist. Only warnings from
        // installing and creating the views are counted, and two views with one warning checks
        // that the reason is logged once.
        const QtMessageHandler previous = qInstallMessageHandler(captureWarnings);
        installWebEngineViews();
        std::unique_ptr<WebView> first(WebView::create());
        std::unique_ptr<WebView> second(WebView::create());
        qInstallMessageHandler(previous);
        // Resets the factory, so nothing created later in the process goes through the one
        // installed above.
        WebView::setFactory(nullptr);

        auto *engine = qobject_cast<WebEngineView *>(first.get());
        QVERIFY(engine);
        QVERIFY(!engine->hasEngine());
        const auto *notice = engine->findChild<QLabel *>(QStringLiteral("m_notice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), QString::fromUtf8(kWebEngineUnavailableText));
        QCOMPARE(g_warnings.size(), 1);
        QVERIFY2(g_warnings.first().contains(bogus), qPrintable(g_warnings.first()));

        QList<QUrl> asked;
        engine->setNavigationDecider([&asked](const QUrl &url, WebView::NavigationType) {
            asked.append(url);
            return !url.toString().contains(QStringLiteral("?type="));
        });
        // The spy is attached before the load, so a failure reported through a queued event is
        // still caught.
        QSignalSpy failed(engine, &WebView::didFailLoad);
        const QUrl page(QStringLiteral("http://127.0.0.1:9/page"));
        engine->loadRequest(page);
        // Returns as soon as the first didFailLoad arrives, or false after five seconds.
        QVERIFY(failed.wait(5000));
        // Even after the failure, url() still reports the requested page.
        QCOMPARE(engine->url(), page);
        QCOMPARE(asked, QList<QUrl>{page});

        // A refused address is neither shown nor reported.
        engine->loadRequest(QUrl(QStringLiteral("http://127.0.0.1:9/app?type=3")));
        // Delivers the posted events, so any failure the refused load might report has arrived
        // before the count is checked.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(engine->url(), page);
        // Called once on the view without an engine, with no result read; the test only requires
        // that the call returns.
        engine->runJavaScript(QStringLiteral("1"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstWebEngineMissing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_engine_missing.moc"
