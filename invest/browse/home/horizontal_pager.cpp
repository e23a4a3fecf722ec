/*
 * Pages a row of child widgets by moving one content widget left by the current offset. Every
 * change of offset goes through setContentOffsetX, which clamps it to the content width and emits
 * pageChanged when the rounded page changes. A release after a drag of at least 40 pixels steps
 * one page.
 */
#include "invest/browse/home/horizontal_pager.h"

#include <QMouseEvent>

namespace invest {

namespace {
constexpr int kPageDragDistance = 40;
}

HorizontalPager::HorizontalPager(QWidget *parent) : QWidget(parent), m_content(new QWidget(this)) {}

void HorizontalPager::setContentWidth(int width)
{
    m_contentWidth = qMax(0, width);
    // The content is never narrower than the view, so a short row still fills it.
    m_content->resize(qMax(m_contentWidth, this->width()), height());
    setContentOffsetX(m_offset);
}

void HorizontalPager::setContentOffsetX(int x)
{
    const int limit = qMax(0, m_contentWidth - width());
    const int before = currentPage();
    m_offset = qBound(0, x, limit);
    m_content->move(-m_offset, 0);
    if (currentPage() != before)
        Q_EMIT pageChanged(currentPage());
}

void HorizontalPager::scrollRectToVisible(const QRect &rect, bool animated)
{
    m_lastAnimated = animated;
    int x = m_offset;
    if (rect.left() < x)
        x = rect.left();
    else if (rect.right() + 1 > x + width())
        x = rect.right() + 1 - width();
    setContentOffsetX(x);
}

int HorizontalPager::currentPage() const
{
    const int page = pageWidth();
    // Rounds to the nearest page: with 300-wide pages an offset of 150 is page 1 and 149 is page
    // 0.
    return page > 0 ? (m_offset + page / 2) / page : 0;
}

void HorizontalPager::resizeEvent(QResizeEvent *)
{
    m_content->resize(qMax(m_contentWidth, width()), height());
    setContentOffsetX(m_offset);
}

void HorizontalPager::mousePressEvent(QMouseEvent *event)
{
    m_pressX = event->position().toPoint().x();
}

void HorizontalPager::mouseReleaseEvent(QMouseEvent *event)
{
    const int moved = event->position().toPoint().x() - m_pressX;
    if (qAbs(moved) < kPageDragDistance)
        return;
    // A leftward drag (negative) goes to the next page; the clamp in setContentOffsetX holds the
    // first and last pages in bounds.
    const int page = currentPage() + (moved < 0 ? 1 : -1);
    setContentOffsetX(page * pageWidth());
}

} // namespace invest
