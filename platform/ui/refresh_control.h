#pragma once
// The pull-to-refresh header and the load-more footer of a TableView. The
// header appears when the table is pulled down past its top (mouse wheel,
// a drag of the left button, or pullBy()), shows "松开立即刷新" once pulled
// far enough and refreshes on release; the footer sits below the last row and loads more when clicked or
// when the wheel pushes past the bottom, and is a Tab stop (Space or Enter
// clicks it) until everything is loaded. Either runs its callback through the
// Scheduler right after it starts refreshing (so a screen that starts one in
// its load has finished setting up when the callback runs; tests with a
// VirtualScheduler call runPending()). The screen ends the refreshing.

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

class QLabel;

namespace platform {

class TableView;

// The title line of a refresh control: one title per state, the current
// state's on show.
class StateTitles final
{
public:
    StateTitles(QWidget *host, std::initializer_list<std::pair<int, QString>> titles);

    [[nodiscard]] QString text() const { return m_titles.value(m_state); }
    void setTitle(int state, const QString &title);
    void setState(int state);

private:
    QLabel *m_label;
    QHash<int, QString> m_titles;
    int m_state = 0;
};

class RefreshHeader final : public QWidget
{
    Q_OBJECT
public:
    enum class State { Idle, Pulling, Refreshing };
    static constexpr int kHeight = 54;

    // Made by TableView::addRefreshHeader().
    RefreshHeader(TableView *table, std::function<void()> refreshing);
    ~RefreshHeader() override;

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isRefreshing() const { return m_state == State::Refreshing; }
    [[nodiscard]] QString text() const;
    // Idle "下拉可以刷新", Pulling "松开立即刷新", Refreshing "正在刷新数据中...".
    void setTitle_forState(const QString &title, State state);

    void beginRefreshing();
    void endRefreshing();

    // The drag: pulling adds distance while idle, releasing starts a refresh
    // when the pull went past the header's height.
    void pullBy(int distance);
    void release();
    [[nodiscard]] int pullDistance() const { return m_pull; }
    // Height the header takes at the top of the table now.
    [[nodiscard]] int visibleHeight() const;

protected:
    // The mouse pulls as a finger does: a press on the table while it shows
    // its top, dragged down past the drag threshold, takes the press over
    // (platform/ui/gesture_arena.h: the row, its buttons, taps and long
    // presses get nothing more of it), pulls the header as far as the
    // pointer went and releases it with the button.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Drag
    {
        bool tracking = false;
        bool pulling = false;
        bool cancelling = false;
        QPointF pressAt;
        quint64 timestamp = 0;
        QPointer<QWidget> pressed;
    };

    void setState(State state);
    [[nodiscard]] bool startsDragAt(const QWidget *widget) const;
    void dragTo(int distance);
    void cancelWheelRelease();

    TableView *m_table;
    std::function<void()> m_refreshing;
    StateTitles m_titles;
    State m_state = State::Idle;
    int m_pull = 0;
    quint64 m_releaseTimer = 0;
    Drag m_drag;
};

class LoadMoreFooter final : public QWidget
{
    Q_OBJECT
public:
    enum class State { Idle, Refreshing, NoMoreData };
    static constexpr int kHeight = 44;

    // Made by TableView::addLoadMoreFooter().
    LoadMoreFooter(TableView *table, std::function<void()> refreshing);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isRefreshing() const { return m_state == State::Refreshing; }
    [[nodiscard]] QString text() const;
    // Idle "点击加载更多", Refreshing "正在加载更多的数据...",
    // NoMoreData "已经全部加载完毕".
    void setTitle_forState(const QString &title, State state);

    // Only from idle; with no more data the footer stays as it is.
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setState(State state);
    void offerToKeys();

    TableView *m_table;
    std::function<void()> m_refreshing;
    StateTitles m_titles;
    State m_state = State::Idle;
    // Held by a press of its own: only its release clicks it.
    bool m_pressed = false;
};

} // namespace platform
