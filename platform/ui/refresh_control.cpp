#include "platform/ui/refresh_control.h"

#include "platform/core/scheduler.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/ui/gesture_arena.h"
#include "platform/ui/table_view.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace platform {

namespace {

// A wheel pull ends when no wheel step has come for this long.
constexpr qint64 kWheelReleaseMs = 250;

QLabel *makeStateLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(14);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(90,90,90);"));
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    return label;
}

// Runs the screen's callback after the current event, unless the control has
// gone by then.
template <typename Control>
void runCallbackSoon(Control *control, const std::function<void()> &callback)
{
    if (!callback)
        return;
    QPointer<Control> guard(control);
    Scheduler::instance().runOnMain([guard, callback] {
        if (guard && guard->isRefreshing())
            callback();
    });
}

} // namespace

StateTitles::StateTitles(QWidget *host, std::initializer_list<std::pair<int, QString>> titles)
    : m_label(makeStateLabel(host))
{
    for (const auto &[state, title] : titles)
        m_titles.insert(state, title);
    m_label->setText(text());
}

void StateTitles::setTitle(int state, const QString &title)
{
    m_titles.insert(state, title);
    m_label->setText(text());
}

void StateTitles::setState(int state)
{
    m_state = state;
    m_label->setText(text());
}

// ---------------------------------------------------------------------------
// RefreshHeader

RefreshHeader::RefreshHeader(TableView *table, std::function<void()> refreshing)
    : m_table(table)
    , m_refreshing(std::move(refreshing))
    , m_titles(this, {{int(State::Idle), QStringLiteral("下拉可以刷新")},
                      {int(State::Pulling), QStringLiteral("松开立即刷新")},
                      {int(State::Refreshing), QStringLiteral("正在刷新数据中...")}})
{
    // Application-wide, as the gesture recognisers: the press may land on a
    // row's button, which takes it.
    qApp->installEventFilter(this);
}

RefreshHeader::~RefreshHeader()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QString RefreshHeader::text() const
{
    return m_titles.text();
}

void RefreshHeader::setTitle_forState(const QString &title, State state)
{
    m_titles.setTitle(int(state), title);
}

void RefreshHeader::setState(State state)
{
    m_state = state;
    m_titles.setState(int(state));
    if (m_table)
        m_table->relayout();
}

int RefreshHeader::visibleHeight() const
{
    if (m_state == State::Refreshing)
        return kHeight;
    return std::min(m_pull, kHeight);
}

void RefreshHeader::beginRefreshing()
{
    if (m_state == State::Refreshing)
        return;
    m_pull = 0;
    setState(State::Refreshing);
    if (m_table)
        m_table->setContentOffset(0);
    runCallbackSoon(this, m_refreshing);
}

void RefreshHeader::endRefreshing()
{
    m_pull = 0;
    if (m_state != State::Idle)
        setState(State::Idle);
}

void RefreshHeader::pullBy(int distance)
{
    if (m_state == State::Refreshing)
        return;
    m_pull = std::max(0, m_pull + distance);
    setState(m_pull >= kHeight ? State::Pulling : State::Idle);
    // The wheel has no "finger up": a pause in the steps counts as one.
    cancelWheelRelease();
    m_releaseTimer = Scheduler::instance().after(kWheelReleaseMs, this, [this] {
        m_releaseTimer = 0;
        release();
    });
}

void RefreshHeader::cancelWheelRelease()
{
    if (m_releaseTimer) {
        Scheduler::instance().cancel(m_releaseTimer);
        m_releaseTimer = 0;
    }
}

void RefreshHeader::release()
{
    cancelWheelRelease();
    if (m_state == State::Pulling) {
        beginRefreshing();
        return;
    }
    if (m_state == State::Idle && m_pull != 0) {
        m_pull = 0;
        setState(State::Idle);
    }
}

bool RefreshHeader::startsDragAt(const QWidget *widget) const
{
    if (!m_table || !widget || m_state == State::Refreshing || !m_table->isEnabled() || !m_table->isScrollEnabled()
        || m_table->contentOffset() > 0)
        return false;
    const QWidget *viewport = m_table->viewport();
    return widget == viewport || viewport->isAncestorOf(widget);
}

void RefreshHeader::dragTo(int distance)
{
    if (m_state == State::Refreshing)
        return;
    cancelWheelRelease();
    m_pull = std::max(0, distance);
    setState(m_pull >= kHeight ? State::Pulling : State::Idle);
}

