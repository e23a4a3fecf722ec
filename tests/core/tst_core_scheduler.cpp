// The scheduler: virtual time for tests and the real one over QTimer.

#include "platform/core/format.h"
#include "platform/core/scheduler.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace platform;

namespace {

// Arbitrary nonzero start for the virtual clock, so nowMs is checked as an offset from it, such as
// kStart + 69000 at the end of the countdown test.
constexpr qint64 kStart = 1465000000000;

// The SMS-code button: counts down once a second from 59 to 01, then returns.
struct Countdown
{
    // Keeps only a reference, so the scheduler must outlive the countdown and any timer it
    // started.
    explicit Countdown(Scheduler &scheduler) : m_scheduler(scheduler) {}

    // Resets the counter before scheduling, so every start begins again at 59. The receiver ties
    // the repeating timer to that object's lifetime.
    void start(QObject *receiver)
    {
        m_counter = 59;
        // The id is stored before the first tick runs, so tick can cancel the timer as soon as the
        // counter reaches zero.
        m_id = m_scheduler.every(1000, receiver, [this] { tick(); });
        // Ticks at once, so "59秒" appears at the start time rather than a second later. The timer
        // then gives 58 at +1 s, and so on down to 01 at +58 s.
        tick();
    }
    void tick()
    {
        // At zero the countdown cancels its own timer from inside its callback and adds the
        // resting title. That makes 60 titles in all: 59 numbered ones and this one.
        if (m_counter <= 0) {
            m_scheduler.cancel(m_id);
            titles << QStringLiteral("获取验证码");
            return;
        }
        // "%.2d" pads to two digits, so 1 gives "01". The counter is at most 59, so the % 60
        // leaves it unchanged.
        titles << format("%@秒", format("%.2d", m_counter % 60));
        --m_counter;
    }

    QStringList titles;

private:
    Scheduler &m_scheduler;
    Scheduler::TimerId m_id = 0;
    int m_counter = 0;
};

} // namespace

class TestScheduler : public QObject
{
    Q_OBJECT

private slots:
    // Traced: titles land at kStart + k·1000 for k = 0..58 (59 down to 01), and the resting title
    // lands at +59000. The total advanced is 999 + 1 + 57000 + 1000 + 10000 = 69000 ms. The
    // wall-clock bound shows that no real waiting took place.
    void countdownOverFiftyNineSecondsWithoutSleeping()
    {
        QElapsedTimer wall;
        wall.start();
        VirtualScheduler clock(kStart);
        QObject button;
        Countdown countdown(clock);
        countdown.start(&button);
        QCOMPARE(countdown.titles, QStringList{QStringLiteral("59秒")});

        clock.advance(999);
        QCOMPARE(countdown.titles.size(), 1);
        clock.advance(1);
        QCOMPARE(countdown.titles.last(), QStringLiteral("58秒"));
        clock.advance(57000);
        QCOMPARE(countdown.titles.size(), 59);
        QCOMPARE(countdown.titles.last(), QStringLiteral("01秒"));
        clock.advance(1000);
        QCOMPARE(countdown.titles.last(), QStringLiteral("获取验证码"));
        // No task remains once the countdown cancels itself, so the later 10 s advance adds no
        // title.
        QCOMPARE(clock.pendingCount(), 0);
        clock.advance(10000);
        QCOMPARE(countdown.titles.size(), 60);
        QCOMPARE(clock.nowMs(), kStart + 69000);
        QVERIFY(wall.elapsed() < 1000);
    }

    void toastTimings()
    {
        // A success toast hides after 0.7 s; a waiting one after 10 s unless
        // hidden first.
        VirtualScheduler clock(kStart);
        QStringList events;
        // A null receiver ties the task to no object's lifetime; it runs unless cancelled.
        clock.after(700, nullptr, [&] { events << "success hidden"; });
        const auto waiting = clock.after(10000, nullptr, [&] { events << "waiting hidden"; });
        clock.advance(699);
        QVERIFY(events.isEmpty());
        clock.advance(1);
        QCOMPARE(events, QStringList{"success hidden"});
        // 700 + 9299 = 9999 ms, one short of the waiting toast's 10000 ms deadline.
        clock.advance(9299);
        QCOMPARE(events.size(), 1);
        clock.advance(1);
        QCOMPARE(events.last(), QStringLiteral("waiting hidden"));

        events.clear();
        const auto again = clock.after(10000, nullptr, [&] { events << "waiting hidden"; });
        clock.advance(3000);
        // Cancelled 3000 ms into its 10000 ms delay, so even a 20000 ms advance never runs it.
        clock.cancel(again);
        clock.advance(20000);
        QVERIFY(events.isEmpty());
        Q_UNUSED(waiting);
    }

