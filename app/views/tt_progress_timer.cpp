/*
 * Draws a circular progress ring. paintEvent strokes the back ring, then an arc whose sweep comes
 * from m_offsetValue, the fraction that upOffset stores. upOffset also switches between the open
 * and sold-out looks by swapping the progress colour and changing the centre label's text, colour
 * and size. It then recomputes the shadow colour from the progress colour. The constructor saves
 * its colour in m_oldColor for that switch, and each setter stores its value and schedules a
 * repaint. notRounding_afterPoint is a standalone formatter that cuts a float to a number of
 * decimals.
 */
#include "app/views/tt_progress_timer.h"

#include "platform/kit/label.h"
#include "platform/kit/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QtMath>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Beyond two turns more sweep draws nothing new, and clamping keeps the
// painter's arithmetic finite for any value a server sends.
constexpr double kMaxSweepDegrees = 720.0;

} // namespace

TTProgressTimer::TTProgressTimer(const QRect &frame, const QColor &backColor, const QColor &progressColor,
                                 double lineWidth, QWidget *parent)
    : QWidget(parent)
    , m_backColor(backColor)
    , m_progressColor(progressColor)
    , m_oldColor(progressColor)
    , m_lineWidth(lineWidth)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(frame);
    m_value = kit::makeLabel({.parent = this, .size = 14, .color = kit::theme::kAlert, .alignment = Qt::AlignCenter});
    // The label fills the middle half vertically with 10 px margins at the sides: a 60x60 frame
    // gives a label at (10, 15) sized 40x30.
    m_value->setGeometry(10, int(frame.height() * 0.25), frame.width() - 20, int(frame.height() * 0.5));
    m_value->setAttribute(Qt::WA_TranslucentBackground);
}

// m_value stays null here, so upOffset changes only the colours and the fraction; the colours stay
// invalid until they are set.
TTProgressTimer::TTProgressTimer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TTProgressTimer::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void TTProgressTimer::setProgressColor(const QColor &color)
{
    m_progressColor = color;
    update();
}

void TTProgressTimer::setLineWidth(double width)
{
    m_lineWidth = width;
    update();
}

void TTProgressTimer::applyShadow()
{
    m_shadowColor = m_progressColor;
    if (m_shadowColor.isValid())
        m_shadowColor.setAlphaF(0.7f);
}

void TTProgressTimer::upOffset(double percent)
{
    // The comparison is exact: 99.99 takes the open branch.
    if (percent == 100) {
        // An invalid colour makes paintEvent keep the back colour for the arc, and applyShadow
        // then leaves the shadow invalid too.
        m_progressColor = QColor();
        applyShadow();
        if (m_value) {
            QPalette palette = m_value->palette();
            palette.setColor(QPalette::WindowText, kit::theme::kSoldOut);
            m_value->setPalette(palette);
            QFont font = m_value->font();
            font.setPixelSize(12);
            m_value->setFont(font);
            m_value->setText(QStringLiteral("已抢光"));
        }
    } else {
        // This restores the colour given at construction and undoes an earlier 100;
        // setProgressColor does not touch m_oldColor.
        m_progressColor = m_oldColor;
        applyShadow();
        if (m_value) {
            QPalette palette = m_value->palette();
            palette.setColor(QPalette::WindowText, kit::theme::kAlert);
            m_value->setPalette(palette);
            m_value->setText(QStringLiteral("抢"));
        }
    }
    // The value is stored as a fraction: 50 becomes 0.5, which gives a 180-degree sweep. NaN
    // passes through unchanged and is rejected by progressSweepDegrees.
    m_offsetValue = percent / 100;
    update();
}

double TTProgressTimer::progressSweepDegrees() const
{
    // NaN, infinity and negative fractions draw no arc; paintEvent checks for the -1.
    if (!std::isfinite(m_offsetValue) || m_offsetValue < 0)
        return -1;
    // 0.25 gives 90 degrees; 3.0 would give 1080 and is capped at 720.
    return std::min(m_offsetValue * 360.0, kMaxSweepDegrees);
}

QString TTProgressTimer::notRounding_afterPoint(float price, int position)
{
    if (!std::isfinite(price))
        return QString::number(double(price));
    // Places outside 0 to 9 are clamped: -2 acts as 0 and 12 acts as 9.
    const int places = std::clamp(position, 0, 9);
    // The float as the decimal it stands for (0.29f is 0.29, not
    // 0.2899999...), cut after `places` decimals; a negative value that lost
    // digits goes one step further down.
    std::array<char, 64> buffer{};
    // to_chars in fixed form without a precision writes the shortest digits that read back as the
    // same float. The 64 bytes hold any finite float, whose largest value has 39 integer digits.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), price, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // This runs only when more decimals were written than are kept: 3.14159f with 2 places becomes
    // "3.14".
    if (point >= 0 && text.size() - point - 1 > places) {
        const QString dropped = text.mid(point + 1 + places);
        text.truncate(places == 0 ? point : point + 1 + places);
        // Negatives are cut towards minus infinity. For example, -1.234f with 2 places becomes
        // "-1.23"; the dropped "4" is nonzero, so 0.01 is subtracted and the result is "-1.24".
        if (price < 0 && dropped.contains(QRegularExpression(QStringLiteral("[1-9]"))))
            text = QString::number(text.toDouble() - std::pow(10.0, -places), 'f', places);
    }
    if (text.contains(QLatin1Char('.')))
        text.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    // A negative zero float prints as "-0" and is shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

void TTProgressTimer::paintEvent(QPaintEvent *)
{
    // Painting is skipped when there is neither a stroke width nor a back colour.
    if (m_lineWidth <= 0 && !m_backColor.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The ring is inset by half the stroke so its outer edge touches the widget's sides: width 60
    // with a line of 4 gives radius 28.
    const double radius = (width() - m_lineWidth) / 2.0;
    if (radius <= 0)
        return;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

    // An invalid back colour becomes transparent, and the pen's width still carries over to the
    // arc.
    QPen pen(m_backColor.isValid() ? m_backColor : QColor(Qt::transparent), m_lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawEllipse(circle);

    const double sweep = progressSweepDegrees();
    if (sweep < 0)
        return;
    // Without a progress colour the back ring's stroke stays in force.
    if (m_progressColor.isValid())
        pen.setColor(m_progressColor);
    painter.setPen(pen);
    QPainterPath arc;
    // The path starts at the top of the circle, so no line is drawn from the path's origin to the
    // arc.
    arc.arcMoveTo(circle, 90);
    // Qt's angles run counter-clockwise; the arc goes clockwise from the top.
    arc.arcTo(circle, 90, -sweep);
    painter.drawPath(arc);
}
