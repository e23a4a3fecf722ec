#include "platform/kit/input_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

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
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return filterClick(watched, static_cast<QMouseEvent *>(event));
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

    // Clicks. A mouse event comes to its window first, then to the widget
    // under the pointer (and on to that widget's parents while they ignore
    // it): the first widget after the window is the one it went to.

    enum class Arrival { None, Press, DoubleClick, Release };

    bool filterClick(QObject *watched, QMouseEvent *event)
    {
        if (watched->isWindowType()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                m_arrival = Arrival::Press;
                break;
            case QEvent::MouseButtonDblClick:
                m_arrival = Arrival::DoubleClick;
                break;
            default:
                m_arrival = Arrival::Release;
                // The release of a second click gone nowhere goes nowhere.
                m_dropRelease = std::exchange(m_dropNextRelease, false);
                break;
            }
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || m_arrival == Arrival::None)
            return false;
        bool drop = false;
        switch (std::exchange(m_arrival, Arrival::None)) {
        case Arrival::Press:
            m_pressed = widget;
            break;
        case Arrival::DoubleClick:
            drop = widget != m_pressed;
            m_dropNextRelease = drop;
            break;
        case Arrival::Release:
            drop = std::exchange(m_dropRelease, false);
            break;
        case Arrival::None:
            break;
        }
        if (drop)
            event->accept();
        return drop;
    }

    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    Arrival m_arrival = Arrival::None;
    // The widget the last press went to.
    QPointer<QWidget> m_pressed;
    bool m_dropNextRelease = false;
    bool m_dropRelease = false;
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
