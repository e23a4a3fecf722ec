#pragma once
// CWStarRateView: n stars side by side ("icon_star"), the filled ones
// ("icon_star_select") over them as wide as scorePercent of the view. A
// click or each step of a drag sets the rating from the pointer's x and then
// snaps it to whole stars: with allowIncompleteStar the number of whole
// stars left of the pointer (floor of x over the star width, 0 to n), else
// the star under it counts too (the ceiling). A position beyond either edge
// counts as that edge.

#include <QPointer>
#include <QWidget>

namespace chat {

class CWStarRateView;

class CWStarRateViewDelegate
{
public:
    virtual ~CWStarRateViewDelegate() = default;
    virtual void starRateView_scroePercentDidChange(CWStarRateView *view, double newScorePercent) = 0;
};

class CWStarRateView final : public QWidget
{
    Q_OBJECT
public:
    CWStarRateView(const QRect &frame, qint64 numberOfStars, QWidget *parent = nullptr);
    explicit CWStarRateView(const QRect &frame, QWidget *parent = nullptr);

    [[nodiscard]] qint64 numberOfStars() const { return m_numberOfStars; }
    [[nodiscard]] double scorePercent() const { return m_scorePercent; }
    void setScorePercent(double scorePercent);
    bool hasAnimation = false;
    bool allowIncompleteStar = false;
    [[nodiscard]] bool isTap() const { return m_isTap; }
    // Not owned; no screen sets it.
    CWStarRateViewDelegate *delegate = nullptr;

    [[nodiscard]] QWidget *backgroundStarView() const { return m_background; }
    [[nodiscard]] QWidget *foregroundStarView() const { return m_foreground; }

    // What a click and a drag step at `x` (view coordinates) do.
    void userTapRateView(double x);
    void userPanRateView(double x);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildDataAndUI();
    QWidget *createStarViewWithImage(const QString &imageName);
    void layoutStars();
    void touchAt(double x);

    qint64 m_numberOfStars = 5;
    double m_scorePercent = 1.0;
    bool m_isTap = false;
    QWidget *m_background = nullptr;
    QWidget *m_foreground = nullptr;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_panning = false;
};

} // namespace chat
