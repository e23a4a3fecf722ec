/*
 * The stack lays its cards out again after each reload, throw and drag. reloadData asks the data
 * source for each card view, takes it as a child, stops it taking mouse events and keeps its
 * geometry as its home. layoutCards then places the list's first card and the cards beneath it,
 * and hides the rest. The stack's own mouse handlers move the first card with the pointer and put
 * it back on release. A release then becomes a tap, a drag direction for the delegate, or a swipe
 * signal.
 */
#include "platform/ui/card_stack_view.h"

#include "platform/kit/keyboard_stops.h"
#include "platform/ui/gesture_arena.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>

namespace platform {

namespace {

// The focus policy a control of a card had before the card went beneath.
constexpr char kCoveredPolicy[] = "vlkCardStackCoveredPolicy";

// Only the top card's controls are Tab stops: the cards beneath show no
// more than an edge above it.
void offerControlsToKeys(QWidget *card, bool onTop)
{
    card->ensurePolished();
    for (QWidget *widget : card->findChildren<QWidget *>()) {
        const QVariant covered = widget->property(kCoveredPolicy);
        // The saved policy also marks the widget as covered. Coming back on top restores it and
        // clears the mark. Going beneath saves only once, so a later layout of a card still
        // beneath does not overwrite the saved policy with NoFocus. Widgets without TabFocus are
        // left as they are.
        if (onTop && covered.isValid()) {
            widget->setFocusPolicy(Qt::FocusPolicy(covered.toInt()));
            widget->setProperty(kCoveredPolicy, QVariant());
        } else if (!onTop && !covered.isValid() && (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setProperty(kCoveredPolicy, int(widget->focusPolicy()));
            widget->setFocusPolicy(Qt::NoFocus);
        }
    }
}

} // namespace

CardStackView::CardStackView(QWidget *parent) : QWidget(parent)
{
    // Marks the stack as owning its clicks, so gestures::handlesOwnClicks reports it as a click
    // owner.
    gestures::setHandlesOwnClicks(this);
    // Space or Enter taps the top card.
    kit::setClickableByKeys(this, [this] { tapTopCard(); });
}

void CardStackView::tapTopCard()
{
    // The index reported is the card's index in the data source, not its place in the stack.
    if (m_delegate && !m_cards.isEmpty())
        m_delegate->cardStack_didTapCardAtIndex(this, m_cards.first().index);
}

CardStackView::~CardStackView() = default;

void CardStackView::reloadData()
{
    // The old views are deleted later rather than at once, so a reload run from a card's own
    // signal does not destroy that card while it is still in use.
    for (const Card &card : std::as_const(m_cards)) {
        if (card.view)
            card.view->deleteLater();
    }
    m_cards.clear();
    // A negative count counts as none. m_total keeps the count even when some views come back
    // null, so it can be more than cards().size().
    m_total = m_dataSource ? qMax(0, m_dataSource->numberOfCardsInCardStack(this)) : 0;
    for (int i = 0; i < m_total; ++i) {
        QWidget *view = m_dataSource->cardStack_viewForCardAtIndex(this, i);
        if (!view)
            continue;
        // The geometry is read before reparenting and is then used as-is in the stack's
        // coordinates.
        const QRect home = view->geometry();
        view->setParent(this);
        // Every press passes through the card to the stack's handlers.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A click on a card's button is the stack's tap on the top card; the
        // button pressed by the keys does the same.
        for (QAbstractButton *button : view->findChildren<QAbstractButton *>()) {
            // The guarded pointer and the topCard() check make a click on a button of a deleted or
            // covered card do nothing.
            connect(button, &QAbstractButton::clicked, this, [this, card = QPointer<QWidget>(view)] {
                if (card && card == topCard())
                    tapTopCard();
            });
        }
        // Cards are appended in index order, so the first one in the list is the top card.
        m_cards.append({view, home, i});
    }
    layoutCards();
}

QList<QWidget *> CardStackView::cards() const
{
    // Views deleted elsewhere leave null entries, which are skipped.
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
        // With kVisibleBeneath 2, the cards at places 0, 1 and 2 show and those at 3 and beyond
        // are hidden.
        if (i > kVisibleBeneath) {
            card.view->hide();
            continue;
        }
        // The cards beneath peek out above the top one, each a little
        // narrower.
        const int step = int(i) * kStackOffset;
        card.view->setGeometry(card.home.adjusted(step, -step, -step, -step));
        offerControlsToKeys(card.view, i == 0);
        card.view->show();
        card.view->raise();
    }
}

void CardStackView::moveTopCardInDirection(int direction, bool automatic)
{
    if (m_cards.isEmpty())
        return;
    // The thrown card leaves the list before layout, so the next card becomes first.
    const Card thrown = m_cards.takeFirst();
    if (thrown.view) {
        thrown.view->hide();
        thrown.view->deleteLater();
    }
    // The direction is stored as given; it is not checked against the allowed directions.
    m_lastThrow = direction;
    m_lastAutomatic = automatic;
    layoutCards();
    // The delegate hears this only from the throw that empties the list, and only after layout.
    if (m_cards.isEmpty() && m_delegate)
        m_delegate->cardStackDidRunOutOfCards(this);
}

int CardStackView::directionOf(QPoint moved, int distance)
{
    // Only the larger axis counts, and a tie goes to the horizontal one. With distance 60, a move
    // of (50, 30) gives none, while (30, -70) gives up.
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
    // Whether the press is on the card is decided once, here; only a press inside the top card's
    // rectangle drags it.
    m_onCard = top && top->geometry().contains(m_pressAt);
}

void CardStackView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !m_onCard || m_cards.isEmpty() || !m_cards.first().view)
        return;
    const QPoint moved = event->position().toPoint() - m_pressAt;
    // The card is placed from its home each time, so successive moves do not add up.
    m_cards.first().view->move(m_cards.first().home.topLeft() + moved);
}

void CardStackView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPoint moved = event->position().toPoint() - m_pressAt;
    // A press outside the card only emits a swipe, and only for a direction set in m_swipes.
    if (!m_onCard) {
        const int direction = directionOf(moved, kSwipeDistance);
        if (direction != kCardDirectionNone && (m_swipes & direction))
            Q_EMIT swiped(direction);
        return;
    }
    // The dragged card is back in its home before the delegate is told, so a throw it makes acts
    // on a card in place.
    layoutCards();
    // A move of (6, 4) has a Manhattan length of 10, so it is a tap and no drag is reported.
    if (moved.manhattanLength() <= kTapSlop) {
        tapTopCard();
        return;
    }
    int direction = directionOf(moved, kThrowDistance);
    // The delegate still hears the end of a short or disallowed drag, with direction 0.
    if (!(m_allowed & direction))
        direction = kCardDirectionNone;
    if (m_delegate)
        m_delegate->cardStack_didEndDragInDirection(this, direction);
}

} // namespace platform
