/*
 * Implements the scheduler seam. instance() answers an installed scheduler, else a RealScheduler
 * that is never freed, and ScopedScheduler swaps one in and restores the previous one.
 * RealScheduler backs each TimerId with a QTimer under a main-thread context object; calls from
 * workers are queued to that object, so starts and cancels keep their order. VirtualScheduler
 * keeps timers in a map and runs them only when advance() or runPending() moves its clock,
 * earliest due first, draining queued main-thread tasks after each.
 */
#include "platform/core/scheduler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <deque>
#include <map>

namespace platform {

namespace {

// Null means no replacement; the acquire load pairs with the release store, so a scheduler
// installed on one thread is seen whole on another.
std::atomic<Scheduler *> g_installed{nullptr};

Scheduler &realInstance()
{
    // Process-wide and never released, so that no timer outlives the
    // application object during static destruction.
    static Scheduler *const real = new RealScheduler;
    return *real;
}

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object every thread counts as the main one: timers start and stop at
    // once.
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

Scheduler &Scheduler::instance()
{
    Scheduler *installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : realInstance();
}

void Scheduler::setInstance(Scheduler *scheduler)
{
    g_installed.store(scheduler, std::memory_order_release);
}

// The raw pointer rather than instance(), so a null (the real scheduler) is restored as null;
// nested guards unwind in reverse order.
ScopedScheduler::ScopedScheduler(Scheduler &scheduler) : m_previous(g_installed.load())
{
    Scheduler::setInstance(&scheduler);
}

ScopedScheduler::~ScopedScheduler()
{
    Scheduler::setInstance(m_previous);
}

// ---------------------------------------------------------------------------
// RealScheduler

struct RealScheduler::Private
{
    // Timers are created and cancelled on the main thread only, so the table
    // needs no lock. Declared before `context` so that it outlives the timers.
    QHash<TimerId, QPointer<QTimer>> timers;
    // Parent of every timer; lives on the main thread.
    QObject context;
    // Atomic because schedule() draws ids on any thread; they start at 1 and are never reused.
    std::atomic<TimerId> nextId{1};
    quint64 countdownTicks = 0;

    void start(TimerId id, qint64 ms, bool repeating, QObject *receiver, Task task)
    {
        auto *timer = new QTimer(&context);
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(!repeating);
        // A negative delay is clamped to zero.
        timer->setInterval(std::chrono::milliseconds(qMax<qint64>(0, ms)));
        timers.insert(id, timer);
        // Whenever the timer is deleted (fired once, cancelled, receiver gone), its entry leaves
        // the table, so the queries below only see live timers.
        QObject::connect(timer, &QObject::destroyed, &context, [this, id] { timers.remove(id); });
        if (receiver) {
            // The receiver's death drops the timer; the connection below is
            // cut with it too, so the task never runs for a dead receiver.
            QObject::connect(receiver, &QObject::destroyed, timer, &QObject::deleteLater);
        }
        // every(1000) is a countdown, every(1500) is not; a one-shot never is.
        const bool countdown = repeating && ms <= kCountdownTickMs;
        // With the receiver as context, Qt cuts the connection when the receiver dies.
        QObject::connect(timer, &QTimer::timeout, receiver ? receiver : &context,
                         [this, timer, repeating, countdown, task = std::move(task)] {
                             // deleteLater, not delete: the timer is still emitting timeout.
                             if (!repeating)
                                 timer->deleteLater();
                             task();
                             if (countdown)
                                 ++countdownTicks;
                         });
        timer->start();
    }

