#pragma once
// A stack of card views from a data source whose top card can be thrown out.
//
// The data source gives the number of cards and each card view (the stack
// owns what it is given and keeps each card's own geometry); the card of
// index 0 lies on top, and up to two cards show beneath it, each peeking
// out a little higher and narrower. A drag of the top card ends with a direction (left 1,
// right 2, up 4, down 8; 0 when the card did not go far enough or not in an
// allowed direction): the card returns to its place and the delegate is
// told, and throws it with moveTopCardInDirection() if it wants to. A tap on
// the top card reports its index. When the last card has been thrown the
// delegate hears that the stack ran out. A flick on the stack off the cards
// is reported as a swipe in its direction, for the directions asked for.
// Cards take no touches themselves: the stack handles every touch. The
// stack is a Tab stop, and so are the top card's controls (those of the
// cards beneath are not); Space or Enter on either taps the top card, as a
// click on it does.

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

class CardStackView;

enum CardDirection : int { kCardDirectionNone = 0, kCardLeft = 1, kCardRight = 2, kCardUp = 4, kCardDown = 8 };

class CardStackDataSource
{
public:
    virtual ~CardStackDataSource() = default;
    virtual int numberOfCardsInCardStack(CardStackView *stack) = 0;
    virtual QWidget *cardStack_viewForCardAtIndex(CardStackView *stack, int index) = 0;
};

class CardStackDelegate
{
public:
    virtual ~CardStackDelegate() = default;
    virtual void cardStack_didEndDragInDirection(CardStackView *stack, int direction)
    {
        Q_UNUSED(stack);
        Q_UNUSED(direction);
    }
    virtual void cardStackDidRunOutOfCards(CardStackView *stack) { Q_UNUSED(stack); }
    virtual void cardStack_didTapCardAtIndex(CardStackView *stack, int index)
    {
        Q_UNUSED(stack);
        Q_UNUSED(index);
    }
};

class CardStackView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardStackView)
public:
    static constexpr int kThrowDistance = 60;
    static constexpr int kTapSlop = 10;
    static constexpr int kSwipeDistance = 40;
    static constexpr int kVisibleBeneath = 2;
    static constexpr int kStackOffset = 8;

    explicit CardStackView(QWidget *parent = nullptr);
    ~CardStackView() override;

    // Neither is owned; both must outlive the stack or be reset.
    void setDataSource(CardStackDataSource *dataSource) { m_dataSource = dataSource; }
    void setDelegate(CardStackDelegate *delegate) { m_delegate = delegate; }

    // Directions a drag may end in (an OR of CardDirection); none by default.
    void setAllowedDirections(int directions) { m_allowed = directions; }
    [[nodiscard]] int allowedDirections() const { return m_allowed; }
    // Directions of the flicks off the cards that are reported.
    void setSwipeDirections(int directions) { m_swipes = directions; }

    // Drops every card and asks the data source again.
    void reloadData();
    // The cards not yet thrown, top first.
    [[nodiscard]] QList<QWidget *> cards() const;
    [[nodiscard]] int numberOfCards() const { return m_total; }
    // Index (in the data source) of the card on top; -1 when none is left.
    [[nodiscard]] int topCardIndex() const;
    [[nodiscard]] QWidget *topCard() const;
    // Throws the top card out in `direction`; `automatic` tells a move the
    // stack made by itself from one a drag ended in. The last card thrown
    // tells the delegate that the stack ran out.
    void moveTopCardInDirection(int direction, bool automatic);
    [[nodiscard]] int lastThrowDirection() const { return m_lastThrow; }
    [[nodiscard]] bool lastThrowWasAutomatic() const { return m_lastAutomatic; }

Q_SIGNALS:
    void swiped(int direction);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Card
    {
        QPointer<QWidget> view;
        QRect home;
        int index = 0;
    };
    void layoutCards();
    void tapTopCard();
    [[nodiscard]] static int directionOf(QPoint moved, int distance);

    CardStackDataSource *m_dataSource = nullptr;
    CardStackDelegate *m_delegate = nullptr;
    QList<Card> m_cards;
    int m_total = 0;
    int m_allowed = kCardDirectionNone;
    int m_swipes = kCardDirectionNone;
    int m_lastThrow = kCardDirectionNone;
    bool m_lastAutomatic = false;
    bool m_pressed = false;
    bool m_onCard = false;
    QPoint m_pressAt;
};

} // namespace platform
