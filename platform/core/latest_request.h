#pragma once
// Tells the reply to the latest request from a late reply to an earlier one.
// A screen takes a ticket when it sends (`next()`), or keeps the current one
// when several requests belong to one state (`current()`); anything that makes
// earlier replies stale (leaving the screen, switching a segment, a newer tap)
// calls `invalidate()`; a reply acts only while `isCurrent(ticket)`.

#include <QtGlobal>

namespace platform {

class LatestRequest final
{
public:
    using Ticket = quint64;

    [[nodiscard]] Ticket next() { return ++m_current; }
    void invalidate() { ++m_current; }
    [[nodiscard]] Ticket current() const { return m_current; }
    [[nodiscard]] bool isCurrent(Ticket ticket) const { return ticket == m_current; }

private:
    Ticket m_current = 0;
};

} // namespace platform