    // Order traced: a runs at 100 and b at 200, and b's runOnMain task runs right after b, still
    // at 200. b+50 falls at 250. At 300, c and d run in scheduling order, and b+100, scheduled
    // later inside b, runs after them. "late" is due at 1200 and stays pending.
    void runsInTimeOrderThenSchedulingOrder()
    {
        VirtualScheduler clock(0);
        QStringList order;
        const auto note = [&](const char *what) { order << QStringLiteral("%1@%2").arg(what).arg(clock.nowMs()); };
        clock.after(300, nullptr, [&] { note("c"); });
        clock.after(100, nullptr, [&] { note("a"); });
        clock.after(300, nullptr, [&] { note("d"); });
        clock.after(200, nullptr, [&] {
            note("b");
            // Falls due inside the window: runs in this advance, in order.
            clock.after(50, nullptr, [&] { note("b+50"); });
            clock.after(100, nullptr, [&] { note("b+100"); });
            clock.after(1000, nullptr, [&] { note("late"); });
            clock.runOnMain([&] { note("main"); });
        });
        clock.advance(300);
        QCOMPARE(order, (QStringList{"a@100", "b@200", "main@200", "b+50@250", "c@300", "d@300", "b+100@300"}));
        QCOMPARE(clock.nowMs(), 300);
        // The one pending task is "late", due at 1200, beyond this advance.
        QCOMPARE(clock.pendingCount(), 1);
    }

    // With a 1000 ms period, advancing 3500 fires at 1000, 2000 and 3000. The next boundary is
    // 4000, so the further 500 ms fires it a fourth time.
    void repeatingTimerFiresAtEachBoundary()
    {
        VirtualScheduler clock(0);
        QList<qint64> fired;
        const auto id = clock.every(1000, nullptr, [&] { fired << clock.nowMs(); });
        clock.advance(3500);
        QCOMPARE(fired, (QList<qint64>{1000, 2000, 3000}));
        clock.advance(500);
        QCOMPARE(fired.size(), 4);
        clock.cancel(id);
        clock.advance(5000);
        QCOMPARE(fired.size(), 4);

        // A repeating task may cancel itself.
        int ticks = 0;
        Scheduler::TimerId self = 0;
        // self is set before any tick, because ticks only run inside advance. The third tick, at
        // 30 ms, cancels from within its own callback, leaving nothing pending.
        self = clock.every(10, nullptr, [&] {
            if (++ticks == 3)
                clock.cancel(self);
        });
        clock.advance(1000);
        QCOMPARE(ticks, 3);
        QCOMPARE(clock.pendingCount(), 0);
    }

    // Within 250 ms, the single task runs at 100 and the repeating one at 100 and 200. Destroying
    // the receiver then drops every task tied to it, both the repeating one and the newly
    // scheduled one. So pendingCount falls to 0 without any advance.
    void receiverLifetime()
    {
        VirtualScheduler clock(0);
        int once = 0, repeated = 0;
        auto receiver = std::make_unique<QObject>();
        clock.after(100, receiver.get(), [&] { ++once; });
        clock.every(100, receiver.get(), [&] { ++repeated; });
        clock.advance(250);
        QCOMPARE(once, 1);
        QCOMPARE(repeated, 2);
        clock.after(100, receiver.get(), [&] { ++once; });
        receiver.reset();
        QCOMPARE(clock.pendingCount(), 0);
        clock.advance(1000);
        QCOMPARE(once, 1);
        QCOMPARE(repeated, 2);

        // A receiver destroyed by an earlier task in the same advance.
        auto *screen = new QObject;
        bool ran = false;
        // Both tasks fall due at 10 and run in scheduling order, so the first deletes screen
        // before the second is reached. The second is expected to be skipped rather than run for a
        // destroyed receiver.
        clock.after(10, nullptr, [&] { delete screen; });
        clock.after(10, screen, [&] { ran = true; });
        clock.advance(10);
        QVERIFY(!ran);
    }

    void mainAndGlobalQueues()
    {
        VirtualScheduler clock(0);
        QStringList order;
        clock.runOnMain([&] { order << "first"; });
        clock.runOnMain([&] { order << "second"; });
        // Here runOnGlobal runs the task inside the call, while runOnMain tasks wait in the queue;
        // hence two are pending.
        clock.runOnGlobal([&] { order << "global"; }); // synchronous in tests
        QCOMPARE(order, QStringList{"global"});
        QCOMPARE(clock.pendingCount(), 2);
        // runPending runs the queued main tasks in the order they were added, without moving the
        // clock, which stays at 0.
        clock.runPending();
        QCOMPARE(order, (QStringList{"global", "first", "second"}));
        QCOMPARE(clock.nowMs(), 0);

        // A zero-delay task is due at the current time, so runPending runs it with no advance.
        clock.after(0, nullptr, [&] { order << "zero delay"; });
        clock.runPending();
        QCOMPARE(order.last(), QStringLiteral("zero delay"));
        clock.setNowMs(5000);
        // now() is in seconds, so 5000 ms reads as 5.0.
        QCOMPARE(clock.now(), 5.0);
    }

