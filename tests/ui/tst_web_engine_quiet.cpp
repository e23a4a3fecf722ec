// The first web page opens quietly: run as a program of its own (so that the
// engine's start and its subprocess write to a stderr of their own), the
// page loads and nothing of the web engine's start-up reaches stderr, unless
// $VLK_DEBUG=1 asks for it.

#include "platform/core/log.h"
#include "platform/ui/web_engine_view.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace platform;

namespace {

constexpr char kChildArgument[] = "--open-one-page";
constexpr char kLoaded[] = "page loaded";

// The child: the application's start (logging rules, web views), then one
// page; prints kLoaded once it has loaded.
int openOnePage(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    applyDebugSetting();
    installWebEngineViews();
    WebView *web = WebView::create();
    web->resize(320, 480);
    web->show();
    int status = 2;
    QObject::connect(web, &WebView::didFinishLoad, &app, [&status] {
        std::printf("%s\n", kLoaded);
        std::fflush(stdout);
        status = 0;
        QCoreApplication::quit();
    });
    QObject::connect(web, &WebView::didFailLoad, &app, [] { QCoreApplication::quit(); });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::quit(); });
    web->loadHTMLString_baseURL(QStringLiteral("<html><body>quiet</body></html>"), QUrl(QStringLiteral("about:blank")));
    app.exec();
    delete web;
    return status;
}

} // namespace

class TstWebEngineQuiet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpLinesOnlyWithDebug_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::newRow("quiet") << false;
        QTest::newRow("VLK_DEBUG=1") << true;
    }
    void startUpLinesOnlyWithDebug()
    {
        QFETCH(bool, debug);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        if (debug)
            environment.insert(QStringLiteral("VLK_DEBUG"), QStringLiteral("1"));
        else
            environment.remove(QStringLiteral("VLK_DEBUG"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument)});
        QVERIFY(child.waitForFinished(90000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(out.contains(QLatin1String(kLoaded)), qPrintable(err));
        QCOMPARE(child.exitCode(), 0);

        // The engine's report of its start, and the lines around it.
        const QStringList startUp{QStringLiteral("Init Parameters"), QStringLiteral("browser-subprocess-path"),
                                  QStringLiteral("Sandboxing disabled"), QStringLiteral("WebEngineContext used"),
                                  QStringLiteral("No suitable graphics backend"), QStringLiteral(":ERROR:"),
                                  QStringLiteral(":WARNING:"), QStringLiteral(":INFO:")};
        QStringList written;
        for (const QString &line : startUp) {
            if (err.contains(line))
                written << line;
        }
        if (debug)
            QVERIFY2(written.contains(QStringLiteral("Init Parameters")), qPrintable(err));
        else
            QVERIFY2(written.isEmpty(), qPrintable(err));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kChildArgument) == 0)
        return openOnePage(argc, argv);
    QCoreApplication app(argc, argv);
    TstWebEngineQuiet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_engine_quiet.moc"
