/*
 * Holds the one Application: the logical screen size applied to every window, weak pointers to the
 * windows and the key window, and an Active/Inactive/Background state. Each transition calls the
 * delegate's hook, then posts the matching notification through NotificationCenter. Each
 * transition returns early when already in its target state, so repeated reports produce one
 * event. followGuiApplicationState() wires Qt's application state and the key window's visibility
 * to those transitions; stopFollowing() and removeWindow() cut the connections.
 */
#include "platform/kit/application.h"

#include "platform/core/notification_center.h"
#include "platform/kit/window.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QWindow>

Q_LOGGING_CATEGORY(lcKitApp, "vlk.kit.application")

namespace kit {

// For example, "414x736" matches a size, an empty name silently gives 375x667, and "1024x768" logs
// a warning and also gives 375x667.
QSize screenSizeNamed(const QString &name)
{
    if (name.isEmpty())
        return kScreen375x667;
    for (const QSize size : {kScreen320x568, kScreen375x667, kScreen414x736}) {
        if (name == QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))
            return size;
    }
    qCWarning(lcKitApp) << "unsupported screen size" << name << "- using 375x667";
    return kScreen375x667;
}

Application &Application::shared()
{
    static Application application;
    return application;
}

void Application::setScreenSize(QSize size)
{
    m_screenSize = size;
    // Destroyed windows leave null pointers in the list; they are skipped.
    for (const auto &window : m_windows) {
        if (window)
            window->setFixedSize(size);
    }
}

Window *Application::keyWindow() const
{
    return m_keyWindow.data();
}

QList<Window *> Application::windows() const
{
    QList<Window *> live;
    // Creation order is kept and destroyed windows are dropped, so lastWindow() is the newest live
    // one.
    for (const auto &window : m_windows) {
        if (window)
            live.append(window.data());
    }
    return live;
}

Window *Application::lastWindow() const
{
    const auto live = windows();
    return live.isEmpty() ? nullptr : live.last();
}

void Application::addWindow(Window *window)
{
    // Pruning destroyed windows keeps the list from growing with dead entries.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
}

void Application::removeWindow(Window *window)
{
    m_windows.removeAll(window);
    m_windows.removeAll(nullptr);
    if (m_keyWindow == window) {
        // A window going away is no trip to the background.
        QObject::disconnect(m_visibilityConnection);
        // With no key window, keyWindow() returns null and alerts fall back to lastWindow().
        m_keyWindow = nullptr;
    }
}

void Application::makeKey(Window *window)
{
    m_keyWindow = window;
    followKeyWindow();
}

void Application::followKeyWindow()
{
    // Only one window's visibility drives the state at a time. With no key window, no native
    // handle yet, or no following, nothing is connected until the next makeKey().
    QObject::disconnect(m_visibilityConnection);
    QWindow *handle = m_following && m_keyWindow ? m_keyWindow->windowHandle() : nullptr;
    if (!handle)
        return;
    // The state guards keep one report per change: some platforms report a
    // minimised window twice.
    const auto follow = [this](QWindow::Visibility visibility) {
        // Any other visibility only calls willEnterForeground(), which leaves the state Inactive;
        // Active waits for the focus report from applicationStateChanged.
        if (visibility == QWindow::Hidden || visibility == QWindow::Minimized)
            enterBackground();
        else
            willEnterForeground();
    };
    m_visibilityConnection = QObject::connect(handle, &QWindow::visibilityChanged, qApp, follow);
}

void Application::stopFollowing()
{
    m_following = false;
    QObject::disconnect(m_stateConnection);
    QObject::disconnect(m_visibilityConnection);
}

void Application::post(const char *name)
{
    platform::NotificationCenter::defaultCenter().post(QString::fromLatin1(name));
}

bool Application::launch(const QVariantMap &options)
{
    // Forcing Inactive makes the closing becomeActive() always run, whatever state the application
    // was in before.
    m_state = ApplicationState::Inactive;
    bool result = true;
    if (m_delegate)
        result = m_delegate->application_didFinishLaunchingWithOptions(*this, options);
    post(kDidFinishLaunchingNotification);
    Window *window = keyWindow();
    if (!window)
        window = windows().value(0);
    if (window)
        window->makeKeyAndVisible();
    becomeActive();
    return result;
}

void Application::becomeActive()
{
    if (m_state == ApplicationState::Active)
        return;
    m_state = ApplicationState::Active;
    if (m_delegate)
        m_delegate->applicationDidBecomeActive(*this);
    post(kDidBecomeActiveNotification);
}

void Application::resignActive()
{
    if (m_state != ApplicationState::Active)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->applicationWillResignActive(*this);
    post(kWillResignActiveNotification);
}

void Application::enterBackground()
{
    if (m_state == ApplicationState::Background)
        return;
    // Example: from Active this posts WillResignActive, then DidEnterBackground; from Inactive it
    // posts only DidEnterBackground.
    resignActive();
    m_state = ApplicationState::Background;
    if (m_delegate)
        m_delegate->applicationDidEnterBackground(*this);
    post(kDidEnterBackgroundNotification);
}

void Application::willEnterForeground()
{
    if (m_state != ApplicationState::Background)
        return;
    m_state = ApplicationState::Inactive;
    if (m_delegate)
        m_delegate->applicationWillEnterForeground(*this);
    post(kWillEnterForegroundNotification);
}

void Application::enterForeground()
{
    willEnterForeground();
    becomeActive();
}

void Application::terminate()
{
    // The state is left unchanged.
    if (m_delegate)
        m_delegate->applicationWillTerminate(*this);
    post(kWillTerminateNotification);
}

void Application::receiveMemoryWarning()
{
    if (m_delegate)
        m_delegate->applicationDidReceiveMemoryWarning(*this);
    post(kDidReceiveMemoryWarningNotification);
}

void Application::followGuiApplicationState()
{
    // Dropping the old connections first means a second call does not connect twice.
    stopFollowing();
    // Set before followKeyWindow(), which connects nothing while this is false.
    m_following = true;
    followKeyWindow();
    const auto follow = [this](Qt::ApplicationState state) {
        switch (state) {
        case Qt::ApplicationActive:
            // Focus alone only makes the application active; when the window
            // comes back with focus before it reports itself shown, this is
            // the return to the foreground.
            if (m_state == ApplicationState::Background)
                enterForeground();
            else
                becomeActive();
            break;
        case Qt::ApplicationInactive:
            resignActive();
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            enterBackground();
            break;
        }
    };
    m_stateConnection = QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, follow);
}

void Application::reset()
{
    // Windows, the key window and the screen size are kept; the state is set directly, so no
    // notification is posted.
    stopFollowing();
    m_delegate = nullptr;
    m_state = ApplicationState::Inactive;
    m_badge = 0;
}

void useCjkFont()
{
    static const char *const families[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC"};
    const QStringList installed = QFontDatabase::families();
    // The first family in list order that is installed wins, at 14 px. If neither is installed,
    // the application font is left as it is.
    for (const char *family : families) {
        if (installed.contains(QLatin1String(family))) {
            QFont font(QString::fromLatin1(family));
            font.setPixelSize(14);
            QApplication::setFont(font);
            return;
        }
    }
}

} // namespace kit
