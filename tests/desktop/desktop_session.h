#pragma once
// A real X display for journeys a person takes at a desktop: Xvfb on a free
// display number with a window manager (openbox), the application as a
// process of its own with a home of its own, and xdotool for the person's
// hands: clicks at points of the application's window, keys and typed text,
// all through the X server, so the application meets them exactly as it
// meets a person's (its own event filters included). A missing Xvfb,
// openbox or xdotool is a failure of set-up, said as such
// (scripts/deps.sh --test installs them).
//
// Points are in the window's own coordinates at the phone size the
// application starts with (375x667).

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace desktop {

class DesktopSession final
{
    Q_DISABLE_COPY_MOVE(DesktopSession)
public:
    DesktopSession();
    ~DesktopSession();

    // Starts the display and its window manager. False with `why` filled
    // when a tool is missing or the display does not come up.
    bool startDisplay(QString *why);
    [[nodiscard]] QString display() const { return m_display; }

    // The application's home: settings, the chat's files and the service
    // keys live under it.
    [[nodiscard]] QString home() const { return m_home.path(); }
    [[nodiscard]] QString settingsPath() const;
    // Writes the service keys file the application reads (0600).
    bool writeServiceKeys(const QString &imAppKey);

    // Starts `program` against `apiBase` with the home above; true once its
    // window is shown on the display (within `timeoutMs`).
    bool startApp(const QString &program, const QString &apiBase, QString *why, int timeoutMs = 90000);
    // Closes the application's window as a person does (the window
    // manager's close) and waits for the process to end; its exit code, or
    // -1 when it did not end (then it is killed) or crashed.
    int closeApp(int timeoutMs = 60000);
    [[nodiscard]] qint64 appPid() const;
    // What the application wrote on its standard error so far.
    [[nodiscard]] QByteArray appErrors();

    // The person's hands. Each returns false when xdotool failed.
    bool click(QPoint inWindow);
    bool click(int x, int y) { return click(QPoint(x, y)); }
    bool key(const QString &keys);        // "Return", "Escape", "alt+Left", "Tab"
    bool type(const QString &text);       // into whatever has the focus
    bool wheel(QPoint inWindow, int notches); // positive: down

    // The application's windows on the display whose title is `title`
    // (xdotool search), visible ones only.
    [[nodiscard]] QStringList windowsNamed(const QString &title);
    // The window's current title.
    [[nodiscard]] QString windowTitle(const QString &window);

    // The whole display as a PNG in `path` (ffmpeg's x11grab), for a
    // failed step.
    bool screenshot(const QString &path);

    // Runs xdotool with `arguments` on this display: its output (a search
    // that finds nothing gives an empty one), or nothing when it failed.
    std::optional<QString> xdotool(const QStringList &arguments, int timeoutMs = 15000);

private:
    QString mainWindow();

    QTemporaryDir m_home;
    QString m_display;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_wm;
    std::unique_ptr<QProcess> m_app;
    QString m_window;
};

} // namespace desktop
