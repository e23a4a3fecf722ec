#include "platform/core/notification_center.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <vector>

namespace platform {

struct NotificationCenter::Observer
{
    ObserverId id = 0;
    QString name;
    QVariant object;
    Handler handler;
    QObject *ownerKey = nullptr; // identity, still comparable once destroyed
    QPointer<QObject> owner;     // liveness
    QMetaObject::Connection ownerConnection;
    bool removed = false;

    [[nodiscard]] bool alive() const { return !removed && (!ownerKey || owner); }
};

struct NotificationCenter::Private
{
    // Registration order; shared so that a post in progress keeps the
    // observers (and their handlers) it is calling alive while they go away.
    std::vector<std::shared_ptr<Observer>> observers;
    ObserverId nextId = 1;

    void erase(const std::shared_ptr<Observer> &observer)
    {
        observer->removed = true;
        QObject::disconnect(observer->ownerConnection);
    }

    template <typename Pred>
    void removeIf(Pred pred)
    {
        // Handlers are destroyed only after the list is consistent again: a
        // handler's captures may own objects whose destruction re-enters here.
        std::vector<std::shared_ptr<Observer>> gone;
        std::erase_if(observers, [&](const std::shared_ptr<Observer> &o) {
            if (!pred(*o))
                return false;
            erase(o);
            gone.push_back(o);
            return true;
        });
    }
};

namespace {

void assertMainThread()
{
    // Delivery is synchronous on the caller's thread, and observers are
    // screens: a post from any other thread is a programming error.
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "NotificationCenter", "used off the main thread");
}

} // namespace

NotificationCenter::NotificationCenter() : d(new Private) {}

NotificationCenter::~NotificationCenter()
{
    reset();
    delete d;
}

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(QObject *owner, const QString &name, Handler handler,
                                                               const QVariant &object)
{
    assertMainThread();
    auto observer = std::make_shared<Observer>();
    observer->id = d->nextId++;
    observer->name = name;
    observer->object = object;
    observer->handler = std::move(handler);
    if (owner) {
        observer->ownerKey = owner;
        observer->owner = owner;
        const ObserverId id = observer->id;
        // No context object: the centre is not a QObject. The connection is
        // cut whenever the observer goes, so it never outlives the centre.
        observer->ownerConnection = QObject::connect(owner, &QObject::destroyed, [this, id] { removeObserver(id); });
    }
    d->observers.push_back(std::move(observer));
    return d->observers.back()->id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    d->removeIf([id](const Observer &o) { return o.id == id; });
}

void NotificationCenter::removeObserver(QObject *owner)
{
    if (!owner)
        return;
    d->removeIf([owner](const Observer &o) { return o.ownerKey == owner; });
}

void NotificationCenter::removeObserver(QObject *owner, const QString &name)
{
    if (!owner)
        return;
    d->removeIf([owner, &name](const Observer &o) { return o.ownerKey == owner && o.name == name; });
}

void NotificationCenter::post(const QString &name, const QVariant &object, const QVariantMap &userInfo)
{
    assertMainThread();
    // Snapshot the matching observers: one added during the post does not
    // receive it, one removed during it is skipped through `removed`.
    std::vector<std::shared_ptr<Observer>> targets;
    for (const auto &o : d->observers) {
        if (!o->name.isEmpty() && o->name != name)
            continue;
        if (o->object.isValid() && !(object.isValid() && o->object == object))
            continue;
        targets.push_back(o);
    }
    if (targets.empty())
        return;
    const Notification notification{name, object, userInfo};
    for (const auto &o : targets) {
        if (o->alive() && o->handler)
            o->handler(notification);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    int count = 0;
    for (const auto &o : d->observers) {
        if (o->alive() && (name.isEmpty() || o->name == name))
            ++count;
    }
    return count;
}

void NotificationCenter::reset()
{
    d->removeIf([](const Observer &) { return true; });
}

} // namespace platform
