#include "invest/product/product_progress_view.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace invest {

ProductProgressView::ProductProgressView(QWidget *parent) : QWidget(parent) {}

void ProductProgressView::setProgress(float progress)
{
    m_progress = progress;
    update();
}

void ProductProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = height() / 2.0;
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(track);
    painter.fillRect(rect(), QColor(255, 255, 255, 90));
    const float shown = std::isnan(m_progress) ? 0.0f : std::clamp(m_progress, 0.0f, 1.0f);
    painter.fillRect(QRectF(0, 0, width() * qreal(shown), height()), QColor(255, 181, 20));
}

} // namespace invest
