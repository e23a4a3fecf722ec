#pragma once
// A segmented control: equal segments side by side, the selected one filled
// with the tint. A tap on another segment selects it and emits valueChanged;
// setting the index in code emits nothing. While it does not accept touches
// (setAcceptsTouches(false)) taps are ignored without greying it out.

#include <QColor>
#include <QStringList>
#include <QWidget>

class SegmentedControl final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegmentedControl)
public:
    explicit SegmentedControl(const QStringList &items, QWidget *parent = nullptr);

    [[nodiscard]] int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    [[nodiscard]] int numberOfSegments() const { return int(m_items.size()); }
    [[nodiscard]] QString titleForSegmentAtIndex(int index) const { return m_items.value(index); }
    void setTitle_forSegmentAtIndex(const QString &title, int index);
    void setTintColor(const QColor &color);
    // Behind the segments that are not selected (white by default), and the
    // selected segment's title (white by default).
    void setBackgroundColor(const QColor &color);
    void setSelectedTitleColor(const QColor &color);
    [[nodiscard]] bool acceptsTouches() const { return m_acceptsTouches; }
    void setAcceptsTouches(bool accepts) { m_acceptsTouches = accepts; }

    // What a finger lifted on segment `index` does.
    void tapSegment(int index);

    // The size it asks for where a bar places it (a title view); the bar may
    // give it less room on a narrow screen.
    void setPreferredSize(QSize size) { m_preferred = size; updateGeometry(); }
    [[nodiscard]] QSize sizeHint() const override { return m_preferred.isValid() ? m_preferred : QWidget::sizeHint(); }

Q_SIGNALS:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_items;
    int m_selected = 0;
    QColor m_tint{82, 148, 232};
    QColor m_background{Qt::white};
    QColor m_selectedTitle{Qt::white};
    bool m_acceptsTouches = true;
    QSize m_preferred;
};
