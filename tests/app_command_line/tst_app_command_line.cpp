// The application's command line: what each set of arguments asks for, and
// what the program answers before it opens any window.

#include "app/launch/command_line.h"
#include "app/launch/first_frame_watch.h"
#include "app/version/app_version.h"
#include "platform/net/base_url.h"

#include <QProcess>
#include <QTest>

using launch::LaunchOptions;

// Registers the enum with Qt's meta-type system so that QTest::addColumn and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(LaunchOptions::Action)

class TestAppCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every data row, so a base URL that one row puts into the environment never
    // reaches the next row's parse.
    void cleanup() { qunsetenv(platform::kApiBaseEnv); }

    void argumentsAskForOneAction_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("error"); // a part of it; empty: accepted
        QTest::addColumn<LaunchOptions::Action>("action");
        QTest::addColumn<QString>("apiBase");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("screenshots");

        using A = LaunchOptions::Action;
        // The rows expect a base given without a trailing slash, as in "every run option", to come
        // back with one.
        const QString local = QStringLiteral("http://127.0.0.1:5/Vlk/");
        QTest::newRow("nothing") << QStringList{} << QString() << QString() << A::Run << QString() << QString()
                                 << QString();
        QTest::newRow("every run option")
            << QStringList{"--api-base", "http://127.0.0.1:5/Vlk", "--screen=320x568", "--screenshots", "shots"}
            << QString() << QString() << A::Run << local << "320x568" << "shots";
        QTest::newRow("base from the environment") << QStringList{} << local << QString() << A::Run << local
                                                   << QString() << QString();
        // Qt's own -platform and -reverse options pass without an error, and --screen takes a
        // value after a space as well as after "=".
        QTest::newRow("Qt's own options") << QStringList{"-platform", "offscreen", "-reverse", "--screen", "414x736"}
                                          << QString() << QString() << A::Run << QString() << "414x736" << QString();
        // The environment holds a usable base, yet the row expects an error, so a mistyped option
        // fails the parse instead of being ignored.
        QTest::newRow("mistyped option") << QStringList{"--api-bse", local} << local << "Unknown option 'api-bse'"
                                         << A::Run << QString() << QString() << QString();
        QTest::newRow("missing value") << QStringList{"--screenshots"} << QString() << "Missing value"
                                       << A::Run << QString() << QString() << QString();
        // "--screenshots=" gives an explicit empty value, and it gets a different message from a
        // value that is not there.
        QTest::newRow("empty folder") << QStringList{"--screenshots="} << QString() << "needs a folder" << A::Run
                                      << QString() << QString() << QString();
        QTest::newRow("stray argument") << QStringList{"shots"} << QString() << "Unexpected argument 'shots'"
                                        << A::Run << QString() << QString() << QString();
        // A remote host over plain http is refused, while the other rows accept the loopback
        // address over http.
        QTest::newRow("refused base") << QStringList{"--api-base", "http://example.com/Vlk/"} << QString()
                                      << "plain http" << A::Run << QString() << QString() << QString();
        // The environment variable goes through the same check; the row expects the error to name
        // "/Vlk/", a path this base does not have.
        QTest::newRow("refused base from the environment")
            << QStringList{} << "https://example.com/" << "/Vlk/" << A::Run << QString() << QString() << QString();
        QTest::newRow("push state alone") << QStringList{"--push-state", "inactive"} << QString()
                                          << "--push-state goes with --send-push" << A::Run << QString() << QString()
                                          << QString();
        QTest::newRow("push") << QStringList{"--send-push", "{}"} << QString() << QString() << A::SendPush
                              << QString() << QString() << QString();
        QTest::newRow("help") << QStringList{"-h"} << QString() << QString() << A::Help << QString() << QString()
                              << QString();
        QTest::newRow("version") << QStringList{"--version"} << QString() << QString() << A::Version << QString()
                                 << QString() << QString();
    }

    void argumentsAskForOneAction()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, error);
        QFETCH(LaunchOptions::Action, action);
        QFETCH(QString, apiBase);
        QFETCH(QString, screen);
        QFETCH(QString, screenshots);
        // Only rows with a base set the variable; cleanup() removes it after each row.
        if (!environment.isEmpty())
            qputenv(platform::kApiBaseEnv, environment.toUtf8());

        // parseCommandLine expects the program name first, as in argv, so it is put before the
        // row's arguments.
        const launch::ParsedCommandLine parsed = launch::parseCommandLine(QStringList{"vlk_app"} + arguments);
        if (!error.isEmpty()) {
            // Error rows only check that the message holds the fragment and then stop; the options
            // of a failed parse are not compared.
            QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
            return;
        }
        QCOMPARE(parsed.error, QString());
        QCOMPARE(parsed.options.action, action);
        // value_or turns an absent optional into an empty string, so "not given" matches an empty
        // expected column.
        QCOMPARE(parsed.options.apiBase.value_or(QString()), apiBase);
        QCOMPARE(parsed.options.screen, screen);
        QCOMPARE(parsed.options.screenshots.value_or(QString()), screenshots);
    }

    void pushTakesItsPayloadAndState()
    {
        const launch::ParsedCommandLine given =
            launch::parseCommandLine({"vlk_app", "--send-push", "{\"type\":\"4\"}", "--push-state", "background"});
        QCOMPARE(given.options.pushPayload, QStringLiteral("{\"type\":\"4\"}"));
        QCOMPARE(given.options.pushState, QStringLiteral("background"));
        // Without --push-state the state is "active".
        QCOMPARE(launch::parseCommandLine({"vlk_app", "--send-push", "{}"}).options.pushState,
                 QStringLiteral("active"));
    }

    void firstFrameExitFromOptionOrEnvironment()
    {
        QVERIFY(!launch::parseCommandLine({"vlk_app"}).options.exitAfterFirstFrame);
        QVERIFY(launch::parseCommandLine({"vlk_app", "--exit-after-first-frame"}).options.exitAfterFirstFrame);
        qputenv(launch::kExitAfterFirstFrameVariable, "1");
        const bool fromEnvironment = launch::parseCommandLine({"vlk_app"}).options.exitAfterFirstFrame;
        // The variable is unset before the check, because a failing QVERIFY returns at once and
        // would leave it set for the tests after this one.
        qunsetenv(launch::kExitAfterFirstFrameVariable);
        QVERIFY(fromEnvironment);
    }

    // The program answers without a display: were it to open one here, with
    // no X server, Qt would abort it.
    void programAnswersBeforeAnyWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // An empty output fragment means stdout must be wholly empty, which is checked at the end
        // of the test.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--api-base <url>" << QString();
        // The version answer is the program name, a space, the built-in version and a newline.
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("vlk_app %1\n").arg(version::builtInVersion()) << QString();
        // Usage errors end with status 2, and this row matches the whole message, including the
        // hint to run --help.
        QTest::newRow("mistyped option") << QStringList{"--api-bse", "http://127.0.0.1:5/Vlk/"} << 2 << QString()
                                         << "vlk_app: Unknown option 'api-bse'.\nTry \"vlk_app --help\".\n";
        QTest::newRow("missing value") << QStringList{"--api-base"} << 2 << QString()
                                       << "Missing value after '--api-base'";
    }

    void programAnswersBeforeAnyWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QProcess program;
        // The test starts from the real environment so the program still finds what it needs to
        // run; only the platform and the display variables change.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(environment);
        // VLK_APP_PATH is a macro expanding to a string literal, the path of the program being
        // tested.
        program.start(QStringLiteral(VLK_APP_PATH), arguments);
        // Allows 60 seconds for the program to start and answer; false means it did not finish in
        // time or did not start.
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // NormalExit rules out a crash, such as the abort a window would cause without a display,
        // before the exit code is compared.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == status, qPrintable(err));
        QVERIFY2(out.contains(output), qPrintable(out));
        QVERIFY2(err.contains(errors), qPrintable(err));
        // QString::contains with an empty fragment always matches, so rows with no expected output
        // also need stdout to be exactly empty.
        if (output.isEmpty())
            QCOMPARE(out, QString());
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, so the test runner itself needs no display.
QTEST_GUILESS_MAIN(TestAppCommandLine)
#include "tst_app_command_line.moc"
