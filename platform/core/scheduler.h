#pragma once
// Time and work scheduling behind one interface, so that screens with
// countdowns and toasts with delays can be tested without sleeping.

#include <QObject>
#include <functional>
#include <memory>

namespace platform {

class Scheduler
{
    Q_DISABLE_COPY_MOVE(Scheduler)
public:
    using Task = std::function<void()>;
    using TimerId = quint64;

    Scheduler() = default;
    virtual ~Scheduler() = default;

    // The scheduler every component uses; a RealScheduler unless replaced.
    static Scheduler &instance();
    // Installs `scheduler` (not owned; nullptr restores the real one).
    static void setInstance(Scheduler *scheduler);

    // Milliseconds since 1970-01-01 UTC.
    [[nodiscard]] virtual qint64 nowMs() const = 0;
    [[nodiscard]] double now() const { return double(nowMs()) / 1000.0; }

    // Runs `task` once on the main thread after `ms`; skipped when `receiver`
    // (if given) has been destroyed by then. Returns an id for cancel().
    virtual TimerId after(qint64 ms, QObject *receiver, Task task) = 0;
    // Runs `task` on the main thread every `ms` until cancelled or until
    // `receiver` (if given) is destroyed.
    virtual TimerId every(qint64 ms, QObject *receiver, Task task) = 0;
    virtual void cancel(TimerId id) = 0;

    // Runs `task` on the main thread after the current event.
    virtual void runOnMain(Task task) = 0;
    // Runs `task` off the main thread (a thread pool).
    virtual void runOnGlobal(Task task) = 0;
};

// QTimer and a thread pool.
class RealScheduler final : public Scheduler
{
public:
    // A one-shot task this soon is an animation step (rate bars, fades, a
    // deck reload); a repeating task this often is a countdown.
    static constexpr qint64 kAnimationStepMs = 500;
    static constexpr qint64 kCountdownTickMs = 1000;

    RealScheduler();
    ~RealScheduler() override;
    qint64 nowMs() const override;
    TimerId after(qint64 ms, QObject *receiver, Task task) override;
    TimerId every(qint64 ms, QObject *receiver, Task task) override;
    void cancel(TimerId id) override;
    void runOnMain(Task task) override;
    void runOnGlobal(Task task) override;

    // What the headless walk waits for before a picture (main thread): the
    // animation steps still to run, whether a countdown runs, and how many
    // countdown ticks have run so far.
    [[nodiscard]] int pendingAnimationSteps() const;
    [[nodiscard]] bool countdownRunning() const;
    [[nodiscard]] quint64 countdownTicks() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Virtual time for tests: nothing runs until advance() or runPending().
// runOnGlobal tasks run synchronously on the calling thread; runOnMain tasks
// are queued and run by advance()/runPending() in order.
class VirtualScheduler final : public Scheduler
{
public:
    explicit VirtualScheduler(qint64 startMs = 1465000000000); // 2016-06-04
    ~VirtualScheduler() override;
    qint64 nowMs() const override;
    TimerId after(qint64 ms, QObject *receiver, Task task) override;
    TimerId every(qint64 ms, QObject *receiver, Task task) override;
    void cancel(TimerId id) override;
    void runOnMain(Task task) override;
    void runOnGlobal(Task task) override;

    // Moves time forward by `ms`, running every due task in time order (tasks
    // scheduled by running tasks run too if they fall due within the window).
    void advance(qint64 ms);
    // Runs queued main-thread tasks and timers due now.
    void runPending();
    void setNowMs(qint64 ms);
    [[nodiscard]] int pendingCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Installs a scheduler for the lifetime of the guard (tests).
class ScopedScheduler
{
    Q_DISABLE_COPY_MOVE(ScopedScheduler)
public:
    explicit ScopedScheduler(Scheduler &scheduler);
    ~ScopedScheduler();

private:
    Scheduler *m_previous;
};

} // namespace platform
