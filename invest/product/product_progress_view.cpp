/*
 * Draws the raising progress as a pill-shaped track with a left-aligned fill proportional to the
 * stored progress. setProgress stores the value and schedules a repaint; all clamping happens at
 * paint time.
 */
#include "invest/product/product_progress_view.h"

#include "platform/kit/theme.h"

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
    // Clipping to the rounded track gives the fill the same rounded ends as the track.
    painter.setClipPath(track);
    painter.fillRect(rect(), kit::theme::kProgressTrack);
    // For example, a width of 200 and a progress of 0.53 fill 106 pixels, and 1.7 fills all 200.
    const float shown = std::isnan(m_progress) ? 0.0f : std::clamp(m_progress, 0.0f, 1.0f);
    painter.fillRect(QRectF(0, 0, width() * qreal(shown), height()), kit::theme::kInvest);
}

} // namespace invest
