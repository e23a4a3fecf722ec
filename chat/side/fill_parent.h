#pragma once
// Keeps a child view as large as another view (its parent, or the view it
// covers): it takes that view's rectangle now and at each of its resizes.
// The keeper is the child's, and goes with it.

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace chat {

inline void keepFilling(QWidget *child, QWidget *filled)
{
    class Keeper final : public QObject
    {
    public:
        explicit Keeper(QWidget *child) : QObject(child), m_child(child) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                m_child->setGeometry(static_cast<QWidget *>(watched)->rect());
            return false;
        }

    private:
        QWidget *m_child;
    };
    filled->installEventFilter(new Keeper(child));
    child->setGeometry(filled->rect());
}

} // namespace chat
