/*
 * Keeps one process-wide State. Before the first frame, whenPainted queues work, together with an
 * optional guarding context. markPainted sets the flag once and runs the queue in order, skipping
 * guarded work whose context is gone. From then on, whenPainted runs work immediately.
 */
#include "platform/core/first_frame.h"

#include <QPointer>
#include <vector>

namespace platform {

namespace {

struct Waiting
{
    QPointer<QObject> context;
    bool guarded = false; // a null context never drops the work
    std::function<void()> work;
};

struct State
{
    bool painted = false;
    std::vector<Waiting> waiting;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void FirstFrame::whenPainted(QObject *context, std::function<void()> work)
{
    if (!work)
        return;
    if (state().painted) {
        work();
        return;
    }
    state().waiting.push_back({context, context != nullptr, std::move(work)});
}

void FirstFrame::markPainted()
{
    State &s = state();
    if (s.painted)
        return;
    s.painted = true;
    // Work may queue more work; that runs at once now.
    std::vector<Waiting> waiting = std::move(s.waiting);
    s.waiting.clear();
    for (Waiting &w : waiting) {
        // An unguarded entry always runs; a guarded one runs only while its QPointer still points
        // at a live object.
        if (!w.guarded || w.context)
            w.work();
    }
}

bool FirstFrame::isPainted()
{
    return state().painted;
}

void FirstFrame::resetForTests()
{
    state() = State{};
}

} // namespace platform
