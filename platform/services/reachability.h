#pragma once
// The network reachability monitor: started once, it reports every change of
// the network status on the main thread for the life of the process.

#include "platform/services/service_call_log.h"

#include <QObject>
#include <functional>
#include <optional>

namespace platform {

enum class ReachabilityStatus : int {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

class ReachabilityMonitor
{
    Q_DISABLE_COPY_MOVE(ReachabilityMonitor)
public:
    using StatusBlock = std::function<void(ReachabilityStatus)>;

    ReachabilityMonitor() = default;
    virtual ~ReachabilityMonitor() = default;

    static ReachabilityMonitor &instance();
    static void setInstance(ReachabilityMonitor *monitor); // not owned; nullptr restores the default

    // Replaces the status-change callback.
    virtual void setReachabilityStatusChangeBlock(StatusBlock block) = 0;
    virtual void startMonitoring() = 0;
};

// The system's reading of the network, with QNetworkInformation's values
// (the network plugin hands them on as they are).
enum class NetworkReachability : int { Unknown = 0, Disconnected, Local, Site, Online };
enum class TransportMedium : int { Unknown = 0, Ethernet, Cellular, WiFi, Bluetooth };

// That reading in the platform's terms.
[[nodiscard]] ReachabilityStatus reachabilityStatus(NetworkReachability reachability, TransportMedium medium);

// The reporting rule, apart from where the readings come from: a status goes
// to the callback only when it differs from the last one reported. The system
// may announce one loss as several changes (reachability and transport
// medium); the user hears of it once.
class ReachabilityReporter final
{
public:
    void setBlock(ReachabilityMonitor::StatusBlock block) { m_block = std::move(block); }
    void observe(ReachabilityStatus status);

private:
    ReachabilityMonitor::StatusBlock m_block;
    std::optional<ReachabilityStatus> m_last;
};

// Qt's network information, through the network plugin. The plugin and the
// backend load once the first frame has been painted (platform::FirstFrame):
// they start threads and ask the system bus, which the first screen need not
// wait for. Where no backend exists (a minimal machine) or the plugin is
// missing it reports nothing rather than a guess.
class QtReachabilityMonitor final : public QObject, public ReachabilityMonitor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QtReachabilityMonitor)
public:
    explicit QtReachabilityMonitor(QObject *parent = nullptr);
    ~QtReachabilityMonitor() override;

    void setReachabilityStatusChangeBlock(StatusBlock block) override { m_reporter.setBlock(std::move(block)); }
    void startMonitoring() override;
    // False until the backend has loaded, and when none could be.
    [[nodiscard]] bool isMonitoring() const { return m_monitoring; }

private:
    void loadBackend();

    ReachabilityReporter m_reporter;
    bool m_started = false;
    bool m_monitoring = false;
};

// Reports what a test tells it to.
class FakeReachabilityMonitor final : public ReachabilityMonitor, public RecordingService
{
public:
    void setReachabilityStatusChangeBlock(StatusBlock block) override { m_block = std::move(block); }
    void startMonitoring() override
    {
        m_started = true;
        record(QStringLiteral("reachability.start"));
    }
    // Delivers `status` like the platform would: only once started.
    void report(ReachabilityStatus status)
    {
        if (m_started && m_block)
            m_block(status);
    }
    [[nodiscard]] bool isStarted() const { return m_started; }

private:
    StatusBlock m_block;
    bool m_started = false;
};

} // namespace platform
