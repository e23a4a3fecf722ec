/*
 * Draws a pie-style progress disc from a percent and a ring thickness. Each paint runs four steps
 * in order: the back disc, the filled sector or the whole finished disc, a centre disc that hides
 * the middle so only a ring shows, then the percent text. The setters store their value and
 * schedule a repaint. Colours left invalid fall back to theme defaults through pick.
 */
#include "app/views/progress_view.h"

#include "platform/kit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

ProgressView::ProgressView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (frame.isValid())
        setGeometry(frame);
}

void ProgressView::setPercent(float percent)
{
    m_percent = percent;
    update();
}

void ProgressView::setWidth(float width)
{
    m_width = width;
    update();
}

QString ProgressView::centerText() const
{
    // Exact equality is needed for "100%"; a value just under 1 still formats, e.g. 0.9999 gives
    // "100.0%". Negative values and values above 1 give empty text.
    if (m_percent == 1.0f)
        return QStringLiteral("100%");
    if (m_percent >= 0 && m_percent < 1)
        return QString::asprintf("%0.1f%%", double(m_percent) * 100);
    return {};
}

double ProgressView::sectorSweepDegrees() const
{
    // A value that is not a number draws nothing, as does anything above 1.
    if (!std::isfinite(m_percent) || m_percent == 0 || m_percent > 1)
        return 0;
    // A negative percent sweeps the other way, capped at one full turn; e.g. -0.25 gives -90.
    return std::max(-360.0, double(m_percent) * 360.0);
}

namespace {

QColor pick(const QColor &colour, const QColor &fallback)
{
    return colour.isValid() ? colour : fallback;
}

} // namespace

void ProgressView::addArcBackColor(QPainter &painter) const
{
    const double r = width() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pick(arcBackColor, kit::theme::kRingTrack));
    painter.drawEllipse(QPointF(width() / 2.0, height() / 2.0), r, r);
}

void ProgressView::drawArc(QPainter &painter) const
{
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double r = width() / 2.0;
    const double sweep = sectorSweepDegrees();
    painter.setPen(Qt::NoPen);
    // The finished state paints the whole disc in the finish colour instead of a 360° sector in
    // the unfinished colour.
    if (m_percent == 1.0f) {
        painter.setBrush(pick(arcFinishColor, kit::theme::kRingFinished));
        painter.drawEllipse(centre, r, r);
    } else if (sweep != 0) {
        QPainterPath sector;
        sector.moveTo(centre);
        // Qt measures angles counter-clockwise, so the negated sweep runs clockwise from three
        // o'clock; 0.25 fills the lower-right quarter.
        sector.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, -sweep);
        sector.closeSubpath();
        painter.setBrush(pick(arcUnfinishColor, kit::theme::kRingUnfinished));
        painter.drawPath(sector);
    }
}

void ProgressView::addCenterBack(QPainter &painter) const
{
    // Example: a 60 px wide view with thickness 0 gets a centre disc of radius 25, leaving a 5 px
    // ring of the sector visible.
    const double inner = width() / 2.0 - (m_width == 0 ? 5.0 : double(m_width));
    // A ring as thick as the radius leaves no centre disc, so the whole pie stays visible.
    if (inner <= 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(pick(centerColor, Qt::white));
    painter.drawEllipse(QPointF(width() / 2.0, height() / 2.0), inner, inner);
}

void ProgressView::addCenterLabel(QPainter &painter) const
{
    const bool finished = m_percent == 1.0f;
    const bool partial = m_percent >= 0 && m_percent < 1;
    // Partial values use 13 px because their text, such as "12.5%", is longer than "100%".
    const int fontSize = partial ? 13 : 14;
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(fontSize);
    painter.setFont(font);
    painter.setPen(finished ? pick(arcFinishColor, kit::theme::kRingFinished)
                            : pick(arcUnfinishColor, kit::theme::kRingUnfinished));
    // The text band is one font height tall, centred vertically, with 5 px side margins.
    painter.drawText(QRectF(5, (height() - fontSize) / 2.0, width() - 10, fontSize),
                     Qt::AlignHCenter | Qt::AlignVCenter, centerText());
}

void ProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    addArcBackColor(painter);
    drawArc(painter);
    addCenterBack(painter);
    addCenterLabel(painter);
}
