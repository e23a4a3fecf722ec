#include "app/launch/push_inbox.h"

#include "app/launch/app_delegate.h"
#include "app/launch/push_delivery.h"
#include "platform/core/scheduler.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPushInbox, "vlk.launch.push")

namespace launch {

namespace {
constexpr int kConnectTimeoutMs = 2000;
// A live instance accepts at once; a name left behind refuses at once.
constexpr int kProbeTimeoutMs = 300;
// Waiting connections the kernel queues before a client is told to retry.
constexpr int kBacklog = 16;
constexpr qsizetype kReadChunk = 16 * 1024;
// Reads per wake-up, so that one busy client cannot hold the event loop.
constexpr int kChunksPerWake = 16;

// The socket address of `file`; none when the path does not fit.
std::optional<sockaddr_un> addressOf(const QByteArray &file)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (file.isEmpty() || file.contains('\0') || size_t(file.size()) + 1 > sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, file.constData(), size_t(file.size()) + 1);
    return address;
}

int openSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

void closeDescriptor(int fd)
{
    // Linux frees the descriptor even when close() is interrupted: no retry.
    if (fd >= 0)
        ::close(fd);
}

// Waits until `fd` is ready for `events`; false on time-out or error.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready > 0)
            return (entry.revents & events) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// A connected descriptor to the socket file `file`, or -1 when nobody
// listens there before `deadline`.
int connectTo(const QByteArray &file, const QDeadlineTimer &deadline)
{
    const std::optional<sockaddr_un> address = addressOf(file);
    if (!address)
        return -1;
    for (;;) {
        const int fd = openSocket();
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) == 0)
            return fd;
        const int error = errno;
        if (error == EINTR || error == EINPROGRESS || error == EALREADY) {
            int pending = 0;
            socklen_t length = sizeof(pending);
            if (waitFor(fd, POLLOUT, deadline) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) == 0
                && pending == 0)
                return fd;
            closeDescriptor(fd);
            return -1;
        }
        closeDescriptor(fd);
        // EAGAIN: the listener's queue is full; it is alive, so try again.
        if (error != EAGAIN || deadline.hasExpired())
            return -1;
        QThread::msleep(10);
    }
}

bool writeAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + written, size_t(data.size() - written), MSG_NOSIGNAL);
        if (n >= 0) {
            written += n;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Sends `line` to the inbox `name`: 0 sent, 1 nobody listening (or the
// line could not be handed over).
int sendLine(const QString &name, const QByteArray &line, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const int fd = connectTo(QFile::encodeName(PushInbox::socketPath(name)), deadline);
    if (fd < 0)
        return 1;
    const bool sent = writeAll(fd, line, QDeadlineTimer(kConnectTimeoutMs));
    closeDescriptor(fd);
    return sent ? 0 : 1;
}
} // namespace

struct PushInbox::Connection
{
    int fd = -1;
    QByteArray buffer;
    // A child of the inbox; it may be the sender of the signal being handled
    // when its connection is dropped, so it goes later.
    std::unique_ptr<QSocketNotifier, void (*)(QSocketNotifier *)> notifier{nullptr, [](QSocketNotifier *n) {
                                                                               n->setEnabled(false);
                                                                               n->deleteLater();
                                                                           }};
    platform::Scheduler::TimerId idleTimer = 0;
};

PushInbox::PushInbox(AppDelegate &delegate, QObject *parent)
    : QObject(parent), m_delegate(delegate)
{
}

PushInbox::~PushInbox()
{
    close();
}

QString PushInbox::defaultName()
{
    return nameFor(QFileInfo(platform::SettingsStore::defaultFilePath()).absolutePath());
}

QString PushInbox::nameFor(const QString &settingsFolder)
{
    // Qt makes the runtime folder user-only (0700) or refuses it.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(settingsFolder).toUtf8(), QCryptographicHash::Sha256);
    return folder + QStringLiteral("/vlk_app-push-") + QString::fromLatin1(key.toHex().left(16));
}

QString PushInbox::socketPath(const QString &name)
{
    if (name.startsWith(u'/'))
        return name;
    return QDir::cleanPath(QDir::tempPath()) + u'/' + name;
}

bool PushInbox::answers(const QString &name)
{
    const int fd = connectTo(QFile::encodeName(socketPath(name)), QDeadlineTimer(kProbeTimeoutMs));
    closeDescriptor(fd);
    return fd >= 0;
}

bool PushInbox::raiseRunning(const QString &name)
{
    return sendLine(name, QByteArrayLiteral("{\"raise\":true}\n"), kProbeTimeoutMs) == 0;
}

bool PushInbox::listen(const QString &name)
{
    close();
    const QString path = socketPath(name);
    const QByteArray file = QFile::encodeName(path);
    if (!addressOf(file)) {
        qCWarning(lcPushInbox) << "the push inbox's path is too long for a local socket:" << path;
        return false;
    }
    // A live instance keeps its inbox; only a name left by one that is gone
    // is taken over.
    if (answers(name)) {
        qCWarning(lcPushInbox) << "another instance receives the pushes on" << name;
        return false;
    }
    // The socket is bound in a private folder, made user-only there, then
    // moved onto its name (replacing a file left behind): it is never
    // reachable with looser rights, whatever the umask.
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath()) + "/.vlk_app-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        qCWarning(lcPushInbox) << "cannot listen for pushes on" << name << std::strerror(errno);
        return false;
    }
    const QByteArray bound = folder + "/s";
    const std::optional<sockaddr_un> address = addressOf(bound);
    const int fd = address ? openSocket() : -1;
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) == 0
                    && ::chmod(bound.constData(), S_IRWXU) == 0 && ::listen(fd, kBacklog) == 0
                    && ::rename(bound.constData(), file.constData()) == 0;
    const int error = errno;
    ::unlink(bound.constData());
    ::rmdir(folder.constData());
    struct stat info{};
    if (!ok || ::stat(file.constData(), &info) != 0) {
        qCWarning(lcPushInbox) << "cannot listen for pushes on" << name << std::strerror(ok ? errno : error);
        closeDescriptor(fd);
        return false;
    }
    m_listenFd = fd;
    m_socketFile = file;
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    m_listenNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_listenNotifier, &QSocketNotifier::activated, this, &PushInbox::acceptPending);
    return true;
}

