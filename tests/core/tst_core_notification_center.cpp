// The named notification centre: order, filters, re-entrancy and owners.

#include "platform/core/notification_center.h"

#include <QThread>
#include <QtTest>

#include <memory>

using namespace platform;

// Each slot builds its own NotificationCenter, except the last, which uses the process-wide
// default, so observers from one case never reach another.
class TestNotificationCenter : public QObject
{
    Q_OBJECT

private slots:
    // The two "登录" observers run in the order they were added, then the empty-name one, which the
    // expected list shows receives every name; the "用户信息" observer is skipped. The empty-name
    // observer is not counted under "登录", giving 2 there and 4 in all.
    void deliversInRegistrationOrderWithPayload()
    {
        NotificationCenter center;
        QStringList calls;
        QObject owner;
        center.addObserver(&owner, QStringLiteral("登录"), [&](const Notification &n) {
            calls << QStringLiteral("a:%1:%2:%3")
                         .arg(n.name, n.object.toString(), n.userInfo.value(QStringLiteral("k")).toString());
            // On failure, QCOMPARE returns only from this lambda, but QtTest still records the
            // failure for the slot.
            QCOMPARE(QThread::currentThread(), qApp->thread());
        });
        center.addObserver(nullptr, QStringLiteral("用户信息"), [&](const Notification &) { calls << "other"; });
        center.addObserver(nullptr, QStringLiteral("登录"), [&](const Notification &) { calls << "b"; });
        center.addObserver(nullptr, QString(), [&](const Notification &n) { calls << "any:" + n.name; });

        center.post(QStringLiteral("登录"), QStringLiteral("obj"), {{QStringLiteral("k"), 7}});
        // Synchronous: everything ran before post() returned.
        QCOMPARE(calls, (QStringList{"a:登录:obj:7", "b", "any:登录"}));
        QCOMPARE(center.observerCount(QStringLiteral("登录")), 2);
        QCOMPARE(center.observerCount(), 4);
    }

    void objectFilter()
    {
        NotificationCenter center;
        QStringList calls;
        // The trailing "A" is an object filter, so this observer sees only posts whose object
        // equals "A". The unfiltered observer sees all three posts and prints "nil" for the post
        // with no object, an invalid QVariant.
        center.addObserver(nullptr, QStringLiteral("红包"), [&](const Notification &) { calls << "only A"; },
                           QStringLiteral("A"));
        center.addObserver(nullptr, QStringLiteral("红包"), [&](const Notification &n) {
            calls << "all:" + (n.object.isValid() ? n.object.toString() : QStringLiteral("nil"));
        });

        center.post(QStringLiteral("红包"), QStringLiteral("A"));
        center.post(QStringLiteral("红包"), QStringLiteral("B"));
        center.post(QStringLiteral("红包"));
        QCOMPARE(calls, (QStringList{"only A", "all:A", "all:B", "all:nil"}));
    }

    // Observers run in the order self, remover, victim. On the first post, self removes itself and
    // adds "added", and remover removes victim. Neither victim nor the new observer runs, so a
    // post reaches only observers that were registered when it began and are still registered. The
    // second post then runs remover and added.
    void observersChangeDuringPost()
    {
        NotificationCenter center;
        QStringList calls;
        const QString name = QStringLiteral("n");
        // Both ids start at 0 and get their real values after addObserver returns. The lambdas
        // capture them by reference, so they read the real ids by the time they run.
        NotificationCenter::ObserverId self = 0, victim = 0;
        self = center.addObserver(nullptr, name, [&](const Notification &) {
            calls << "self";
            center.removeObserver(self);
            center.addObserver(nullptr, name, [&](const Notification &) { calls << "added"; });
        });
        center.addObserver(nullptr, name, [&](const Notification &) {
            calls << "remover";
            center.removeObserver(victim);
        });
        victim = center.addObserver(nullptr, name, [&](const Notification &) { calls << "victim"; });

        center.post(name);
        QCOMPARE(calls, (QStringList{"self", "remover"}));
        calls.clear();
        center.post(name);
        QCOMPARE(calls, (QStringList{"remover", "added"}));
    }

