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

#include <QByteArray>
#include <QObject>
#include <QString>

class AppDelegate;
class QLocalServer;

namespace launch {

class PushInbox final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PushInbox)
public:
    explicit PushInbox(AppDelegate &delegate, QObject *parent = nullptr);
    ~PushInbox() override;

    // "<runtime folder>/vlk_app-push-<hash of the settings folder>".
    [[nodiscard]] static QString defaultName();
    [[nodiscard]] static QString nameFor(const QString &settingsFolder);
    // False when a live instance answers on `name` (it keeps it), or when
    // the socket cannot be made.
    bool listen(const QString &name = defaultName());
    [[nodiscard]] bool isListening() const;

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
    AppDelegate &m_delegate;
    QLocalServer *m_server;
};

} // namespace launch
