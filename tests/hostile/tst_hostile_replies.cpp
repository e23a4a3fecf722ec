// The hostile-reply table: every operation of the two request catalogues, the
// GET/POST helper and the request managers, fed each kind of hostile reply
// made from its own good reply. A transport failure changes nothing (stores,
// session user, settings), posts nothing and calls no success callback, while
// a failure callback runs once; valid JSON of the wrong shape may change the
// stores, with every store's columns kept parallel, and calls back at most
// once. The kinds run one at a time with every operation in flight at once.
#include "server/api_base_url.h"
#include "tests/hostile/hostile_replies.h"
#include "tests/hostile/hostile_rows.h"
#include "tests/hostile/hostile_state.h"
#include "tests/support/request_tables.h"
#include "tests/support/server_fixture.h"

#include "platform/services/toast_presenter.h"

#include <QtTest>
#include <memory>

using namespace test_support::requests;
using hostile::Row;
using hostile::rows;


class TestHostileReplies final : public QObject
{
    Q_OBJECT

    test_support::ServerFixture m_fx;
    platform::RecordingToastPresenter m_toasts;
    // The seed server's good reply of each path, asked for once.
    QMap<QString, QByteArray> m_good;
    // Each row's success and failure callbacks; a member, so that a reply
    // that comes after its case has ended still counts somewhere valid.
    std::vector<std::pair<int, int>> m_counts;

    // Replies above the size cap are tried on every eighth row: every row
    // reads its reply the same way, and a few hundred megabytes through the
    // sanitizers would take minutes.
    static bool sent(hostile::Kind kind, qsizetype row)
    {
        return kind != hostile::Kind::TooLarge || row % 8 == 0;
    }

    // Kinds in which no body comes whole: an error status, none in time, none.
    static bool failsEveryFetch(hostile::Kind kind)
    {
        return kind == hostile::Kind::Http500Json || kind == hostile::Kind::Http500Html || kind == hostile::Kind::Slow
            || kind == hostile::Kind::Dropped;
    }

    // Every row's path answers with `kind`; the session as after a sign-in.
    void armAll(hostile::Kind kind)
    {
        m_fx.reset();
        m_fx.signIn();
        for (auto it = m_good.cbegin(); it != m_good.cend(); ++it)
            m_fx.server().override(it.key(), hostile::replyOf(kind, it.value()));
        hostile::setTimeoutFor(kind);
        m_fx.clearPosted();
        m_toasts.clear();
    }

    // Every row's path answers with `kind`, and every row that `kind` is
    // tried on is sent at once, its callbacks counted in m_counts.
    QList<Row> sendAllUnder(hostile::Kind kind)
    {
        armAll(kind);
        const QList<Row> all = rows();
        m_counts.assign(size_t(all.size()), {0, 0});
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (sent(kind, i))
                all[i].send(&m_counts[size_t(i)].first, &m_counts[size_t(i)].second);
        }
        return all;
    }

