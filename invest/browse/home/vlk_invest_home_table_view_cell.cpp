/*
 * Draws one product card of the home deck: labels for name, yield, term and repayment, a square
 * for the raise ring and an outlined start-amount button, all placed from one of two fixed
 * layouts. The layout is chosen by screen width each time it is read, so the constructor,
 * resizeEvent, paintEvent and startAmountRadius agree while that width stays the same. paintEvent
 * fills a white shape with rounded top corners, outlines it and draws the rule under the name.
 */
#include "invest/browse/home/vlk_invest_home_table_view_cell.h"

#include "invest/browse/browse_views.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

#include <QLabel>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
constexpr double kCornerRadius = 7;

// Where the card's views lie. The home page does not scroll and shows the
// top of the card down to the tab bar: 188 points of it on a 320 x 568
// screen, about 230 on the larger ones, so the small screen packs the card.
struct CardLayout
{
    // Each field is a y offset or height in points from the card's top, except rule, the y of the
    // line under the name, and yieldPixels and termPixels, which are font sizes.
    int nameTop, nameHeight, rule;
    int yieldTop, yieldHeight, yieldPixels;
    int ringTop, ringSide;
    int termTop, termPixels;
    int buttonTop, buttonHeight;
};

// The regular button ends at 194 + 38 = 232; the compact one at 148 + 34 = 182, inside the 188
// points a 320-wide screen shows.
constexpr CardLayout kRegular{12, 26, 44, 56, 46, 34, 50, 84, 132, 20, 194, 38};
constexpr CardLayout kCompact{8, 24, 38, 42, 38, 30, 44, 70, 100, 18, 148, 34};

const CardLayout &cardLayout()
{
    // A width of 320 or less picks the compact layout; this is a threshold, unlike the exact
    // matches of the scale factor.
    return invest::screenSize().width() <= 320 ? kCompact : kRegular;
}
} // namespace

VLKInvestHomeTableViewCell::VLKInvestHomeTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    view = new QWidget(content);
    view->setObjectName(QStringLiteral("view"));
    productNameLabel = kit::makeLabel({.parent = content, .name = "productNameLabel", .size = 17,
                                       .color = kit::theme::kValueText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    const CardLayout &layout = cardLayout();
    // Font sizes are taken from the layout once here; resizeEvent re-reads the layout for
    // positions but never resets these sizes.
    annualYieldLabel = kit::makeLabel({.parent = content, .name = "annualYieldLabel", .size = layout.yieldPixels,
                                       .color = kit::theme::kValueText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    annualYieldTitleLabel = kit::makeLabel({.parent = content, .name = "annualYieldTitleLabel",
                                            .text = QStringLiteral("预期年化收益率(%)"), .size = 12,
                                            .color = kit::theme::kCaptionText,
                                            .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    duringLabel = kit::makeLabel({.parent = content, .name = "duringLabel", .size = layout.termPixels,
                                  .color = kit::theme::kValueText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    duringTitleLabel = kit::makeLabel({.parent = content, .name = "duringTitleLabel",
                                       .text = QStringLiteral("投资期限(个月)"), .size = 12, .color = kit::theme::kCaptionText,
                                       .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    dateLabel = kit::makeLabel({.parent = content, .name = "dateLabel", .text = QStringLiteral("按月付息"), .size = 16,
                                .color = kit::theme::kValueText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    dateTitleLabel = kit::makeLabel({.parent = content, .name = "dateTitleLabel", .text = QStringLiteral("还款方式"),
                                     .size = 12, .color = kit::theme::kCaptionText,
                                     .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    percentView = new QWidget(content);
    percentView->setObjectName(QStringLiteral("percentView"));
    // The page sizes the ring from this before the card is laid out.
    percentView->resize(layout.ringSide, layout.ringSide);
    percentTitlelabel = kit::makeLabel({.parent = content, .name = "percentTitlelabel", .text = QStringLiteral("募集进度"),
                                        .size = 12, .color = kit::theme::kCaptionText, .alignment = Qt::AlignCenter});
    startAmountButton = invest::outletButton(content, "startAmountButton", {}, 15);
    // The radius is half the button height, so the outline's ends are half circles: 19 points
    // regular, 17 compact.
    invest::setOutlineButton(startAmountButton, kit::theme::kAmount, startAmountRadius());
    setSelectionStyle(SelectionStyle::None);
}

int VLKInvestHomeTableViewCell::startAmountRadius()
{
    return cardLayout().buttonHeight / 2;
}

void VLKInvestHomeTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const CardLayout &l = cardLayout();
    const int w = width();
    // The ring sits 15 points from the right edge: at width 375 with the regular layout it starts
    // at 375 - 15 - 84 = 276, and the yield labels get width 276 - 25 = 251.
    const int ringLeft = w - 15 - l.ringSide;
    view->setGeometry(0, 0, w, height());
    productNameLabel->setGeometry(15, l.nameTop, w - 30, l.nameHeight);
    annualYieldLabel->setGeometry(15, l.yieldTop, ringLeft - 25, l.yieldHeight);
    annualYieldTitleLabel->setGeometry(15, l.yieldTop + l.yieldHeight, ringLeft - 25, 18);
    percentView->setGeometry(ringLeft, l.ringTop, l.ringSide, l.ringSide);
    percentTitlelabel->setGeometry(ringLeft, l.ringTop + l.ringSide + 2, l.ringSide, 18);
    duringLabel->setGeometry(15, l.termTop, 110, 26);
    duringTitleLabel->setGeometry(15, l.termTop + 26, 110, 18);
    // The repayment column ends before the ring's caption.
    const int dateWidth = std::min(120, ringLeft - 5 - 135);
    // Example: at width 375, ringLeft 276 gives min(120, 136) = 120; at width 320 compact,
    // ringLeft 235 gives min(120, 95) = 95.
    dateLabel->setGeometry(135, l.termTop, dateWidth, 26);
    dateTitleLabel->setGeometry(135, l.termTop + 26, dateWidth, 18);
    startAmountButton->setGeometry(15, l.buttonTop, w - 30, l.buttonHeight);
}

void VLKInvestHomeTableViewCell::paintEvent(QPaintEvent *)
{
    // The card is masked with its top corners rounded by 7 points.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath path;
    // The path runs from the bottom-left corner up and clockwise; each quadTo uses the corner
    // itself as control point, and the bottom edge closes straight, so only the top corners are
    // rounded.
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + kCornerRadius);
    path.quadTo(r.topLeft(), QPointF(r.left() + kCornerRadius, r.top()));
    path.lineTo(r.right() - kCornerRadius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + kCornerRadius));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
    painter.setPen(kit::theme::kSeparator);
    // The same path is stroked in the separator colour as the card's outline.
    painter.drawPath(path);
    const double rule = cardLayout().rule;
    // The rule spans the card less 15 points on each side, at the layout's rule height of 44 or
    // 38.
    painter.drawLine(QPointF(15, rule), QPointF(r.right() - 15, rule));
}
