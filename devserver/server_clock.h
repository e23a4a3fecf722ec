#pragma once
// The fake server's own clock, by which it times what a real platform times
// (SMS codes, locks, idle sessions, the messages' stamps). It follows the
// wall clock until a test holds it at a moment or moves it on. It is not the
// client's injectable clock (platform/core/clock.h): a test that moves the
// client's time leaves the server's codes and sessions as they are.

#include <QDateTime>
#include <QtGlobal>
#include <optional>

namespace devserver {

class ServerClock final
{
public:
    // Milliseconds since the epoch.
    [[nodiscard]] qint64 nowMs() const
    {
        return m_held ? *m_held : QDateTime::currentMSecsSinceEpoch() + m_offsetMs;
    }
    [[nodiscard]] QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

    // Holds the clock still at `moment` until it is moved on or reset.
    void set(const QDateTime &moment) { m_held = moment.toMSecsSinceEpoch(); }
    // Moves the clock on by `ms`, held or following the wall clock.
    void advance(qint64 ms)
    {
        if (m_held)
            *m_held += ms;
        else
            m_offsetMs += ms;
    }
    void advanceSecs(qint64 seconds) { advance(seconds * 1000); }
    // Back to the wall clock.
    void reset()
    {
        m_held.reset();
        m_offsetMs = 0;
    }

private:
    std::optional<qint64> m_held;
    qint64 m_offsetMs = 0;
};

} // namespace devserver
