#include "platform/kit/input_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace kit {

namespace {

constexpr char kName[] = "vlk-input-guard";

class InputGuard final : public QObject
{
public:
    explicit InputGuard(QObject *parent) : QObject(parent) { setObjectName(QString::fromLatin1(kName)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyRelease:
            noteRelease(static_cast<const QKeyEvent *>(event));
            return false;
        case QEvent::ShortcutOverride:
            // Taken as a plain key by the focus: no shortcut runs on a
            // repeat.
            if (!isUnmarkedRepeat(static_cast<const QKeyEvent *>(event)))
                return false;
            event->accept();
            return true;
        case QEvent::KeyPress:
            // Caught where it enters, at its window.
            return watched->isWindowType() && isUnmarkedRepeat(static_cast<const QKeyEvent *>(event))
                   && passOnMarked(watched, static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    void noteRelease(const QKeyEvent *release)
    {
        if (release->timestamp() == 0)
            return;
        m_releasedKey = release->key();
        m_releasedAt = release->timestamp();
    }

    // A press at the time stamp of the release of the same key just before
    // it: the keyboard repeating a held key, not marked as such.
    [[nodiscard]] bool isUnmarkedRepeat(const QKeyEvent *press) const
    {
        return !press->isAutoRepeat() && press->timestamp() != 0 && press->timestamp() == m_releasedAt
               && press->key() == m_releasedKey;
    }

    // The press goes on into `window` as the repeat it is.
    static bool passOnMarked(QObject *window, QKeyEvent *press)
    {
        QKeyEvent marked(press->type(), press->key(), press->modifiers(), press->nativeScanCode(),
                         press->nativeVirtualKey(), press->nativeModifiers(), press->text(), true, press->count(),
                         press->device());
        marked.setTimestamp(press->timestamp());
        QCoreApplication::sendEvent(window, &marked);
        press->setAccepted(marked.isAccepted());
        return true;
    }

    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
};

} // namespace

void guardRepeatedInput()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<QObject *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new InputGuard(app));
}

} // namespace kit
