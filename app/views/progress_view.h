#pragma once
// A pie-style progress disc with its percent in the middle. Colours left
// invalid take their defaults (light grey back, green finish, blue
// unfinished, white centre).

#include <QColor>
#include <QWidget>

class QPainter;

class ProgressView final : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressView(const QRect &frame = {}, QWidget *parent = nullptr);

    [[nodiscard]] float percent() const { return m_percent; }
    void setPercent(float percent);
    // Ring thickness; 0 means 5.
    [[nodiscard]] float width_() const { return m_width; }
    void setWidth(float width);
    QColor centerColor;
    QColor arcBackColor;
    QColor arcFinishColor;
    QColor arcUnfinishColor;

    // "100%" at exactly 1, "12.5%" from 0 up to below 1, else empty.
    [[nodiscard]] QString centerText() const;
    // The filled sector's sweep in degrees, clockwise from three o'clock; 0
    // when no sector is drawn, 360 for the finished disc.
    [[nodiscard]] double sectorSweepDegrees() const;

    // The drawing steps, in the order a paint runs them: the back disc, the
    // filled sector (or the whole disc when finished), the centre disc and
    // the percent text.
    void addArcBackColor(QPainter &painter) const;
    void drawArc(QPainter &painter) const;
    void addCenterBack(QPainter &painter) const;
    void addCenterLabel(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_percent = 0;
    float m_width = 0;
};