    // Without an override, instance() is the real scheduler. Each ScopedScheduler makes its
    // scheduler the instance for its scope and puts back the previous one when destroyed, so they
    // nest like a stack.
    void scopedInstance()
    {
        Scheduler *real = &Scheduler::instance();
        QVERIFY(dynamic_cast<RealScheduler *>(real));
        VirtualScheduler outer(1), inner(2);
        {
            const ScopedScheduler a(outer);
            QCOMPARE(Scheduler::instance().nowMs(), 1);
            {
                const ScopedScheduler b(inner);
                QCOMPARE(Scheduler::instance().nowMs(), 2);
            }
            QCOMPARE(&Scheduler::instance(), &outer);
        }
        QCOMPARE(&Scheduler::instance(), real);
    }

    void realTimersFireAndStop()
    {
        RealScheduler real;
        // The real scheduler's clock is wall time, checked to be within a second of the system
        // clock.
        QVERIFY(qAbs(real.nowMs() - QDateTime::currentMSecsSinceEpoch()) < 1000);
        bool once = false;
        int repeated = 0;
        real.after(1, nullptr, [&] {
            once = true;
            // Timer callbacks are expected on the application's thread, even for a 1 ms delay.
            QCOMPARE(QThread::currentThread(), qApp->thread());
        });
        const auto id = real.every(1, nullptr, [&] { ++repeated; });
        // QTRY_VERIFY turns the event loop until the condition holds or the wait times out; that
        // is what lets the real timers fire.
        QTRY_VERIFY(once);
        QTRY_VERIFY(repeated >= 3);
        real.cancel(id);
        const int stoppedAt = repeated;
        bool sentinel = false;
        // The 20 ms sentinel gives any repeat still in flight time to fire, so an unchanged count
        // afterwards shows that the cancel held.
        real.after(20, nullptr, [&] { sentinel = true; });
        QTRY_VERIFY(sentinel);
        QCOMPARE(repeated, stoppedAt);

        // Cancelled before it fires.
        bool cancelled = false;
        // Cancelled at once with the id that after returns, before the event loop has had a chance
        // to run it.
        real.cancel(real.after(1, nullptr, [&] { cancelled = true; }));
        sentinel = false;
        real.after(20, nullptr, [&] { sentinel = true; });
        QTRY_VERIFY(sentinel);
        QVERIFY(!cancelled);
    }

    void realTimerDroppedWithReceiver()
    {
        RealScheduler real;
        bool ran = false, repeatedRan = false, sentinel = false;
        auto receiver = std::make_unique<QObject>();
        real.after(5, receiver.get(), [&] { ran = true; });
        real.every(5, receiver.get(), [&] { repeatedRan = true; });
        // The receiver goes before either 5 ms timer can fire. The later 30 ms sentinel shows that
        // enough time passed for them to have run.
        receiver.reset();
        real.after(30, nullptr, [&] { sentinel = true; });
        QTRY_VERIFY(sentinel);
        QVERIFY(!ran);
        QVERIFY(!repeatedRan);
    }

    void realQueues()
    {
        RealScheduler real;
        // Atomic because the worker thread writes it while the main thread reads it.
        std::atomic<bool> offMain{false};
        QThread *mainThread = QThread::currentThread();
        bool hopped = false;
        bool timerFromWorker = false;
        real.runOnGlobal([&] {
            offMain = QThread::currentThread() != mainThread;
            // The countdown's pattern: work on a global queue, UI on main.
            real.runOnMain([&] { hopped = QThread::currentThread() == mainThread; });
            real.after(1, nullptr, [&] { timerFromWorker = QThread::currentThread() == mainThread; });
        });
        QTRY_VERIFY(hopped);
        QTRY_VERIFY(timerFromWorker);
        QVERIFY(offMain.load());
        // Waits for the pool task to finish before the locals it captured go out of scope.
        QThreadPool::globalInstance()->waitForDone();

        bool queued = false;
        real.runOnMain([&] { queued = true; });
        // runOnMain called from the main thread queues the task rather than running it inside the
        // call.
        QVERIFY(!queued); // after the current event, not inside the call
        QTRY_VERIFY(queued);
    }
};

QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_core_scheduler.moc"
