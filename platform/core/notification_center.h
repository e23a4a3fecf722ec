#pragma once
// The named notification centre: a name, an optional object and optional user
// information, delivered synchronously on the main thread to the observers of
// that name in the order they registered. Main thread only: observers are
// screens, so a post or registration from another thread is a programming
// error (asserted in debug builds); hop with Scheduler::runOnMain first.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace platform {

struct Notification
{
    QString name;
    QVariant object;     // invalid: nil
    QVariantMap userInfo;
};

class NotificationCenter final
{
    Q_DISABLE_COPY_MOVE(NotificationCenter)
public:
    using Handler = std::function<void(const Notification &)>;
    using ObserverId = quint64;

    NotificationCenter();
    ~NotificationCenter();

    static NotificationCenter &defaultCenter();

    // Registers a handler for `name` (an empty name observes every name).
    // With a valid `object` only posts carrying an equal object are delivered.
    // When `owner` is given the observer disappears with it; an observer may be
    // added or removed while a post is being delivered (one added during a post
    // does not receive that post; one removed during it is not called again).
    ObserverId addObserver(QObject *owner, const QString &name, Handler handler,
                           const QVariant &object = {});
    void removeObserver(ObserverId id);
    void removeObserver(QObject *owner);                      // all of owner's
    void removeObserver(QObject *owner, const QString &name);  // owner's for name

    void post(const QString &name, const QVariant &object = {}, const QVariantMap &userInfo = {});

    [[nodiscard]] int observerCount(const QString &name = {}) const;

    // Tests: forget every observer.
    void reset();

private:
    struct Observer;
    struct Private;
    Private *d;
};

} // namespace platform