    // Starts at once on the main thread; from a worker the start is queued
    // there, in order, so that a cancel() issued later still finds the timer.
    TimerId schedule(qint64 ms, bool repeating, QObject *receiver, Task task)
    {
        const TimerId id = nextId++;
        if (onMainThread()) {
            start(id, ms, repeating, receiver, std::move(task));
            return id;
        }
        // The receiver may die before the queued start runs: the guard notices, and hasReceiver
        // tells a dead receiver from none given.
        QPointer<QObject> guard(receiver);
        const bool hasReceiver = receiver != nullptr;
        QMetaObject::invokeMethod(
            &context,
            [this, id, ms, repeating, guard, hasReceiver, task = std::move(task)]() mutable {
                if (hasReceiver && !guard)
                    return;
                start(id, ms, repeating, guard.data(), std::move(task));
            },
            Qt::QueuedConnection);
        return id;
    }

    void stop(TimerId id)
    {
        // take() removes the entry first, so the destroyed handler finds nothing; a timer already
        // gone leaves a null pointer and nothing to stop.
        const QPointer<QTimer> timer = timers.take(id);
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
};

RealScheduler::RealScheduler() : d(std::make_unique<Private>())
{
    // Made on a worker, the context moves to the application's thread so that queued starts and
    // stops run there.
    if (QCoreApplication *app = QCoreApplication::instance(); app && !onMainThread())
        d->context.moveToThread(app->thread());
}

RealScheduler::~RealScheduler() = default;

int RealScheduler::pendingAnimationSteps() const
{
    int steps = 0;
    for (const QPointer<QTimer> &timer : std::as_const(d->timers)) {
        // after(300) counts while active; after(600) does not.
        if (timer && timer->isActive() && timer->isSingleShot() && timer->interval() <= kAnimationStepMs)
            ++steps;
    }
    return steps;
}

bool RealScheduler::countdownRunning() const
{
    for (const QPointer<QTimer> &timer : std::as_const(d->timers)) {
        if (timer && timer->isActive() && !timer->isSingleShot() && timer->interval() <= kCountdownTickMs)
            return true;
    }
    return false;
}

quint64 RealScheduler::countdownTicks() const
{
    return d->countdownTicks;
}

qint64 RealScheduler::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

Scheduler::TimerId RealScheduler::after(qint64 ms, QObject *receiver, Task task)
{
    return d->schedule(ms, false, receiver, std::move(task));
}

Scheduler::TimerId RealScheduler::every(qint64 ms, QObject *receiver, Task task)
{
    // A zero period would spin the event loop.
    return d->schedule(qMax<qint64>(1, ms), true, receiver, std::move(task));
}

void RealScheduler::cancel(TimerId id)
{
    // From a worker the stop is queued on the same context as any queued start for this id, so it
    // runs after it.
    if (onMainThread())
        d->stop(id);
    else
        QMetaObject::invokeMethod(&d->context, [this, id] { d->stop(id); }, Qt::QueuedConnection);
}

void RealScheduler::runOnMain(Task task)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        // No event loop to queue on (a command-line tool): run now.
        task();
        return;
    }
    // Runs on the main thread once control returns to the application's event loop.
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void RealScheduler::runOnGlobal(Task task)
{
    QThreadPool::globalInstance()->start(std::move(task));
}

// ---------------------------------------------------------------------------
// VirtualScheduler

struct VirtualScheduler::Private
{
    struct Entry
    {
        qint64 due = 0;
        quint64 seq = 0; // scheduling order, breaks ties between equal due times
        qint64 period = 0; // 0: one-shot
        // Tells no receiver from a dead one, since both leave the pointer null.
        bool hasReceiver = false;
        QPointer<QObject> receiver;
        // Shared so runUntil keeps the task alive while it runs, even if it cancels its own entry.
        std::shared_ptr<Task> task;
    };

    qint64 now = 0;
    quint64 nextSeq = 1;
    TimerId nextId = 1;
    std::map<TimerId, Entry> entries;
    std::deque<Task> mainQueue;

