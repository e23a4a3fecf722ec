#include "platform/ui/refresh_control.h"

#include "platform/core/scheduler.h"
#include "platform/ui/table_view.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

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
    auto &scheduler = Scheduler::instance();
    if (m_releaseTimer)
        scheduler.cancel(m_releaseTimer);
    m_releaseTimer = scheduler.after(kWheelReleaseMs, this, [this] {
        m_releaseTimer = 0;
        release();
    });
}

void RefreshHeader::release()
{
    if (m_releaseTimer) {
        Scheduler::instance().cancel(m_releaseTimer);
        m_releaseTimer = 0;
    }
    if (m_state == State::Pulling) {
        beginRefreshing();
        return;
    }
    if (m_state == State::Idle && m_pull != 0) {
        m_pull = 0;
        setState(State::Idle);
    }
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
    event->accept();
}

void LoadMoreFooter::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        beginRefreshing();
}

} // namespace platform
