#include "platform/ui/card_stack_view.h"

#include "platform/kit/keyboard_stops.h"
#include "platform/ui/gesture_arena.h"

#include <QMouseEvent>
#include <QPointer>

namespace platform {

CardStackView::CardStackView(QWidget *parent) : QWidget(parent)
{
    gestures::setHandlesOwnClicks(this);
    // Space or Enter taps the top card.
    kit::setClickableByKeys(this, [this] {
        if (m_delegate && !m_cards.isEmpty())
            m_delegate->cardStack_didTapCardAtIndex(this, m_cards.first().index);
    });
}

CardStackView::~CardStackView() = default;

void CardStackView::reloadData()
{
    for (const Card &card : std::as_const(m_cards)) {
        if (card.view)
            card.view->deleteLater();
    }
    m_cards.clear();
    m_total = m_dataSource ? qMax(0, m_dataSource->numberOfCardsInCardStack(this)) : 0;
    for (int i = 0; i < m_total; ++i) {
        QWidget *view = m_dataSource->cardStack_viewForCardAtIndex(this, i);
        if (!view)
            continue;
        const QRect home = view->geometry();
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_cards.append({view, home, i});
    }
    layoutCards();
}

QList<QWidget *> CardStackView::cards() const
{
    QList<QWidget *> views;
    for (const Card &card : m_cards) {
        if (card.view)
            views.append(card.view);
    }
    return views;
}

int CardStackView::topCardIndex() const
{
    return m_cards.isEmpty() ? -1 : m_cards.first().index;
}

QWidget *CardStackView::topCard() const
{
    return m_cards.isEmpty() ? nullptr : m_cards.first().view.data();
}

void CardStackView::layoutCards()
{
    // Bottom first, so the top card ends up above the others.
    for (qsizetype i = m_cards.size() - 1; i >= 0; --i) {
        const Card &card = m_cards.at(i);
        if (!card.view)
            continue;
        if (i > kVisibleBeneath) {
            card.view->hide();
            continue;
        }
        // The cards beneath peek out above the top one, each a little
        // narrower.
        const int step = int(i) * kStackOffset;
        card.view->setGeometry(card.home.adjusted(step, -step, -step, -step));
        card.view->show();
        card.view->raise();
    }
}

void CardStackView::moveTopCardInDirection(int direction, bool automatic)
{
    if (m_cards.isEmpty())
        return;
    const Card thrown = m_cards.takeFirst();
    if (thrown.view) {
        thrown.view->hide();
        thrown.view->deleteLater();
    }
    m_lastThrow = direction;
    m_lastAutomatic = automatic;
    layoutCards();
    if (m_cards.isEmpty() && m_delegate)
        m_delegate->cardStackDidRunOutOfCards(this);
}

int CardStackView::directionOf(QPoint moved, int distance)
{
    if (qAbs(moved.x()) >= qAbs(moved.y())) {
        if (qAbs(moved.x()) < distance)
            return kCardDirectionNone;
        return moved.x() < 0 ? kCardLeft : kCardRight;
    }
    if (qAbs(moved.y()) < distance)
        return kCardDirectionNone;
    return moved.y() < 0 ? kCardUp : kCardDown;
}

void CardStackView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_pressAt = event->position().toPoint();
    QWidget *top = topCard();
    m_onCard = top && top->geometry().contains(m_pressAt);
}

void CardStackView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_onCard || m_cards.isEmpty() || !m_cards.first().view)
        return;
    const QPoint moved = event->position().toPoint() - m_pressAt;
    m_cards.first().view->move(m_cards.first().home.topLeft() + moved);
}

void CardStackView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPoint moved = event->position().toPoint() - m_pressAt;
    if (!m_onCard) {
        const int direction = directionOf(moved, kSwipeDistance);
        if (direction != kCardDirectionNone && (m_swipes & direction))
            Q_EMIT swiped(direction);
        return;
    }
    layoutCards();
    if (moved.manhattanLength() <= kTapSlop) {
        if (m_delegate && !m_cards.isEmpty())
            m_delegate->cardStack_didTapCardAtIndex(this, m_cards.first().index);
        return;
    }
    int direction = directionOf(moved, kThrowDistance);
    if (!(m_allowed & direction))
        direction = kCardDirectionNone;
    if (m_delegate)
        m_delegate->cardStack_didEndDragInDirection(this, direction);
}

} // namespace platform
