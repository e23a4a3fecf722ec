#pragma once
// The base of the screen tables under hostile replies (tst_hostile_screens,
// tst_hostile_walk): the good reply of every path is fetched once per program
// from the seed server, before the first test function, for the hostile
// replies to be made from; after the last, the HTTP client's time-out is the
// usual one again.
//
//     class TestHostileX final : public test_support::HostileScreenTest
//     {
//         Q_OBJECT
//     private slots:
//         void showsNoGarbage() { ... hostile::replyOf(kind, goodReplies().value(path)) ... }
//     };

#include "tests/hostile/hostile_replies.h"
#include "tests/hostile/hostile_rows.h"
#include "tests/support/server_fixture.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtTest>

namespace test_support {

class HostileScreenTest : public QObject
{
    Q_OBJECT

protected:
    // The seed server's reply to each path, signed in as the seed user.
    [[nodiscard]] const QMap<QString, QByteArray> &goodReplies() const { return m_good; }

private slots:
    void initTestCase()
    {
        ServerFixture fx;
        m_good = hostile::goodReplies(fx);
        QVERIFY(!m_good.isEmpty());
    }

    void cleanupTestCase() { hostile::setTimeoutFor(hostile::Kind::Dropped); }

private:
    QMap<QString, QByteArray> m_good;
};

} // namespace test_support
