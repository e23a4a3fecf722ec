#pragma once
// The application object of the phone platform: its logical screen, its
// windows (the key window and the window list), its state and the lifecycle
// events. Each event reaches the application delegate first and is then posted
// as a notification for the screens and services that observe it.
//
// States: launch() runs with the state Inactive and ends Active; a cold launch
// never reports a return to the foreground. After the delegate's launch hook
// (and before becoming active) launch() makes the key window visible, or the
// first window key and visible, so root screens load after the launch hook. enterBackground() resigns first
// when active; enterForeground() is willEnterForeground() then becomeActive().

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

namespace kit {

class Window;
class Application;

// Names of the lifecycle notifications (object: none).
inline constexpr char kDidFinishLaunchingNotification[] = "UIApplicationDidFinishLaunchingNotification";
inline constexpr char kDidBecomeActiveNotification[] = "UIApplicationDidBecomeActiveNotification";
inline constexpr char kWillResignActiveNotification[] = "UIApplicationWillResignActiveNotification";
inline constexpr char kDidEnterBackgroundNotification[] = "UIApplicationDidEnterBackgroundNotification";
inline constexpr char kWillEnterForegroundNotification[] = "UIApplicationWillEnterForegroundNotification";
inline constexpr char kWillTerminateNotification[] = "UIApplicationWillTerminateNotification";
inline constexpr char kDidReceiveMemoryWarningNotification[] = "UIApplicationDidReceiveMemoryWarningNotification";
// The phone's protected-data notifications: declared for those who observe
// them; the desktop never posts them.
inline constexpr char kProtectedDataWillBecomeUnavailable[] = "UIApplicationProtectedDataWillBecomeUnavailable";
inline constexpr char kProtectedDataDidBecomeAvailable[] = "UIApplicationProtectedDataDidBecomeAvailable";

enum class ApplicationState { Active, Inactive, Background };

// The three phone screens the application lays itself out for.
inline constexpr QSize kScreen320x568{320, 568};
inline constexpr QSize kScreen375x667{375, 667};
inline constexpr QSize kScreen414x736{414, 736};

// The screen "WxH" names (the value of "--screen"): one of the three sizes
// above, else 375x667 (an unknown size is logged).
[[nodiscard]] QSize screenSizeNamed(const QString &name);

// The application's own answers to the lifecycle; every hook is optional.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool application_didFinishLaunchingWithOptions(Application &, const QVariantMap &) { return true; }
    virtual void applicationDidBecomeActive(Application &) {}
    virtual void applicationWillResignActive(Application &) {}
    virtual void applicationDidEnterBackground(Application &) {}
    virtual void applicationWillEnterForeground(Application &) {}
    virtual void applicationWillTerminate(Application &) {}
    virtual void applicationDidReceiveMemoryWarning(Application &) {}
};

class Application final
{
    Q_DISABLE_COPY_MOVE(Application)
public:
    static Application &shared();

    [[nodiscard]] QSize screenSize() const { return m_screenSize; }
    void setScreenSize(QSize size);

    [[nodiscard]] ApplicationState applicationState() const { return m_state; }
    [[nodiscard]] ApplicationDelegate *delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate *delegate) { m_delegate = delegate; } // not owned

    [[nodiscard]] int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number) { m_badge = number; }

    // The window made key last (null when it is gone) and every live window
    // in the order of creation; lastWindow() is the last of that list.
    [[nodiscard]] Window *keyWindow() const;
    [[nodiscard]] QList<Window *> windows() const;
    [[nodiscard]] Window *lastWindow() const;

    // Lifecycle drivers (the entry point, the desktop session and tests).
    bool launch(const QVariantMap &options = {});
    void becomeActive();
    void resignActive();
    void enterBackground();
    void willEnterForeground();
    void enterForeground();
    void terminate();
    void receiveMemoryWarning();

    // Follows the desktop session: the window losing focus resigns and
    // getting it back becomes active; minimising or hiding the key window
    // enters the background, and showing it again returns to the foreground.
    // (Desktop platforms report the application only active or inactive, so
    // the key window's visibility stands for the phone's home button.)
    void followGuiApplicationState();

    // Tests: back to a fresh process (no delegate, Inactive, badge 0, not
    // following the desktop session).
    void reset();

private:
    friend class Window;
    Application() = default;
    void addWindow(Window *window);
    void removeWindow(Window *window);
    void makeKey(Window *window);
    // Watches the key window's visibility while following the desktop
    // session (its native window exists once it is shown).
    void followKeyWindow();
    void stopFollowing();
    void post(const char *name);

    QSize m_screenSize = kScreen375x667;
    ApplicationState m_state = ApplicationState::Inactive;
    ApplicationDelegate *m_delegate = nullptr;
    int m_badge = 0;
    QList<QPointer<Window>> m_windows;
    QPointer<Window> m_keyWindow;
    bool m_following = false;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_visibilityConnection;
};

// Sets the application-wide font to the installed CJK font so that Chinese
// text renders (and keeps the default where that font is missing).
void useCjkFont();

} // namespace kit