private slots:
    void initTestCase()
    {
        platform::ToastPresenter::setInstance(&m_toasts);
        m_good = hostile::goodReplies(m_fx);
        QVERIFY(!m_good.isEmpty());
        // Every path has a good reply to turn hostile.
        for (auto it = m_good.cbegin(); it != m_good.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
    }

    void cleanupTestCase()
    {
        hostile::setTimeoutFor(hostile::Kind::Dropped);
        platform::ToastPresenter::setInstance(nullptr);
    }

    void cleanup() { m_fx.verifyServed(); }

    void transportFailures_data()
    {
        QTest::addColumn<int>("kind");
        for (const hostile::KindInfo &info : hostile::kinds()) {
            if (info.transport)
                QTest::newRow(info.name) << int(info.kind);
        }
    }

    // Nothing changes, nothing is posted, no success callback runs and a
    // failure callback runs once.
    void transportFailures()
    {
        QFETCH(int, kind);
        const QList<Row> all = sendAllUnder(hostile::Kind(kind));
        const std::vector<std::pair<int, int>> &counts = m_counts;
        // As the callers left them: no reply has been handled yet.
        const QJsonArray stores = hostile::storesSnapshot();
        const QJsonObject user = hostile::userSnapshot();
        const QJsonObject settings = hostile::settingsSnapshot();
        QVERIFY(m_fx.waitIdle());
        // A late reply of the slow kind arrives after its time-out: nothing
        // may come of it either.
        if (hostile::Kind(kind) == hostile::Kind::Slow)
            QTest::qWait(hostile::kSlowMs - hostile::kTimeoutMs + 200);

        for (qsizetype i = 0; i < all.size(); ++i) {
            const Row &row = all[i];
            // A file is any bytes that come whole: it is kept, once.
            if (row.anyBody && sent(hostile::Kind(kind), i) && !failsEveryFetch(hostile::Kind(kind))) {
                QVERIFY2(counts[size_t(i)] == std::make_pair(1, 0), qPrintable(row.name));
                continue;
            }
            QVERIFY2(counts[size_t(i)].first == 0, qPrintable(row.name + QStringLiteral(": success callback ran")));
            QVERIFY2(counts[size_t(i)].second == (row.hasFailureCallback && sent(hostile::Kind(kind), i) ? 1 : 0),
                     qPrintable(row.name + QStringLiteral(": failure callback ran %1 times").arg(counts[size_t(i)].second)));
        }
        QCOMPARE(m_fx.postedNames(), QStringList());
        QCOMPARE(hostile::storesSnapshot(), stores);
        QCOMPARE(hostile::userSnapshot(), user);
        QCOMPARE(hostile::settingsSnapshot(), settings);
        QVERIFY(m_fx.push().accounts().isEmpty());
    }

    void wrongShapes_data()
    {
        QTest::addColumn<int>("kind");
        for (const hostile::KindInfo &info : hostile::kinds()) {
            if (!info.transport)
                QTest::newRow(info.name) << int(info.kind);
        }
    }

    // The handlers may take what they find; each caller hears at most once,
    // and every store keeps its columns parallel.
    void wrongShapes()
    {
        QFETCH(int, kind);
        const QList<Row> all = sendAllUnder(hostile::Kind(kind));
        const std::vector<std::pair<int, int>> &counts = m_counts;
        QVERIFY(m_fx.waitIdle());
        for (qsizetype i = 0; i < all.size(); ++i) {
            const Row &row = all[i];
            const int heard = counts[size_t(i)].first + counts[size_t(i)].second;
            QVERIFY2(heard <= 1, qPrintable(row.name + QStringLiteral(" heard %1 times").arg(heard)));
            // Valid JSON is no transport failure; numbers beyond a double's
            // range may be refused by the client's JSON reader, as a whole.
            if (hostile::Kind(kind) != hostile::Kind::OutOfRange)
                QVERIFY2(counts[size_t(i)].second == 0, qPrintable(row.name));
        }
        const QStringList uneven = hostile::unevenStores();
        QVERIFY2(uneven.isEmpty(), qPrintable(uneven.join(u'|')));
    }

    // The chat's attachments have a cap of their own, below the client's:
    // a file above it fails once and leaves no file behind.
    void chatAttachmentAboveItsCap()
    {
        armAll(hostile::Kind::SwappedTypes);
        const ChatFetch fetch = chatFetches().first();
        m_fx.server().override(QString::fromLatin1(fetch.path),
                               devserver::Reply::raw(200, "application/octet-stream",
                                                     QByteArray(platform::ImClient::kMaxAttachmentBytes + 1, 'a')));
        const QDir files(chatTableClient().dataFolder() + QStringLiteral("/files"));
        const QStringList before = files.entryList(QDir::Files);
        int kept = 0;
        int failed = 0;
        sendChatFetch(fetch, [&kept, &failed](bool ok) { ++(ok ? kept : failed); });
        QVERIFY(m_fx.waitIdle());
        QCOMPARE(std::make_pair(kept, failed), std::make_pair(0, 1));
        QCOMPARE(files.entryList(QDir::Files), before);
    }
};

QTEST_MAIN(TestHostileReplies)
#include "tst_hostile_replies.moc"
