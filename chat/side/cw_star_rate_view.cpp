/*
 * Draws a row of star pictures twice: the empty strip fills the view, and the filled strip over it
 * is cut to the score's share of the width. Mouse presses are told apart as clicks or drags by a
 * few pixels of movement. Both go through touchAt, which turns the pointer's x into a snapped
 * score through setScorePercent; that call tells the delegate and lays the strips out again.
 */
#include "chat/side/cw_star_rate_view.h"

#include "platform/kit/image_named.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chat {

namespace {
// Pixels of movement, summed over both axes, before a press becomes a drag.
constexpr int kSlop = 4;

// A strip of n pictures of one star, each W / n wide, scaled to fit.
class StarStrip final : public QWidget
{
public:
    StarStrip(const QString &imageName, qint64 count, QWidget *parent)
        : QWidget(parent), m_image(kit::imageNamed(imageName)), m_count(count)
    {
        // Mouse events pass through the strips to the rate view.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setStripWidth(int width) { m_stripWidth = width; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_count <= 0 || m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The strip width, not the strip's own width, sets the slots, so the cut filled strip
        // keeps its stars where the empty ones are: at 100 wide with 5 stars, each slot is 20, its
        // star scaled to fit and centred.
        const double cell = double(m_stripWidth) / double(m_count);
        for (qint64 i = 0; i < m_count; ++i) {
            const QRectF slot(double(i) * cell, 0, cell, height());
            QSizeF size = QSizeF(m_image.size()).scaled(slot.size(), Qt::KeepAspectRatio);
            const QRectF target(slot.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter.drawPixmap(target, m_image, m_image.rect());
        }
    }

private:
    QPixmap m_image;
    qint64 m_count;
    int m_stripWidth = 0;
};
} // namespace

CWStarRateView::CWStarRateView(const QRect &frame, qint64 numberOfStars, QWidget *parent)
    : QWidget(parent), m_numberOfStars(std::max<qint64>(0, numberOfStars))
{
    setObjectName(QStringLiteral("starRateView"));
    setGeometry(frame);
    buildDataAndUI();
}

CWStarRateView::CWStarRateView(const QRect &frame, QWidget *parent) : CWStarRateView(frame, 5, parent) {}

void CWStarRateView::buildDataAndUI()
{
    m_scorePercent = 1.0;
    hasAnimation = false;
    allowIncompleteStar = false;
    m_background = createStarViewWithImage(QStringLiteral("icon_star"));
    m_foreground = createStarViewWithImage(QStringLiteral("icon_star_select"));
    m_background->setObjectName(QStringLiteral("backgroundStarView"));
    m_foreground->setObjectName(QStringLiteral("foregroundStarView"));
    layoutStars();
}

QWidget *CWStarRateView::createStarViewWithImage(const QString &imageName)
{
    // The strip clips to its bounds: only its width of the stars shows.
    auto *strip = new StarStrip(imageName, m_numberOfStars, this);
    strip->setGeometry(rect());
    strip->setStripWidth(width());
    return strip;
}

void CWStarRateView::layoutStars()
{
    for (QWidget *strip : {m_background, m_foreground})
        static_cast<StarStrip *>(strip)->setStripWidth(width());
    m_background->setGeometry(rect());
    // Transitions are immediate: the animation flag is kept, not played.
    m_foreground->setGeometry(0, 0, int(std::lround(width() * m_scorePercent)), height());
}

void CWStarRateView::setScorePercent(double scorePercent)
{
    // An unchanged value neither calls the delegate nor lays the strips out again.
    if (scorePercent == m_scorePercent)
        return;
    m_scorePercent = std::clamp(scorePercent, 0.0, 1.0);
    if (delegate)
        delegate->starRateView_scroePercentDidChange(this, scorePercent);
    layoutStars();
}

void CWStarRateView::touchAt(double x)
{
    m_isTap = true;
    const double n = double(m_numberOfStars);
    if (n <= 0 || width() <= 0)
        return;
    // The position in star widths, taken as x * n / W (the same as x over
    // the star width, without the rounding of the width first).
    const double position = std::clamp(x, 0.0, double(width())) * n / double(width());
    // That gives 0.47 with incomplete stars, else the ceiling 3 over 5, which is 0.6; the snapped
    // call below replaces it.
    const double p = allowIncompleteStar ? position / n : std::ceil(float(position)) / n;
    setScorePercent(p);
    // Whole stars: those wholly left of the pointer, or with incomplete
    // stars not allowed the star under it as well.
    const double stars = allowIncompleteStar ? std::floor(position + 1e-9) : std::ceil(float(position));
    setScorePercent(std::clamp(stars, 0.0, n) / n);
}

void CWStarRateView::userTapRateView(double x)
{
    touchAt(x);
}

void CWStarRateView::userPanRateView(double x)
{
    touchAt(x);
}

void CWStarRateView::resizeEvent(QResizeEvent *)
{
    layoutStars();
}

void CWStarRateView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_panning = false;
    m_pressAt = event->position();
}

void CWStarRateView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    // Moves within the slop keep the press a click; once a drag starts, every move sets the score
    // again.
    if (!m_panning && (event->position() - m_pressAt).manhattanLength() <= kSlop)
        return;
    m_panning = true;
    userPanRateView(event->position().x());
}

void CWStarRateView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // The release scores once more at its own position, as a drag step or as a click.
    if (m_panning)
        userPanRateView(event->position().x());
    else
        userTapRateView(event->position().x());
}

} // namespace chat
