// The process-wide instances of the stand-ins and their desktop forms.

#include "platform/core/first_frame.h"
#include "platform/net/network_plugin.h"
#include "platform/services/analytics_client.h"
#include "platform/services/chat_setup.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/pasteboard.h"
#include "platform/services/reachability.h"
#include "platform/services/share_client.h"
#include "platform/services/url_opener.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// An installed instance (not owned) or else the default made on first use.
template<typename Interface, typename Default>
class Slot
{
public:
    // The installed instance wins; otherwise a function-local static Default is built on first
    // use, one per Slot type, and outlives any later install.
    Interface &get()
    {
        if (m_installed)
            return *m_installed;
        static Default fallback;
        return fallback;
    }
    // Passing nullptr makes get() return the fallback again, along with whatever it recorded
    // before.
    void set(Interface *instance) { m_installed = instance; }

private:
    Interface *m_installed = nullptr;
};

// Each interface's instance() and setInstance() below forward to its own slot, so installing one
// service never affects another.
Slot<ChatSetup, RecordingChatSetup> g_chat;
Slot<AnalyticsClient, RecordingAnalyticsClient> g_analytics;
Slot<ShareClient, RecordingShareClient> g_share;
Slot<KeyboardManager, RecordingKeyboardManager> g_keyboard;
Slot<UrlOpener, RecordingUrlOpener> g_opener;
Slot<Pasteboard, RecordingPasteboard> g_pasteboard;
Slot<ReachabilityMonitor, FakeReachabilityMonitor> g_reachability;

} // namespace

ChatSetup &ChatSetup::instance() { return g_chat.get(); }
void ChatSetup::setInstance(ChatSetup *setup) { g_chat.set(setup); }
AnalyticsClient &AnalyticsClient::instance() { return g_analytics.get(); }
void AnalyticsClient::setInstance(AnalyticsClient *client) { g_analytics.set(client); }
ShareClient &ShareClient::instance() { return g_share.get(); }
void ShareClient::setInstance(ShareClient *client) { g_share.set(client); }
KeyboardManager &KeyboardManager::instance() { return g_keyboard.get(); }
void KeyboardManager::setInstance(KeyboardManager *manager) { g_keyboard.set(manager); }
UrlOpener &UrlOpener::instance() { return g_opener.get(); }
void UrlOpener::setInstance(UrlOpener *opener) { g_opener.set(opener); }
Pasteboard &Pasteboard::generalPasteboard() { return g_pasteboard.get(); }
void Pasteboard::setInstance(Pasteboard *pasteboard) { g_pasteboard.set(pasteboard); }
ReachabilityMonitor &ReachabilityMonitor::instance() { return g_reachability.get(); }
void ReachabilityMonitor::setInstance(ReachabilityMonitor *monitor) { g_reachability.set(monitor); }

// --- URL opener

bool DesktopUrlOpener::canOpenURL(const QUrl &url) const
{
    // A URL with no scheme, such as a bare relative path, is refused before the desktop handlers
    // see it.
    return url.isValid() && !url.scheme().isEmpty();
}

bool DesktopUrlOpener::openURL(const QUrl &url)
{
    // The && means a URL that canOpenURL refuses never reaches QDesktopServices.
    return canOpenURL(url) && QDesktopServices::openUrl(url);
}

// --- Pasteboard

QString SystemPasteboard::string() const
{
    return QGuiApplication::clipboard()->text();
}

