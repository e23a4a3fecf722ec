#pragma once
// A button drawn as a flat filled shape: a background colour, a corner
// radius and a centred title, whatever its enabled state (screens grey a
// switched-off button themselves, as the platform's buttons need).

#include <QColor>
#include <QPushButton>

namespace forms {

class FilledButton : public QPushButton
{
    Q_OBJECT
public:
    explicit FilledButton(const QString &title = {}, QWidget *parent = nullptr);

    [[nodiscard]] QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &colour);
    [[nodiscard]] int cornerRadius() const { return m_radius; }
    void setCornerRadius(int radius);
    [[nodiscard]] QColor titleColor() const { return m_titleColour; }
    void setTitleColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background{Qt::transparent};
    QColor m_titleColour{Qt::white};
    int m_radius = 0;
};

} // namespace forms
