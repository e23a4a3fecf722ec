#include "app/launch/first_frame_watch.h"

#include "platform/core/first_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace launch {

namespace {

// Watches the whole application: the window itself may get no paint event
// of its own when its children cover it.
class FirstPaintFilter final : public QObject
{
public:
    FirstPaintFilter(QWidget *window, bool exitThen) : QObject(qApp), m_window(window), m_exitThen(exitThen) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || m_seen)
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!m_window || widget->window() != m_window)
            return false;
        m_seen = true;
        // The paint runs after this filter and the flush right after it: the
        // next turn of the event loop sees the frame on the screen.
        QTimer::singleShot(0, this, [this] {
            qApp->removeEventFilter(this);
            if (m_exitThen)
                QCoreApplication::exit(0);
            else
                platform::FirstFrame::markPainted();
            deleteLater();
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_exitThen;
    bool m_seen = false;
};

} // namespace

void watchFirstFrame(QWidget *window, bool exitThen)
{
    if (!window || !qApp || platform::FirstFrame::isPainted())
        return;
    qApp->installEventFilter(new FirstPaintFilter(window, exitThen));
}

bool exitAfterFirstFrameRequested()
{
    return qEnvironmentVariable(kExitAfterFirstFrameVariable) == QLatin1String("1");
}

} // namespace launch