    // A post made inside a handler delivers to its own observers at once, before the outer handler
    // resumes.
    void nestedPost()
    {
        NotificationCenter center;
        QStringList calls;
        center.addObserver(nullptr, QStringLiteral("outer"), [&](const Notification &) {
            calls << "outer";
            center.post(QStringLiteral("inner"));
            calls << "outer done";
        });
        center.addObserver(nullptr, QStringLiteral("inner"), [&](const Notification &) { calls << "inner"; });
        center.post(QStringLiteral("outer"));
        QCOMPARE(calls, (QStringList{"outer", "inner", "outer done"}));
    }

    // Destroying the owner drops every observer it owns, across all names, with no explicit
    // removal.
    void ownerDestroyedRemovesItsObservers()
    {
        NotificationCenter center;
        int calls = 0;
        auto owner = std::make_unique<QObject>();
        center.addObserver(owner.get(), QStringLiteral("a"), [&](const Notification &) { ++calls; });
        center.addObserver(owner.get(), QStringLiteral("b"), [&](const Notification &) { ++calls; });
        QCOMPARE(center.observerCount(), 2);
        owner.reset();
        QCOMPARE(center.observerCount(), 0);
        center.post(QStringLiteral("a"));
        QCOMPARE(calls, 0);
    }

    // "closer" deletes the owner of the next observer in the middle of the post. That observer is
    // then skipped and removed, leaving 1 under "n".
    void ownerDestroyedDuringPost()
    {
        NotificationCenter center;
        QStringList calls;
        auto *screen = new QObject;
        center.addObserver(nullptr, QStringLiteral("n"), [&](const Notification &) {
            calls << "closer";
            delete screen;
        });
        center.addObserver(screen, QStringLiteral("n"), [&](const Notification &) { calls << "screen"; });
        center.post(QStringLiteral("n"));
        QCOMPARE(calls, QStringList{"closer"});
        QCOMPARE(center.observerCount(QStringLiteral("n")), 1);
    }

    // After owned.reset(), the QObject is kept alive only by the lambda's copy of the shared_ptr.
    // Removing id destroys that lambda, so the owner dies and its "x" observer goes too, taking
    // the count from 2 to 0.
    void removingAnObserverWhoseHandlerOwnsAnotherOwner()
    {
        // Dropping a handler may destroy an owner (captured by the handler),
        // which removes that owner's observers while the first removal runs.
        NotificationCenter center;
        auto owned = std::make_shared<QObject>();
        center.addObserver(owned.get(), QStringLiteral("x"), [](const Notification &) {});
        const auto id = center.addObserver(nullptr, QStringLiteral("y"), [owned](const Notification &) {});
        owned.reset();
        QCOMPARE(center.observerCount(), 2);
        center.removeObserver(id);
        QCOMPARE(center.observerCount(), 0);
    }

    void removeByOwnerAndName()
    {
        NotificationCenter center;
        QObject a, b;
        QStringList calls;
        center.addObserver(&a, QStringLiteral("x"), [&](const Notification &) { calls << "a.x"; });
        center.addObserver(&a, QStringLiteral("y"), [&](const Notification &) { calls << "a.y"; });
        center.addObserver(&b, QStringLiteral("x"), [&](const Notification &) { calls << "b.x"; });

        // Removing by owner and name drops only a's "x", so b's "x" and a's "y" still fire.
        center.removeObserver(&a, QStringLiteral("x"));
        center.post(QStringLiteral("x"));
        center.post(QStringLiteral("y"));
        QCOMPARE(calls, (QStringList{"b.x", "a.y"}));

        center.removeObserver(&a);
        // A null owner removes nothing here, since every observer in this centre has an owner, so
        // b's observer remains.
        center.removeObserver(static_cast<QObject *>(nullptr));
        QCOMPARE(center.observerCount(), 1);
        // reset() clears all remaining observers, whatever their owner.
        center.reset();
        QCOMPARE(center.observerCount(), 0);
    }

    // The default centre is one shared instance. The owner is local, so its destruction at the end
    // of the slot removes the observer from the shared centre.
    void defaultCenterIsShared()
    {
        auto &center = NotificationCenter::defaultCenter();
        QCOMPARE(&center, &NotificationCenter::defaultCenter());
        int calls = 0;
        QObject owner;
        center.addObserver(&owner, QStringLiteral("TabSwitchNotification"), [&](const Notification &) { ++calls; });
        NotificationCenter::defaultCenter().post(QStringLiteral("TabSwitchNotification"));
        QCOMPARE(calls, 1);
    }
};

// The macro creates the QCoreApplication that qApp refers to in the first slot.
QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_core_notification_center.moc"
