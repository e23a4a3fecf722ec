#pragma once
// The chat input's buttons: a picture and a title for each state (normal,
// highlighted while held inside, selected), a background colour, corner
// radius and border, and the touch events of a phone control rather than
// one click: touch down, drag exit and enter while held, touch up inside
// and outside. "Inside" is the button's own rectangle. A button hidden or
// disabled while held ends the hold as a release outside.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

namespace chat {

class BarButton final : public QWidget
{
    Q_OBJECT
public:
    enum class State { Normal, Highlighted, Selected };

    explicit BarButton(QWidget *parent = nullptr);

    // The picture of a state, by resource name ("" clears it); a state with
    // none shows the normal one.
    void setImageName(State state, const QString &name);
    [[nodiscard]] QString imageName(State state) const;
    // The title of a state; a state with none shows the normal one.
    void setTitle(State state, const QString &title);
    [[nodiscard]] QString title(State state) const;
    // The title shown now.
    [[nodiscard]] QString currentTitle() const;
    void setTitleColor(const QColor &color);
    void setTitleFont(const QFont &font);

    void setBackgroundColor(const QColor &color);
    [[nodiscard]] QColor backgroundColor() const { return m_background; }
    void setCornerRadius(double radius);
    void setBorder(double width, const QColor &color);

    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Held with the pointer inside.
    [[nodiscard]] bool isHighlighted() const { return m_tracking && m_inside; }
    [[nodiscard]] bool isTracking() const { return m_tracking; }

    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int tag() const { return m_tag; }

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void touchDown();
    void touchDragExit();
    void touchDragEnter();
    void touchUpInside();
    void touchUpOutside();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] State shownState() const;
    void endHold();

    QString m_images[3];
    QString m_titles[3];
    QColor m_titleColor{Qt::black};
    QColor m_background{Qt::transparent};
    double m_radius = 0;
    double m_borderWidth = 0;
    QColor m_borderColor{Qt::transparent};
    bool m_selected = false;
    bool m_tracking = false;
    bool m_inside = false;
    int m_tag = 0;
};

} // namespace chat
