// The chat's message store survives a crash: a child process (this program
// with --queue-messages) queues messages through a messaging client, one
// after another, each saying on its output once it is queued, and is killed
// with SIGKILL at random moments, 50 times. After each kill the store file
// passes SQLite's integrity check and a client on the same folder reads
// every message the child said it queued, each whole (its text of its own
// length, its time and its conversation); the one being queued at the kill
// is there whole or not at all, and nothing else is.
#include "platform/services/im/im_client.h"
#include "tests/support/crash_loop.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

constexpr int kKills = 50;
const char kWriterFlag[] = "--queue-messages";
const QString kChatter = QStringLiteral("yllgiaxk6");

QString idOf(qint64 n)
{
    return QStringLiteral("m%1").arg(n);
}

// Texts of changing length, so that a torn write would show.
QString textOf(qint64 n)
{
    return QString(int(n % 97) * 20 + 1, QLatin1Char('x')) + QString::number(n);
}

// The child: continues after the messages on file, for ever. Nobody is
// signed in, so each message stays queued in the store.
int queueForEver(const QString &folder)
{
    platform::ImClient client(folder);
    const QList<platform::ImMessagePtr> last =
        client.conversationForChatter(kChatter).loadNumbersOfMessages_before(1, std::numeric_limits<qint64>::max());
    qint64 n = last.isEmpty() ? 0 : last.first()->timestamp;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        ++n;
        auto message = std::make_shared<platform::ImMessage>();
        message->messageId = idOf(n);
        message->to = kChatter;
        message->timestamp = n;
        message->bodies = {platform::ImMessageBody{}};
        message->bodies[0].text = textOf(n);
        client.asyncSendMessage(message);
        std::printf("queued %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}

// The last message the child said it had queued.
qint64 lastQueued(const QByteArray &output)
{
    qint64 last = 0;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("queued "))
            last = line.mid(7).toLongLong();
    }
    return last;
}

QString integrityOf(const QString &path)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("PRAGMA integrity_check"), db);
            result = query.next() ? query.value(0).toString() : query.lastError().text();
            db.close();
        } else {
            result = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

} // namespace

class TestChatStoreCrash final : public QObject
{
    Q_OBJECT

private slots:
    void survivesKills()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        qint64 queued = 0;
        int killedWhileQueueing = 0;
        test_support::killAtRandomMoments(kWriterFlag, folder.path(), kKills, [&](const QByteArray &output) {
            queued = qMax(queued, lastQueued(output));
            QCOMPARE(integrityOf(folder.filePath(QStringLiteral("im.sqlite"))), QStringLiteral("ok"));
            platform::ImClient client(folder.path());
            const QList<platform::ImMessagePtr> all = client.conversationForChatter(kChatter).loadNumbersOfMessages_before(
                int(queued) + 10, std::numeric_limits<qint64>::max());
            // Every message said to be queued, and perhaps the one after it.
            QVERIFY2(all.size() == queued || all.size() == queued + 1,
                     qPrintable(QStringLiteral("%1 messages kept, %2 queued").arg(all.size()).arg(queued)));
            for (qsizetype i = 0; i < all.size(); ++i) {
                const platform::ImMessagePtr &message = all.at(i);
                const qint64 n = i + 1;
                QCOMPARE(message->messageId, idOf(n));
                QCOMPARE(message->timestamp, n);
                QCOMPARE(message->conversationChatter, kChatter);
                QVERIFY(message->firstBody());
                QCOMPARE(message->firstBody()->text, textOf(n));
            }
            if (all.size() == queued + 1)
                ++killedWhileQueueing;
            queued = all.size();
        });
        if (QTest::currentTestFailed())
            return;
        // The child got far enough to be killed in the middle of its work.
        QVERIFY(queued > kKills);
        qInfo("%lld messages queued; one more than said kept %d times", queued, killedWhileQueueing);
    }
};

int main(int argc, char **argv)
{
    return test_support::crashTestMain<TestChatStoreCrash>(argc, argv, kWriterFlag, queueForEver);
}

#include "tst_chat_store_crash.moc"
