// The settings file survives a crash: a child process (this program with
// --write-settings) writes the settings in a loop and is killed with SIGKILL
// at random moments, 50 times. After each kill the file reads back (nothing
// kept aside as unreadable) and every key holds its old or its new value:
// the child writes round after round, each round giving every key the round's
// number, so a key may be one round ahead of "round" but never behind it or
// anything else, and no round is lost once written.
#include "platform/core/settings_store.h"
#include "tests/support/crash_loop.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kKeys = 12;
constexpr int kKills = 50;
const char kWriterFlag[] = "--write-settings";

QString keyName(int i)
{
    return QStringLiteral("key-%1").arg(i);
}

// The child: continues from the round on file, for ever.
int writeForEver(const QString &path)
{
    std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::openFile(path);
    qint64 round = store->integerForKey(QStringLiteral("round"));
    for (bool first = true;; first = false) {
        ++round;
        for (int i = 0; i < kKeys; ++i) {
            // Texts of changing length, so that a torn write would show.
            store->setObject(QString(int(round % 50) + 1, QLatin1Char('x')) + QString::number(round), keyName(i));
        }
        store->setInteger(round, QStringLiteral("round"));
        if (!store->synchronize())
            return 3;
        // Told after the first round of each run, so that every run moves the
        // file on however slow the machine is; the kill comes later, at random.
        if (first) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

qint64 roundOf(const QVariant &value)
{
    const QString text = value.toString();
    return text.mid(text.lastIndexOf(QLatin1Char('x')) + 1).toLongLong();
}

} // namespace

class TestSettingsCrash final : public QObject
{
    Q_OBJECT

private slots:
    void survivesKills()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("settings.cbor"));
        qint64 lastRound = 0;
        int killedWhileWriting = 0;
        test_support::killAtRandomMoments(kWriterFlag, path, kKills, [&](const QByteArray &) {
            // Nothing was kept aside as unreadable.
            QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files), QStringList());
            std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::openFile(path);
            const qint64 round = store->integerForKey(QStringLiteral("round"));
            QVERIFY2(round >= lastRound, qPrintable(QStringLiteral("round %1 after %2").arg(round).arg(lastRound)));
            if (round == 0)
                return; // killed before the first write
            for (int i = 0; i < kKeys; ++i) {
                const qint64 keyRound = roundOf(store->objectForKey(keyName(i)));
                QVERIFY2(keyRound == round || keyRound == round + 1,
                         qPrintable(QStringLiteral("%1 holds round %2, round %3").arg(keyName(i)).arg(keyRound).arg(round)));
                if (keyRound == round + 1)
                    ++killedWhileWriting;
            }
            lastRound = round;
        });
        if (QTest::currentTestFailed())
            return;
        // Every run wrote at least its first round before it was killed.
        QVERIFY(lastRound >= kKills);
        qInfo("last round %lld; keys a round ahead %d times", lastRound, killedWhileWriting);
    }
};

int main(int argc, char **argv)
{
    return test_support::crashTestMain<TestSettingsCrash>(argc, argv, kWriterFlag, writeForEver);
}

#include "tst_settings_crash.moc"
