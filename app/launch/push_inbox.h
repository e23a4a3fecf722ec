#pragma once
// A local socket through which the run command hands push payloads to the
// running application (this desktop stand-in has no push service). One JSON
// object per line: {"state": "active" | "background" | "inactive",
// "payload": {...}}; the state defaults to "active". {"raise": true} asks the
// running window to come to the front (a second launch on the same data).
//
// The socket lives in the user's runtime folder (user-only), one per
// settings folder: two homes or two data folders never share one. An inbox
// takes its name over only when no live instance answers on it, so a second
// instance never steals the first one's pushes.
//
// Plain AF_UNIX stream sockets (Qt Core only: the check runs before the first
// frame, without the network library). A name without a leading "/" lives in
// QDir::tempPath(), as QLocalServer puts it, so builds on either side find
// each other. The socket file is user-only (0700); a line longer than
// kMaxLineBytes drops its connection, as does silence for kIdleTimeoutMs;
// beyond kMaxConnections the oldest connection is dropped.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class AppDelegate;
class QSocketNotifier;

namespace launch {

class PushInbox final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PushInbox)
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    static constexpr qint64 kIdleTimeoutMs = 5000;
    static constexpr int kMaxConnections = 16;

    explicit PushInbox(AppDelegate &delegate, QObject *parent = nullptr);
    ~PushInbox() override;

    // "<runtime folder>/vlk_app-push-<hash of the settings folder>".
    [[nodiscard]] static QString defaultName();
    [[nodiscard]] static QString nameFor(const QString &settingsFolder);
    // The socket file of `name`: itself when absolute, else in the temporary
    // folder.
    [[nodiscard]] static QString socketPath(const QString &name);
    // False when a live instance answers on `name` (it keeps it), or when
    // the socket cannot be made (a path too long for a socket address among
    // them). A file left on `name` by an instance that is gone is replaced.
    bool listen(const QString &name = defaultName());
    [[nodiscard]] bool isListening() const;
    // Stops listening and ends every connection; the socket file goes while
    // it is still the one this inbox made.
    void close();
    // Connections accepted and not yet closed.
    [[nodiscard]] int connectionCount() const;

    // Hands one line to the inbox; false when it is not a valid message.
    bool deliverLine(const QByteArray &line);

    // True when a live instance answers on `name`.
    [[nodiscard]] static bool answers(const QString &name);
    // Asks the instance on `name` to raise its window; false when none
    // answers.
    static bool raiseRunning(const QString &name);

    // The client side: sends one payload (JSON object text) to the inbox
    // `name`. Returns an exit status: 0 sent, 1 no application listening,
    // 2 not a JSON object or an unknown state.
    static int send(const QString &name, const QByteArray &payloadJson, const QString &state);

Q_SIGNALS:
    // Another launch on the same data asked for the window.
    void raiseRequested();

private:
    struct Connection;
    void acceptPending();
    void readFrom(Connection *connection);
    void armIdleTimer(Connection *connection);
    void drop(Connection *connection);

    AppDelegate &m_delegate;
    int m_listenFd = -1;
    QByteArray m_socketFile;
    // The socket file as bound: it is removed on close only while it is still ours.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    QSocketNotifier *m_listenNotifier = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

} // namespace launch
