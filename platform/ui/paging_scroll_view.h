#pragma once
// A horizontally paged scroll area, as the platform's scroll view with paging
// on. The pages are the content widget's width divided by the viewport's.
//
// A finger's drag moves the content with it and, when lifted, settles on the
// nearest page; a drag of a fifth of a page turns the page in its direction,
// as a flick would. A horizontal wheel turns one page per notch; a touchpad's
// scroll settles on the nearest page when it ends or pauses. A press and
// release without a drag is a tap: it reaches the widget under the finger as
// usual (a page that is a button gets its click); a drag never does. The
// content does not bounce past the first or last page; moves are immediate.

#include <QPoint>
#include <QScrollArea>

#include "platform/core/scheduler.h"

namespace platform {

class PagingScrollView final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagingScrollView)
public:
    // The pause after a touchpad scroll's last step that settles it.
    static constexpr qint64 kWheelSettleMs = 150;

    explicit PagingScrollView(QWidget *parent = nullptr);

    [[nodiscard]] int pageWidth() const;
    [[nodiscard]] int numberOfPages() const;
    // The page nearest to what is shown.
    [[nodiscard]] int currentPage() const;
    // Shows `page` (bounded to the pages there are) at once.
    void setCurrentPage(int page);

Q_SIGNALS:
    // A drag or a scroll came to rest on `page`.
    void pageSettled(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void watch(QWidget *widget);
    void settle(int page);
    void settleNearest();
    [[nodiscard]] int maximumOffset() const;

    QPoint m_pressAt;
    int m_pressOffset = 0;
    bool m_tracking = false;
    bool m_dragging = false;
    int m_wheelSteps = 0;
    Scheduler::TimerId m_wheelSettle = 0;
    Scheduler *m_wheelScheduler = nullptr;
};

} // namespace platform
