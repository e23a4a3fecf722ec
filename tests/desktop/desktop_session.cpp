/*
 * Runs a desktop application under test inside a private X display: startDisplay launches Xvfb and
 * the openbox window manager, startApp starts the program with its home and XDG folders pointed
 * into a temporary folder and waits for its window, and the input and query methods drive that
 * window through xdotool. startDisplay must succeed first, because every child process takes
 * DISPLAY from m_display. startApp must come before the input calls, which aim at m_window. The
 * destructor ends the application, then the window manager, then Xvfb, so the first two still have
 * a display while they close.
 */
#include "tests/desktop/desktop_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace desktop {

namespace {

// Width x height x colour depth of screen 0; screenshot grabs the same 1024x768 area.
constexpr char kDisplaySize[] = "1024x768x24";

// Returns the required tools not found on PATH, comma-separated, for example "xdotool, xprop"; the
// result is empty when all four are present.
QString missingTools()
{
    QStringList missing;
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing.append(QString::fromLatin1(tool));
    }
    return missing.join(u", "_s);
}

// Asks a running process to end, waits up to 5 s, then kills it and waits again. The pointer is
// reset in every case, so a second call on the same member does nothing.
void endProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

} // namespace

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession()
{
    endProcess(m_app);
    endProcess(m_wm);
    endProcess(m_xvfb);
}

// On failure the reason goes to *why, so why must not be null. One 20 s deadline covers both
// Xvfb's answer and the window manager's readiness.
bool DesktopSession::startDisplay(QString *why)
{
    if (const QString missing = missingTools(); !missing.isEmpty()) {
        *why = u"not installed: %1 (scripts/deps.sh --test installs them)"_s.arg(missing);
        return false;
    }
    if (!m_home.isValid()) {
        *why = u"no temporary folder for the application's home"_s;
        return false;
    }
    // Xvfb picks a free display number itself and writes it to the file
    // descriptor given (its standard output here).
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb->start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, QString::fromLatin1(kDisplaySize),
                              u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    QDeadlineTimer deadline(20000);
    QByteArray out;
    // Reads until a full line arrives, Xvfb exits or the deadline passes; the 200 ms cap on each
    // wait keeps the loop checking those conditions.
    while (!deadline.hasExpired() && !out.contains('\n') && m_xvfb->state() != QProcess::NotRunning) {
        m_xvfb->waitForReadyRead(200);
        out += m_xvfb->readAllStandardOutput();
    }
    bool ok = false;
    // For example, the output "3\n" gives number 3 and display ":3". Empty or non-numeric output
    // counts as a failed start.
    const int number = out.trimmed().toInt(&ok);
    if (!ok) {
        *why = u"Xvfb did not start: %1"_s.arg(QString::fromLocal8Bit(m_xvfb->readAllStandardError()));
        return false;
    }
    m_display = u":%1"_s.arg(number);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, m_display);
    m_wm = std::make_unique<QProcess>();
    m_wm->setProcessEnvironment(env);
    m_wm->setStandardOutputFile(QProcess::nullDevice());
    m_wm->setStandardErrorFile(QProcess::nullDevice());
    m_wm->start(u"openbox"_s, {});
    // The window manager is up once it names itself on the root window.
    while (!deadline.hasExpired()) {
        // A fresh xprop runs on each poll, with up to 5 s each, until the root property appears or
        // the shared deadline runs out.
        QProcess prop;
        prop.setProcessEnvironment(env);
        prop.start(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s});
        prop.waitForFinished(5000);
        if (prop.readAllStandardOutput().contains("window id"))
            return true;
        QThread::msleep(100);
    }
    *why = u"the window manager (openbox) did not start on %1"_s.arg(m_display);
    return false;
}

QString DesktopSession::settingsPath() const
{
    // The path lies under the data folder that startApp passes as XDG_DATA_HOME, inside this
    // session's temporary home.
    return m_home.filePath(u"data/vlicai/vlk/settings.cbor"_s);
}

// Writes {"im_app_key": "<key>"} into the config folder that startApp passes as XDG_CONFIG_HOME.
// Returns false if the folder or the file cannot be made, or if nothing was written.
bool DesktopSession::writeServiceKeys(const QString &imAppKey)
{
    const QString folder = m_home.filePath(u"config/vlicai/vlk"_s);
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + u"/service_keys.json"_s);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Owner read and write only (0600).
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(R"({"im_app_key": ")" + imAppKey.toUtf8() + "\"}\n") > 0;
}

bool DesktopSession::startApp(const QString &program, const QString &apiBase, QString *why, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, m_home.path());
    env.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
    env.insert(u"XDG_CACHE_HOME"_s, m_home.filePath(u"cache"_s));
    const QString runtime = m_home.filePath(u"run"_s);
    // The runtime folder gets owner-only access (0700), as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.insert(u"DISPLAY"_s, m_display);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    // Removed so that these inherited variables cannot stand in for the key file and the
    // --api-base argument.
    env.remove(u"VLK_SERVICE_KEYS"_s);
    env.remove(u"VLK_API_BASE"_s);
    // Whole stacks for what the leak check reports, so that a leak inside a
    // system library that has unloaded its driver (the GL driver of the
    // display) still shows the library that the suppressions name.
    if (env.contains(u"ASAN_OPTIONS"_s))
        env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":fast_unwind_on_malloc=0"_s);

    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(env);
    m_app->setWorkingDirectory(m_home.path());
    // Standard output is dropped; standard error stays readable through appErrors.
    m_app->setStandardOutputFile(QProcess::nullDevice());
    m_app->start(program, {u"--api-base"_s, apiBase});
    if (!m_app->waitForStarted(10000)) {
        *why = u"%1 did not start: %2"_s.arg(program, m_app->errorString());
        return false;
    }
    // timeoutMs counts from a confirmed start. Each round checks for exit first, so an early crash
    // reports its stderr instead of waiting out the timeout.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (m_app->state() == QProcess::NotRunning) {
            *why = u"the application ended at start: %1"_s.arg(QString::fromLocal8Bit(appErrors()));
            return false;
        }
        m_window = mainWindow();
        if (!m_window.isEmpty())
            return true;
        QTest::qWait(200);
    }
    *why = u"no window of the application appeared on %1"_s.arg(m_display);
    return false;
}

