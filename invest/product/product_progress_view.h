#pragma once
// The product header's raising progress: a rounded track with the raised
// part filled, progress 0 to 1 (the platform's progress view, drawn taller).

#include <QColor>
#include <QWidget>

namespace invest {

class ProductProgressView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductProgressView)
public:
    explicit ProductProgressView(QWidget *parent = nullptr);

    [[nodiscard]] float progress() const { return m_progress; }
    // Values outside 0 to 1 (and NaN) are drawn as the nearest end.
    void setProgress(float progress);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_progress = 0;
};

} // namespace invest