bool PushInbox::isListening() const
{
    return m_listenFd >= 0;
}

int PushInbox::connectionCount() const
{
    return int(m_connections.size());
}

void PushInbox::close()
{
    while (!m_connections.empty())
        drop(m_connections.front().get());
    if (m_listenFd < 0)
        return;
    delete m_listenNotifier;
    m_listenNotifier = nullptr;
    closeDescriptor(m_listenFd);
    m_listenFd = -1;
    // Only our own socket file goes: a later instance may have replaced it.
    struct stat info{};
    if (::lstat(m_socketFile.constData(), &info) == 0 && quint64(info.st_dev) == m_device
        && quint64(info.st_ino) == m_inode)
        ::unlink(m_socketFile.constData());
    m_socketFile.clear();
}

void PushInbox::acceptPending()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                qCWarning(lcPushInbox) << "cannot accept a push connection:" << std::strerror(errno);
            return;
        }
        // Connections that say nothing do not pile up: the oldest one goes.
        if (int(m_connections.size()) >= kMaxConnections)
            drop(m_connections.front().get());
        auto connection = std::make_unique<Connection>();
        Connection *raw = connection.get();
        raw->fd = fd;
        raw->notifier.reset(new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this));
        connect(raw->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { readFrom(raw); });
        m_connections.push_back(std::move(connection));
        armIdleTimer(raw);
    }
}

void PushInbox::armIdleTimer(Connection *connection)
{
    platform::Scheduler &scheduler = platform::Scheduler::instance();
    if (connection->idleTimer)
        scheduler.cancel(connection->idleTimer);
    connection->idleTimer =
        scheduler.after(kIdleTimeoutMs, connection->notifier.get(), [this, connection] { drop(connection); });
}

void PushInbox::readFrom(Connection *connection)
{
    QList<QByteArray> lines;
    bool finished = false;
    bool received = false;
    for (int chunk = 0; chunk < kChunksPerWake && !finished; ++chunk) {
        const qsizetype before = connection->buffer.size();
        connection->buffer.resize(before + kReadChunk);
        const ssize_t n = ::recv(connection->fd, connection->buffer.data() + before, size_t(kReadChunk), 0);
        connection->buffer.resize(before + std::max<qsizetype>(0, n));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            finished = errno != EAGAIN && errno != EWOULDBLOCK;
            break;
        }
        // The peer has closed: what it sent in whole lines still counts.
        finished = n == 0;
        received = received || n > 0;
        qsizetype start = 0;
        for (qsizetype end; (end = connection->buffer.indexOf('\n', start)) >= 0; start = end + 1) {
            if (end - start > kMaxLineBytes) {
                finished = true;
                break;
            }
            lines.append(connection->buffer.mid(start, end - start));
        }
        connection->buffer.remove(0, start);
        // A line longer than any message ends its connection.
        if (connection->buffer.size() > kMaxLineBytes) {
            qCWarning(lcPushInbox) << "a push line longer than" << kMaxLineBytes << "bytes; connection closed";
            finished = true;
        }
    }
    if (finished)
        drop(connection);
    else if (received)
        armIdleTimer(connection);
    // Delivery may show an alert: the connection is not touched after it.
    for (const QByteArray &line : std::as_const(lines))
        deliverLine(line);
}

void PushInbox::drop(Connection *connection)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [connection](const std::unique_ptr<Connection> &c) { return c.get() == connection; });
    if (it == m_connections.end())
        return;
    if (connection->idleTimer)
        platform::Scheduler::instance().cancel(connection->idleTimer);
    closeDescriptor(connection->fd);
    m_connections.erase(it);
}

bool PushInbox::deliverLine(const QByteArray &line)
{
    const std::optional<QJsonValue> parsed = platform::parseJson(line.trimmed());
    if (!parsed || !parsed->isObject())
        return false;
    const QJsonObject message = parsed->toObject();
    if (message.value(QLatin1String("raise")).toBool()) {
        Q_EMIT raiseRequested();
        return true;
    }
    const QJsonValue payload = message.value(QLatin1String("payload"));
    if (!payload.isObject())
        return false;
    const QString stateText = message.value(QLatin1String("state")).toString(QStringLiteral("active"));
    const std::optional<kit::ApplicationState> state = applicationStateFromText(stateText);
    if (!state)
        return false;
    deliverRemoteNotification(kit::Application::shared(), m_delegate, payload.toObject().toVariantMap(), *state);
    return true;
}

int PushInbox::send(const QString &name, const QByteArray &payloadJson, const QString &state)
{
    const std::optional<QJsonValue> payload = platform::parseJson(payloadJson);
    if (!payload || !payload->isObject() || !applicationStateFromText(state))
        return 2;
    QJsonObject message;
    message.insert(QStringLiteral("state"), state);
    message.insert(QStringLiteral("payload"), *payload);
    return sendLine(name, QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n', kConnectTimeoutMs);
}

} // namespace launch
