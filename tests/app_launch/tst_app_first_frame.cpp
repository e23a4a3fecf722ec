// The first frame: work queued for it waits until the key window has been
// painted, and the application started with VLK_EXIT_AFTER_FIRST_FRAME=1 ends
// by itself once its first screen is painted; like every start it first
// hands over to an instance already running on the same data.

#include "app/launch/first_frame_watch.h"
#include "app/launch/push_inbox.h"
#include "platform/core/first_frame.h"
#include "tests/support/server_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

class TestAppFirstFrame : public QObject
{
    Q_OBJECT

    test_support::ServerFixture m_fx;

private Q_SLOTS:
    void init()
    {
        m_fx.reset();
        platform::FirstFrame::resetForTests();
    }
    void cleanup()
    {
        platform::FirstFrame::resetForTests();
        m_fx.verifyServed();
    }

    // The window's children cover it; their paint counts.
    void workWaitsForTheWindowsFirstPaint()
    {
        QWidget window;
        window.resize(200, 100);
        auto *layout = new QVBoxLayout(&window);
        auto *label = new QLabel(QStringLiteral("首页"), &window);
        label->setAutoFillBackground(true);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(label);
        QWidget elsewhere;
        elsewhere.resize(50, 50);

        launch::watchFirstFrame(&window);
        int ran = 0;
        platform::FirstFrame::whenPainted(nullptr, [&ran] { ++ran; });
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);
        QVERIFY(!platform::FirstFrame::isPainted());

        window.show();
        QTRY_COMPARE(ran, 1);
        QVERIFY(platform::FirstFrame::isPainted());
    }

    void exitAfterFirstFrameFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("requested");
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("yes") << QStringLiteral("yes") << false;
    }

    void exitAfterFirstFrameFromTheEnvironment()
    {
        QFETCH(QString, value);
        QFETCH(bool, requested);
        if (value.isNull())
            qunsetenv(launch::kExitAfterFirstFrameVariable);
        else
            qputenv(launch::kExitAfterFirstFrameVariable, value.toUtf8());
        QCOMPARE(launch::exitAfterFirstFrameRequested(), requested);
        qunsetenv(launch::kExitAfterFirstFrameVariable);
    }

    // The whole application: a returning user's home tab, then the exit.
    void theApplicationEndsAfterItsFirstFrame()
    {
        QTemporaryDir home;
        const QProcessEnvironment env = firstFrameRun(home);

        // The first launch shows the guide, the second is a returning user's.
        for (int launch = 0; launch < 2; ++launch) {
            QProcess app;
            app.setProcessEnvironment(env);
            app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            app.start(QStringLiteral(VLK_APP_PATH), {});
            QVERIFY(app.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 120000);
            QCOMPARE(app.exitStatus(), QProcess::NormalExit);
            QCOMPARE(app.exitCode(), 0);
        }
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("data/vlicai/vlk/settings.cbor"))));
        // Such a run measures the start alone: the termination's store is
        // not made (nor its SQLite loaded).
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("data/vlicai/vlk/moravdel.sqlite"))));
    }

    // The single-instance check is part of the measured start: with an
    // instance listening on the same data, the run raises it and ends.
    void aFirstFrameRunDefersToARunningInstance()
    {
        QTemporaryDir home;
        const QProcessEnvironment env = firstFrameRun(home);
        QLocalServer running;
        running.setSocketOptions(QLocalServer::UserAccessOption);
        QVERIFY(running.listen(launch::PushInbox::nameFor(home.filePath(QStringLiteral("data/vlicai/vlk")))));

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(VLK_APP_PATH), {});
        QVERIFY(app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 120000);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(app.readAllStandardOutput().contains("already running"));
        QVERIFY(running.hasPendingConnections());
        QLocalSocket *raise = running.nextPendingConnection();
        QTRY_VERIFY(raise->canReadLine());
        QCOMPARE(raise->readLine(), QByteArray("{\"raise\":true}\n"));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("data/vlicai/vlk/settings.cbor"))));
    }

private:
    // The environment of an application run in `home` against the test's
    // server that ends after its first frame.
    QProcessEnvironment firstFrameRun(const QTemporaryDir &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("VLK_API_BASE"), m_fx.server().baseUrl());
        env.insert(QString::fromLatin1(launch::kExitAfterFirstFrameVariable), QStringLiteral("1"));
        return env;
    }
};

QTEST_MAIN(TestAppFirstFrame)
#include "tst_app_first_frame.moc"
