#pragma once
// One list that several recording stand-ins write to, so a test can read the
// order in which the application called its services.

#include <QString>
#include <QStringList>

namespace platform {

class ServiceCallLog final
{
public:
    void append(const QString &call) { m_calls.append(call); }
    [[nodiscard]] const QStringList &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    QStringList m_calls;
};

// Base of the recording stand-ins: each call goes to the stand-in's own list
// and, when attached, to a shared log.
class RecordingService
{
public:
    void setLog(ServiceCallLog *log) { m_log = log; } // not owned
    [[nodiscard]] const QStringList &calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

protected:
    void record(const QString &call)
    {
        m_calls.append(call);
        if (m_log)
            m_log->append(call);
    }

private:
    ServiceCallLog *m_log = nullptr;
    QStringList m_calls;
};

} // namespace platform