void SystemPasteboard::setString(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// --- Keyboard manager

namespace {
constexpr char kKeepsInputKeys[] = "vlkKeepsInputKeys";
} // namespace

// A null widget is ignored.
void setKeepsInputKeys(QWidget *widget, bool keeps)
{
    if (widget)
        widget->setProperty(kKeepsInputKeys, keeps);
}

bool keepsInputKeys(const QWidget *widget)
{
    // Walks from the widget through its parents and stops after the first window, so a flag on a
    // widget that parents a dialog does not cover presses inside that dialog.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(kKeepsInputKeys).toBool())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

DesktopKeyboardManager::DesktopKeyboardManager(QObject *parent) : QObject(parent) {}

DesktopKeyboardManager::~DesktopKeyboardManager()
{
    // Only removes what updateFilter installed, and only while the application object still
    // exists.
    if (m_installed && qApp)
        qApp->removeEventFilter(this);
}

void DesktopKeyboardManager::setEnable(bool enable)
{
    m_enabled = enable;
    updateFilter();
}

void DesktopKeyboardManager::setShouldResignOnTouchOutside(bool resign)
{
    m_resignOnTouchOutside = resign;
    updateFilter();
}

void DesktopKeyboardManager::updateFilter()
{
    // The application-wide filter is wanted only when both switches are on; m_installed tracks it,
    // so repeated calls never install it twice or remove it when it is absent.
    const bool want = m_enabled && m_resignOnTouchOutside && qApp;
    if (want == m_installed)
        return;
    if (want)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    m_installed = want;
}

bool DesktopKeyboardManager::eventFilter(QObject *watched, QEvent *event)
{
    // Every path returns false, so presses always reach their widgets; the filter only ever clears
    // focus.
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    QWidget *focused = QApplication::focusWidget();
    // Only a focused line edit or text edit counts; a null focus widget also gives false, which
    // keeps the dereferences below from running on it.
    const bool textInput = qobject_cast<QLineEdit *>(focused) || qobject_cast<QTextEdit *>(focused)
                           || qobject_cast<QPlainTextEdit *>(focused);
    auto *target = qobject_cast<QWidget *>(watched);
    if (!textInput || !target || keepsInputKeys(target))
        return false;
    // Focus is dropped only for a press in the same window on a widget unrelated to the editor; a
    // press on the editor, on its children or on a container holding it keeps the keyboard up.
    if (target != focused && !focused->isAncestorOf(target) && !target->isAncestorOf(focused)
        && target->window() == focused->window())
        focused->clearFocus();
    return false;
}

// --- Reachability

ReachabilityStatus reachabilityStatus(NetworkReachability reachability, TransportMedium medium)
{
    // Disconnected and Local both mean not reachable; Site and Online are reachable, reported as
    // WWAN on cellular and as WiFi on any other medium.
    switch (reachability) {
    case NetworkReachability::Unknown:
        return ReachabilityStatus::Unknown;
    case NetworkReachability::Disconnected:
    case NetworkReachability::Local:
        return ReachabilityStatus::NotReachable;
    case NetworkReachability::Site:
    case NetworkReachability::Online:
        return medium == TransportMedium::Cellular ? ReachabilityStatus::ReachableViaWWAN
                                                   : ReachabilityStatus::ReachableViaWiFi;
    }
    // Reached only for a value outside the listed enumerators.
    return ReachabilityStatus::Unknown;
}

void ReachabilityReporter::observe(ReachabilityStatus status)
{
    // A status equal to the last one observed is dropped, so the sequence WiFi, WiFi, WWAN calls
    // the block twice.
    if (m_last == status)
        return;
    m_last = status;
    if (m_block)
        m_block(status);
}

QtReachabilityMonitor::QtReachabilityMonitor(QObject *parent) : QObject(parent) {}

QtReachabilityMonitor::~QtReachabilityMonitor() = default;

void QtReachabilityMonitor::startMonitoring()
{
    // A second call does nothing; the backend is loaded only after the first frame has been
    // painted.
    if (m_started)
        return;
    m_started = true;
    FirstFrame::whenPainted(this, [this] { loadBackend(); });
}

void QtReachabilityMonitor::loadBackend()
{
    NetworkPlugin *network = networkPlugin();
    // Without a network plugin, no status is ever reported.
    if (!network)
        return;
    // The platform's monitor reports the status it starts with: the plugin
    // gives it once the backend knows it, then every change.
    m_monitoring = network->watchReachability(this, [this](int reachability, int medium) {
        // The plugin's ints are cast straight to the two enums before mapping.
        m_reporter.observe(reachabilityStatus(NetworkReachability(reachability), TransportMedium(medium)));
    });
}

} // namespace platform
