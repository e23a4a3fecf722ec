/*
 * AnalyticsClient is an abstract start-up interface whose process-wide instance is reached through
 * instance() and replaced with setInstance(). RecordingAnalyticsClient answers a start by keeping
 * the last key, policy and channel, counting the call and adding an "analytics.start" entry
 * through RecordingService, so a test can check what the launch passed and how often.
 */
#pragma once
// The usage-analytics client: started once at launch with its application
// key. This desktop stand-in reports nothing anywhere.

#include "platform/services/service_call_log.h"

#include <QString>

namespace platform {

class AnalyticsClient
{
    Q_DISABLE_COPY_MOVE(AnalyticsClient)
public:
    AnalyticsClient() = default;
    virtual ~AnalyticsClient() = default;

    static AnalyticsClient &instance();
    static void setInstance(AnalyticsClient *client); // not owned; nullptr restores the default

    virtual void startWithAppkey_reportPolicy_channelId(const QString &appKey, int reportPolicy,
                                                        const QString &channelId) = 0;
};

class RecordingAnalyticsClient final : public AnalyticsClient, public RecordingService
{
public:
    void startWithAppkey_reportPolicy_channelId(const QString &appKey, int reportPolicy,
                                                const QString &channelId) override
    {
        m_appKey = appKey;
        m_reportPolicy = reportPolicy;
        m_channelId = channelId;
        // Counts every call, not only the first, so a second start during one launch shows as
        // starts() == 2.
        ++m_starts;
        record(QStringLiteral("analytics.start"));
    }
    [[nodiscard]] QString appKey() const { return m_appKey; }
    [[nodiscard]] int reportPolicy() const { return m_reportPolicy; }
    [[nodiscard]] QString channelId() const { return m_channelId; }
    [[nodiscard]] int starts() const { return m_starts; }

private:
    QString m_appKey;
    // Stays -1 until the first start, so a reader can tell a client that was never started from
    // one started with a policy.
    int m_reportPolicy = -1;
    QString m_channelId;
    int m_starts = 0;
};

} // namespace platform