QString DesktopSession::mainWindow()
{
    // The first visible window of the process is its key window; dialogs
    // come later.
    const QStringList windows =
        xdotool({u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(appPid())}, 5000)
            .value_or(QString())
            .split(u'\n', Qt::SkipEmptyParts);
    // Takes the first id in the order xdotool prints them; the result is empty if the search
    // failed or found nothing.
    return windows.isEmpty() ? QString() : windows.first();
}

// Closes the main window with alt+F4 and returns the exit code after a normal exit. Returns -1
// when there is no application, when it crashed, or when it had to be killed after timeoutMs.
int DesktopSession::closeApp(int timeoutMs)
{
    if (!m_app)
        return -1;
    if (m_app->state() != QProcess::NotRunning && !m_window.isEmpty()) {
        xdotool({u"windowactivate"_s, u"--sync"_s, m_window});
        key(u"alt+F4"_s);
    }
    QDeadlineTimer deadline(timeoutMs);
    // qWait runs the event loop, which lets QProcess notice the exit and update state().
    while (m_app->state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(100);
    if (m_app->state() != QProcess::NotRunning) {
        m_app->kill();
        m_app->waitForFinished(5000);
        return -1;
    }
    return m_app->exitStatus() == QProcess::NormalExit ? m_app->exitCode() : -1;
}

qint64 DesktopSession::appPid() const
{
    // Returns 0 when no application was started; QProcess also reports 0 once the process has
    // stopped.
    return m_app ? m_app->processId() : 0;
}

QByteArray DesktopSession::appErrors()
{
    return m_app ? m_app->readAllStandardError() : QByteArray();
}

bool DesktopSession::click(QPoint inWindow)
{
    // The coordinates are relative to m_window's top-left corner; button 1 is the left button.
    return xdotool({u"mousemove"_s, u"--window"_s, m_window, QString::number(inWindow.x()),
                    QString::number(inWindow.y()), u"click"_s, u"1"_s})
        .has_value();
}

// --clearmodifiers releases any held modifier keys for the length of the keystroke and then
// restores them.
bool DesktopSession::key(const QString &keys)
{
    return xdotool({u"key"_s, u"--clearmodifiers"_s, keys}).has_value();
}

bool DesktopSession::type(const QString &text)
{
    // Waits 40 ms between characters.
    return xdotool({u"type"_s, u"--delay"_s, u"40"_s, text}).has_value();
}

bool DesktopSession::wheel(QPoint inWindow, int notches)
{
    // X buttons 4 and 5 scroll up and down. For example, notches = -3 sends three clicks of button
    // 4, 80 ms apart, and notches = 2 sends two clicks of button 5.
    QStringList arguments{u"mousemove"_s, u"--window"_s, m_window, QString::number(inWindow.x()),
                          QString::number(inWindow.y()), u"click"_s, u"--repeat"_s,
                          QString::number(qAbs(notches)), u"--delay"_s, u"80"_s,
                          notches > 0 ? u"5"_s : u"4"_s};
    return xdotool(arguments).has_value();
}

QStringList DesktopSession::windowsNamed(const QString &title)
{
    // The title is escaped and anchored, so it must match a window's whole name literally: "Save
    // (1)" matches only that exact name.
    return xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s,
                    u"^"_s + QRegularExpression::escape(title) + u"$"_s})
        .value_or(QString())
        .split(u'\n', Qt::SkipEmptyParts);
}

QString DesktopSession::windowTitle(const QString &window)
{
    // The trailing newline is trimmed; a failed call gives an empty title.
    return xdotool({u"getwindowname"_s, window}).value_or(QString()).trimmed();
}

bool DesktopSession::screenshot(const QString &path)
{
    QProcess grab;
    grab.setProcessChannelMode(QProcess::MergedChannels);
    // Grabs one frame of the whole display into path, and -y overwrites any existing file. The
    // result is false if ffmpeg does not finish within 20 s or exits non-zero.
    grab.start(u"ffmpeg"_s, {u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s, u"x11grab"_s, u"-video_size"_s,
                            u"1024x768"_s, u"-i"_s, m_display, u"-frames:v"_s, u"1"_s, path});
    return grab.waitForFinished(20000) && grab.exitCode() == 0;
}

// Runs xdotool against this session's display and returns its standard output. A timeout, a crash
// or a non-zero exit gives nullopt, except for a search that found nothing.
std::optional<QString> DesktopSession::xdotool(const QStringList &arguments, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, m_display);
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(u"xdotool"_s, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(2000);
        return std::nullopt;
    }
    // A search that finds nothing ends with 1 and prints nothing: an empty
    // answer, not a failure.
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    if (tool.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    if (tool.exitCode() != 0 && !(arguments.value(0) == u"search"_s && tool.exitCode() == 1))
        return std::nullopt;
    return out;
}

} // namespace desktop
