/*
 * Lets a viewer close on Esc, Back or Alt+Left through an application-wide key filter owned by the
 * view. The filter looks at key presses and shortcut overrides sent to any widget in the view's
 * window. It checks that the view is visible, that no alert is up and that no visible sibling
 * layer covers it. Then it swallows both events and closes on the press.
 */
#include "chat/side/closes_on_back_keys.h"

#include "platform/kit/alert.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace chat {

namespace {

bool isBackKey(const QKeyEvent *event)
{
    // The keypad flag is ignored, so keypad keys count like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Left:
        return modifiers == Qt::AltModifier;
    default:
        return false;
    }
}

class BackKeysWatcher final : public QObject
{
public:
    BackKeysWatcher(QWidget *view, std::function<void()> close)
        : QObject(view), m_view(view), m_close(std::move(close))
    {
        // Filtering the whole application catches keys whichever widget of the window has focus;
        // with the view as parent, the filter is removed along with the view.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *receiver = qobject_cast<QWidget *>(watched);
        if (!isBackKey(key) || !receiver || receiver->window() != m_view->window() || !hasTheKeys())
            return false;
        // Claimed before the window's own shortcut for Alt+Left can take it;
        // the key press that follows closes the viewer.
        key->accept();
        // A held key closes once: its repeats are swallowed but do nothing.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && m_close)
            m_close();
        return true;
    }

private:
    bool hasTheKeys() const
    {
        if (!m_view->isVisible() || !kit::AlertPresenter::instance().alerts().isEmpty())
            return false;
        QWidget *window = m_view->window();
        QWidget *layer = m_view;
        while (layer->parentWidget() && layer->parentWidget() != window)
            layer = layer->parentWidget();
        // Nothing laid over the whole window after it.
        const QObjectList children = window->children();
        // Later children stack above earlier ones; a layer not found gives a start of 0, which
        // skips the loop, so it counts as on top.
        for (qsizetype i = children.indexOf(layer) + 1; i > 0 && i < children.size(); ++i) {
            auto *above = qobject_cast<QWidget *>(children.at(i));
            if (above && above->isVisible() && above->geometry().contains(layer->geometry()))
                return false;
        }
        return true;
    }

    QWidget *m_view;
    std::function<void()> m_close;
};

} // namespace

void closesOnBackKeys(QWidget *view, std::function<void()> close)
{
    if (view)
        new BackKeysWatcher(view, std::move(close));
}

} // namespace chat
