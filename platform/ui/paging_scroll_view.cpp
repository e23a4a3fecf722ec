#include "platform/ui/paging_scroll_view.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace platform {

namespace {
// How far a finger moves before a press becomes a drag rather than a tap.
constexpr int kDragStart = 10;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
} // namespace

PagingScrollView::PagingScrollView(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    // Presses land on the pages (often buttons) inside the viewport: every
    // widget there is watched, so that a drag moves the pages whichever one
    // the finger went down on.
    watch(viewport());
}

int PagingScrollView::pageWidth() const
{
    return viewport()->width();
}

int PagingScrollView::numberOfPages() const
{
    const int w = pageWidth();
    if (!widget() || w <= 0)
        return 0;
    return qMax(1, (widget()->width() + w - 1) / w);
}

int PagingScrollView::currentPage() const
{
    const int w = pageWidth();
    return w > 0 ? (horizontalScrollBar()->value() + w / 2) / w : 0;
}

void PagingScrollView::setCurrentPage(int page)
{
    const int last = qMax(0, numberOfPages() - 1);
    horizontalScrollBar()->setValue(qBound(0, page, last) * pageWidth());
}

int PagingScrollView::maximumOffset() const
{
    return horizontalScrollBar()->maximum();
}

void PagingScrollView::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        watch(child);
}

void PagingScrollView::settle(int page)
{
    setCurrentPage(page);
    Q_EMIT pageSettled(currentPage());
}

void PagingScrollView::settleNearest()
{
    settle(currentPage());
}

bool PagingScrollView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_tracking = true;
        m_dragging = false;
        m_pressAt = mouse->globalPosition().toPoint();
        m_pressOffset = horizontalScrollBar()->value();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_tracking || !(mouse->buttons() & Qt::LeftButton))
            break;
        const int dx = mouse->globalPosition().toPoint().x() - m_pressAt.x();
        if (!m_dragging && qAbs(dx) >= kDragStart) {
            m_dragging = true;
            // The page the finger went down on is no longer being tapped.
            for (QObject *o = watched; o && o != this; o = o->parent()) {
                if (auto *button = qobject_cast<QAbstractButton *>(o))
                    button->setDown(false);
            }
        }
        if (!m_dragging)
            break;
        // No bouncing: the content stops at the first and the last page.
        horizontalScrollBar()->setValue(qBound(0, m_pressOffset - dx, maximumOffset()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_tracking || mouse->button() != Qt::LeftButton)
            break;
        m_tracking = false;
        if (!m_dragging)
            break;
        m_dragging = false;
        const int w = pageWidth();
        const int startPage = w > 0 ? (m_pressOffset + w / 2) / w : 0;
        const int moved = m_pressAt.x() - mouse->globalPosition().toPoint().x();
        int page = currentPage();
        // A fifth of a page is enough to turn it, as a flick would.
        if (page == startPage && qAbs(moved) > w / 5)
            page += moved > 0 ? 1 : -1;
        settle(page);
        // A drag is never a tap: the page under the finger gets no click.
        return true;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void PagingScrollView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // A horizontal pager: a wheel that only turns vertically pages as well.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const bool touchpad = !pixels.isNull() || event->phase() != Qt::NoScrollPhase;
    if (!touchpad) {
        m_wheelSteps += angle.x() != 0 ? angle.x() : angle.y();
        while (qAbs(m_wheelSteps) >= kWheelNotch) {
            const int step = m_wheelSteps < 0 ? 1 : -1;
            m_wheelSteps += step * kWheelNotch;
            settle(currentPage() + step);
        }
        return;
    }
    const int dx = pixels.x() != 0 ? pixels.x() : pixels.y();
    horizontalScrollBar()->setValue(qBound(0, horizontalScrollBar()->value() - dx, maximumOffset()));
    Scheduler &scheduler = Scheduler::instance();
    if (m_wheelSettle && m_wheelScheduler == &scheduler)
        scheduler.cancel(m_wheelSettle);
    m_wheelSettle = 0;
    if (event->phase() == Qt::ScrollEnd) {
        settleNearest();
        return;
    }
    // A touchpad that stops without saying so settles after a short pause.
    m_wheelScheduler = &scheduler;
    m_wheelSettle = scheduler.after(kWheelSettleMs, this, [this] {
        m_wheelSettle = 0;
        settleNearest();
    });
}

} // namespace platform
