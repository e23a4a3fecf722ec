#pragma once
// The raising-progress ring of the home cards and the product-list rows: a
// back ring, a progress arc clockwise from the top and a word in the middle,
// "抢" while the product is open and "已抢光" at exactly 100 percent.

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

class TTProgressTimer final : public QWidget
{
    Q_OBJECT
public:
    // initWithFrame:backColor:progressColor:lineWidth:
    TTProgressTimer(const QRect &frame, const QColor &backColor, const QColor &progressColor,
                    double lineWidth, QWidget *parent = nullptr);
    // initWithCoder: a ring without label or colours.
    explicit TTProgressTimer(QWidget *parent = nullptr);

    // The percent raised, 0 to 100; exactly 100 is sold out. A value that is
    // not a number (a product whose total is 0) draws no arc and shows "抢".
    void upOffset(double percent);

    [[nodiscard]] QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    // Invalid after 100: the ring is then all in the back colour.
    [[nodiscard]] QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor &color);
    [[nodiscard]] double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    [[nodiscard]] double duration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    [[nodiscard]] QString audioPath() const { return m_audioPath; }
    void setAudioPath(const QString &path) { m_audioPath = path; }

    [[nodiscard]] QLabel *value() const { return m_value; }
    [[nodiscard]] double offsetValue() const { return m_offsetValue; }
    // The shadow the ring's layer would cast: the progress colour at 0.7.
    [[nodiscard]] QColor shadowColor() const { return m_shadowColor; }
    // The sweep of the progress arc in degrees, clockwise; negative when no
    // arc is drawn.
    [[nodiscard]] double progressSweepDegrees() const;

    // The value rounded down to `position` decimals.
    [[nodiscard]] static QString notRounding_afterPoint(float price, int position);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyShadow();

    QColor m_backColor;
    QColor m_progressColor;
    QColor m_oldColor;
    QColor m_shadowColor;
    double m_lineWidth = 0;
    double m_duration = 0;
    QString m_audioPath;
    QLabel *m_value = nullptr;
    double m_offsetValue = 0;
};
