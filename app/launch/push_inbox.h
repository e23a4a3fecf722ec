#pragma once
// A local socket through which the run command hands push payloads to the
// running application (this desktop stand-in has no push service). One JSON
// object per line: {"state": "active" | "background" | "inactive",
// "payload": {...}}; the state defaults to "active". Only the same user can
// reach the socket.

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

    // "vlk_app-push-<user>".
    [[nodiscard]] static QString defaultName();
    bool listen(const QString &name = defaultName());

    // Hands one line to the inbox; false when it is not a valid message.
    bool deliverLine(const QByteArray &line);

    // The client side: sends one payload (JSON object text) to the inbox
    // `name`. Returns an exit status: 0 sent, 1 no application listening,
    // 2 not a JSON object or an unknown state.
    static int send(const QString &name, const QByteArray &payloadJson, const QString &state);

private:
    AppDelegate &m_delegate;
    QLocalServer *m_server;
};

} // namespace launch
