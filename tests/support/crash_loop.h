#pragma once
// Crash safety of a store on disk: the test program starts itself again as a
// child that writes in a loop, kills it with SIGKILL at a random moment once
// it is under way, and checks what survived; so many times over.
//
//     int writeForEver(const QString &folder);   // the child; never returns
//
//     void survivesKills()
//     {
//         test_support::killAtRandomMoments(kWriterFlag, folder.path(), 50, [&](const QByteArray &output) {
//             QVERIFY(...);                    // what survived this kill
//         });
//     }
//
//     int main(int argc, char **argv)
//     {
//         return test_support::crashTestMain<TestX>(argc, argv, kWriterFlag, writeForEver);
//     }
//
// The child says it is under way with a first line on its standard output;
// whatever else it writes there reaches the check.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QtTest>

#include <csignal>
#include <functional>

namespace test_support {

namespace detail {

// One child, started and killed; its output in `output`.
inline void startAndKill(const char *childFlag, const QString &argument, QByteArray &output)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag), argument});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(30000));
    QTest::qWait(int(QRandomGenerator::global()->bounded(5, 120)));
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    output = child.readAllStandardOutput();
}

} // namespace detail

// Starts this program `kills` times as `program childFlag argument`, kills
// each child 5 to 120 ms after its first line of output and hands all it
// wrote to `check`. Stops at the first failure, of a kill or of a check; the
// caller returns once QTest::currentTestFailed().
inline void killAtRandomMoments(const char *childFlag, const QString &argument, int kills,
                                const std::function<void(const QByteArray &output)> &check)
{
    for (int kill = 0; kill < kills; ++kill) {
        QByteArray output;
        detail::startAndKill(childFlag, argument, output);
        if (QTest::currentTestFailed())
            return;
        check(output);
        if (QTest::currentTestFailed())
            return;
    }
}

// The main function of a crash test: the child's loop when started as
// `program childFlag argument`, the test's functions otherwise.
template <typename Test>
int crashTestMain(int argc, char **argv, const char *childFlag, int (*child)(const QString &argument))
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], childFlag) == 0)
        return child(QString::fromLocal8Bit(argv[2]));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace test_support
