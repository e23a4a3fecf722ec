/*
 * Draws MapView's region as a flat projection. regionThatFits widens the longitude span to the
 * view's aspect. pointForCoordinate maps degrees linearly onto pixels, with north up. paintEvent
 * uses that fitted region to draw the grid, the user dot, the pin and a caption with the centre's
 * coordinate. Setters only store state and schedule a repaint, and setRegion_animated ignores its
 * animation flag. The wheel zooms by scaling both spans about the unchanged centre.
 */
#include "chat/side/map_view.h"

#include "platform/kit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace chat {

namespace {
// More lines than any span shows (about six across, twice that once the
// longitude is widened to the view's shape).
constexpr int kMaxGridLines = 64;

// Grid lines at a round step: about six across the span.
double gridStep(double span)
{
    // A span of zero or less has no usable step, so one degree is returned.
    if (span <= 0)
        return 1;
    // Example: span 0.01 gives raw 0.001667 and power 0.001; the first multiplier whose product is
    // not below raw is 2, so the step is 0.002.
    const double raw = span / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power)
            return m * power;
    }
    return 10 * power;
}

// Enough decimals to tell neighbouring lines apart, at most six: a step of 0.002 gives ceil(2.699)
// = 3, a step of 5 gives 0.
int decimalsFor(double step)
{
    return std::clamp(int(std::ceil(-std::log10(step))), 0, 6);
}
} // namespace

MapView::MapView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mapView"));
}

void MapView::setShowsUserLocation(bool shows)
{
    m_showsUser = shows;
    update();
}

void MapView::setUserLocation(const std::optional<LocationCoordinate> &coordinate)
{
    m_user = coordinate;
    update();
}

MapRegion MapView::regionThatFits(const MapRegion &region) const
{
    MapRegion fitted = region;
    // Only widens: an 800×400 view with a latitude span of 0.01 gets a longitude span of 0.02,
    // while a tall view keeps the given span. A view with no size yet leaves the region as given.
    if (width() > 0 && height() > 0)
        fitted.longitudeDelta = std::max(region.longitudeDelta, region.latitudeDelta * width() / height());
    return fitted;
}

void MapView::setRegion_animated(const MapRegion &region, bool)
{
    // The fitted region is stored, and paintEvent and pointForCoordinate fit it again against the
    // current size, so a later resize still fills the view.
    m_region = regionThatFits(region);
    update();
}

void MapView::addAnnotation(const LocationCoordinate &coordinate)
{
    m_pin = coordinate;
    update();
}

void MapView::removeAnnotation()
{
    m_pin.reset();
    update();
}

QPointF MapView::pointForCoordinate(const LocationCoordinate &coordinate) const
{
    const MapRegion r = regionThatFits(m_region);
    // Example: centre longitude 0, span 0.02 and width 800 put longitude 0.005 at x = 400 + 0.25 ×
    // 800 = 600; y subtracts, so larger latitudes are drawn higher.
    const double x = width() / 2.0 + (coordinate.longitude - r.center.longitude) / r.longitudeDelta * width();
    const double y = height() / 2.0 - (coordinate.latitude - r.center.latitude) / r.latitudeDelta * height();
    return {x, y};
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kit::theme::kMapLand);
    const MapRegion r = regionThatFits(m_region);
    // A region that is no place on a map shows the empty map.
    if (!(r.latitudeDelta > 0) || !(r.longitudeDelta > 0) || !std::isfinite(r.latitudeDelta)
        || !std::isfinite(r.longitudeDelta) || !r.center.isValid())
        return;

    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    const double step = gridStep(std::min(r.latitudeDelta, r.longitudeDelta));
    const int decimals = decimalsFor(step);
    const QPen line(kit::theme::kMapGrid, 1);
    // Lines by count: far from zero a step no longer changes a coordinate
    // of that size, and a sum would never reach the edge.
    // Longitudes.
    const double west = r.center.longitude - r.longitudeDelta / 2;
    // The first line is the first multiple of the step at or east of the west edge: a west edge of
    // −0.01 with step 0.002 starts at −0.01 itself.
    const double firstLongitude = std::ceil(west / step) * step;
    for (int i = 0; i < kMaxGridLines; ++i) {
        const double lon = firstLongitude + i * step;
        if (!(lon <= west + r.longitudeDelta))
            break;
        const double x = pointForCoordinate({r.center.latitude, lon}).x();
        painter.setPen(line);
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        painter.setPen(kit::theme::kMapGridText);
        painter.drawText(QPointF(x + 3, 12), QString::number(lon, 'f', decimals));
    }
    // Latitudes.
    const double south = r.center.latitude - r.latitudeDelta / 2;
    const double firstLatitude = std::ceil(south / step) * step;
    for (int i = 0; i < kMaxGridLines; ++i) {
        const double lat = firstLatitude + i * step;
        if (!(lat <= south + r.latitudeDelta))
            break;
        const double y = pointForCoordinate({lat, r.center.longitude}).y();
        painter.setPen(line);
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        // No label under the centre's caption.
        if (y > height() - 36)
            continue;
        painter.setPen(kit::theme::kMapGridText);
        painter.drawText(QPointF(3, y - 3), QString::number(lat, 'f', decimals));
    }

    // The dot needs both the flag and a position; either one alone draws nothing.
    if (m_showsUser && m_user) {
        const QPointF at = pointForCoordinate(*m_user);
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(kit::theme::kSystemTint);
        painter.drawEllipse(at, 8, 8);
    }
    if (m_pin) {
        // A red drop whose point is on the coordinate.
        const QPointF tip = pointForCoordinate(*m_pin);
        QPainterPath drop;
        drop.moveTo(tip);
        // The outline rises from the tip to a 24 px circle whose centre is 26 px above it; the
        // white dot is drawn at that centre.
        drop.cubicTo(tip + QPointF(-4, -10), tip + QPointF(-12, -18), tip + QPointF(-12, -26));
        drop.arcTo(QRectF(tip.x() - 12, tip.y() - 38, 24, 24), 180, -180);
        drop.cubicTo(tip + QPointF(12, -18), tip + QPointF(4, -10), tip);
        painter.setPen(QPen(kit::theme::kMapPinEdge, 1));
        painter.setBrush(kit::theme::kMapPin);
        painter.drawPath(drop);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(tip + QPointF(0, -26), 4.5, 4.5);
    }

    // The centre's coordinate.
    const QString centre = QStringLiteral("%1, %2")
                               .arg(r.center.latitude, 0, 'f', 5)
                               .arg(r.center.longitude, 0, 'f', 5);
    QFont caption = font();
    caption.setPixelSize(12);
    painter.setFont(caption);
    const QRectF box(8, height() - 30, width() - 16, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::theme::kMapCaptionBox);
    painter.drawRoundedRect(box, 6, 6);
    painter.setPen(kit::theme::kMapCaptionText);
    painter.drawText(box, Qt::AlignCenter, centre);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    if (!zoomEnabled)
        return;
    // Angle deltas come in 120 per notch, so one notch up gives a factor of 0.8 and narrows both
    // spans by a fifth, while a notch down widens them by 1.25.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const double factor = std::pow(0.8, steps);
    MapRegion next = m_region;
    // Each span is kept between 0.0005 and 10 degrees; the centre does not move.
    next.latitudeDelta = std::clamp(m_region.latitudeDelta * factor, 0.0005, 10.0);
    next.longitudeDelta = std::clamp(m_region.longitudeDelta * factor, 0.0005, 10.0);
    setRegion_animated(next, false);
    event->accept();
}

} // namespace chat