    TimerId add(qint64 delay, qint64 period, QObject *receiver, Task task)
    {
        const TimerId id = nextId++;
        Entry e;
        // A negative delay is clamped to now.
        e.due = now + qMax<qint64>(0, delay);
        e.seq = nextSeq++;
        e.period = period;
        e.hasReceiver = receiver != nullptr;
        e.receiver = receiver;
        e.task = std::make_shared<Task>(std::move(task));
        entries.emplace(id, std::move(e));
        return id;
    }

    void dropDeadReceivers()
    {
        std::erase_if(entries, [](const auto &kv) { return kv.second.hasReceiver && !kv.second.receiver; });
    }

    void drainMainQueue()
    {
        while (!mainQueue.empty()) {
            Task task = std::move(mainQueue.front());
            mainQueue.pop_front();
            task();
        }
    }

    // The entry due first (and scheduled first among equals), if due by `limit`.
    std::map<TimerId, Entry>::iterator nextDue(qint64 limit)
    {
        auto best = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const Entry &e = it->second;
            if (e.due > limit)
                continue;
            // A linear scan per step: the earliest due, ties broken by the lower seq.
            if (best == entries.end() || e.due < best->second.due
                || (e.due == best->second.due && e.seq < best->second.seq))
                best = it;
        }
        return best;
    }

    void runUntil(qint64 target)
    {
        drainMainQueue();
        for (;;) {
            dropDeadReceivers();
            const auto it = nextDue(target);
            if (it == entries.end())
                break;
            Entry &e = it->second;
            // qMax keeps time from going back when setNowMs moved the clock past an overdue entry.
            now = qMax(now, e.due);
            const std::shared_ptr<Task> task = e.task;
            if (e.period > 0) {
                // Re-armed before it runs, as a timer is: equal due times then
                // order it after what was scheduled meanwhile.
                e.due += e.period;
                // every(100) at 0 and, at 50, after(150) are both due at 200; the repeat re-arms
                // at 100 with a newer seq, so the after runs first at 200.
                e.seq = nextSeq++;
            } else {
                entries.erase(it);
            }
            (*task)();
            drainMainQueue();
        }
        // The clock ends at the target even when nothing was due: advance(500) from 1000 ends at
        // 1500.
        now = qMax(now, target);
    }
};

VirtualScheduler::VirtualScheduler(qint64 startMs) : d(std::make_unique<Private>())
{
    d->now = startMs;
}

VirtualScheduler::~VirtualScheduler() = default;

qint64 VirtualScheduler::nowMs() const
{
    return d->now;
}

Scheduler::TimerId VirtualScheduler::after(qint64 ms, QObject *receiver, Task task)
{
    return d->add(ms, 0, receiver, std::move(task));
}

Scheduler::TimerId VirtualScheduler::every(qint64 ms, QObject *receiver, Task task)
{
    const qint64 period = qMax<qint64>(1, ms);
    // The first run falls one period after scheduling; every(0) runs once per virtual millisecond
    // instead of looping forever in one instant.
    return d->add(period, period, receiver, std::move(task));
}

void VirtualScheduler::cancel(TimerId id)
{
    // An unknown id is ignored; tasks already queued with runOnMain are untouched.
    d->entries.erase(id);
}

void VirtualScheduler::runOnMain(Task task)
{
    d->mainQueue.push_back(std::move(task));
}

void VirtualScheduler::runOnGlobal(Task task)
{
    task();
}

void VirtualScheduler::advance(qint64 ms)
{
    d->runUntil(d->now + qMax<qint64>(0, ms));
}

void VirtualScheduler::runPending()
{
    // Runs what is already due and the main queue without moving time.
    d->runUntil(d->now);
}

void VirtualScheduler::setNowMs(qint64 ms)
{
    // Runs nothing: entries due before the new time run on the next advance or runPending.
    d->now = ms;
}

int VirtualScheduler::pendingCount() const
{
    // Dead receivers are dropped first, so only tasks that could still run are counted.
    d->dropDeadReceivers();
    return int(d->entries.size() + d->mainQueue.size());
}

} // namespace platform