bool RefreshHeader::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (type == QEvent::MouseButtonPress) {
        // A press a child ignored comes again to its parents: the same press.
        if (m_drag.tracking && gestures::isSamePress(mouse, m_drag.timestamp, m_drag.pressAt))
            return false;
        m_drag = {};
        auto *widget = qobject_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton && startsDragAt(widget)) {
            m_drag.tracking = true;
            m_drag.pressAt = mouse->globalPosition();
            m_drag.timestamp = mouse->timestamp();
            m_drag.pressed = widget;
        }
        return false;
    }
    // The release sent to let go of the pressed widget ends no drag.
    if (!m_drag.tracking || m_drag.cancelling)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() != Qt::LeftButton)
            return false;
        const bool pulling = m_drag.pulling;
        m_drag = {};
        if (pulling)
            release();
        return false;
    }
    if (!(mouse->buttons() & Qt::LeftButton)) {
        m_drag = {};
        return false;
    }
    const QPointF moved = mouse->globalPosition() - m_drag.pressAt;
    if (!m_drag.pulling) {
        const int threshold = QApplication::startDragDistance();
        if (moved.y() <= threshold || moved.y() <= std::abs(moved.x())) {
            // Sideways or up past the threshold: no pull.
            if (moved.manhattanLength() > threshold)
                m_drag.tracking = false;
            return false;
        }
        // A press held into a long press stays the long press's.
        if (gestures::claimOf(m_drag.timestamp) != gestures::Claim::None) {
            m_drag.tracking = false;
            return false;
        }
        m_drag.pulling = true;
        gestures::claimPress(m_drag.timestamp, gestures::Claim::Drag);
        m_drag.cancelling = true;
        gestures::cancelPress(m_drag.pressed, m_drag.timestamp);
        m_drag.cancelling = false;
    }
    dragTo(int(moved.y()));
    // The drag's moves are the pull's alone.
    return true;
}

// ---------------------------------------------------------------------------
// LoadMoreFooter

LoadMoreFooter::LoadMoreFooter(TableView *table, std::function<void()> refreshing)
    : m_table(table)
    , m_refreshing(std::move(refreshing))
    , m_titles(this, {{int(State::Idle), QStringLiteral("点击加载更多")},
                      {int(State::Refreshing), QStringLiteral("正在加载更多的数据...")},
                      {int(State::NoMoreData), QStringLiteral("已经全部加载完毕")}})
{
    setCursor(Qt::PointingHandCursor);
    offerToKeys();
}

void LoadMoreFooter::offerToKeys()
{
    // A Tab stop while a click on it loads more, or while the load it asked
    // for runs, even where its title is empty (the product list's): without
    // it the keys could never reach past the first page. Space or Enter
    // clicks it. Once everything is loaded a click does nothing, and the
    // keys, if they were on it, go to the stop before it.
    if (m_state != State::NoMoreData) {
        if (!kit::isClickableByKeys(this))
            kit::setClickableByKeys(this);
        return;
    }
    if (!kit::isClickableByKeys(this))
        return;
    QWidget *before = nullptr;
    if (hasFocus()) {
        const QList<QWidget *> order = kit::readingOrder(window());
        const qsizetype at = order.indexOf(this);
        before = at > 0 ? order.at(at - 1) : nullptr;
    }
    kit::clearClickableByKeys(this);
    if (before)
        before->setFocus(Qt::BacktabFocusReason);
}

QString LoadMoreFooter::text() const
{
    return m_titles.text();
}

void LoadMoreFooter::setTitle_forState(const QString &title, State state)
{
    m_titles.setTitle(int(state), title);
}

void LoadMoreFooter::setState(State state)
{
    m_state = state;
    m_titles.setState(int(state));
    offerToKeys();
}

void LoadMoreFooter::beginRefreshing()
{
    if (m_state != State::Idle)
        return;
    setState(State::Refreshing);
    runCallbackSoon(this, m_refreshing);
}

void LoadMoreFooter::endRefreshing()
{
    if (m_state == State::Refreshing)
        setState(State::Idle);
}

void LoadMoreFooter::endRefreshingWithNoMoreData()
{
    setState(State::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData()
{
    if (m_state == State::NoMoreData)
        setState(State::Idle);
}

void LoadMoreFooter::mousePressEvent(QMouseEvent *event)
{
    // With everything loaded a click on it does nothing: the press is the
    // table's, as on a blank part of it.
    if (m_state == State::NoMoreData) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void LoadMoreFooter::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = std::exchange(m_pressed, false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        beginRefreshing();
}

} // namespace platform
