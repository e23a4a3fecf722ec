#include "invest/browse/home/vlk_invest_home_table_view_cell.h"

#include "invest/browse/browse_views.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
const QColor kCaption(107, 114, 142);
const QColor kValue(51, 51, 51);
constexpr int kPercentSide = 84;
constexpr double kCornerRadius = 7;
} // namespace

VLKInvestHomeTableViewCell::VLKInvestHomeTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    view = new QWidget(content);
    view->setObjectName(QStringLiteral("view"));
    productNameLabel = invest::outletLabel(content, "productNameLabel", 17, kValue);
    annualYieldLabel = invest::outletLabel(content, "annualYieldLabel", 34, kValue);
    annualYieldTitleLabel = invest::outletLabel(content, "annualYieldTitleLabel", 12, kCaption,
                                                QStringLiteral("预期年化收益率(%)"));
    duringLabel = invest::outletLabel(content, "duringLabel", 20, kValue);
    duringTitleLabel = invest::outletLabel(content, "duringTitleLabel", 12, kCaption, QStringLiteral("投资期限(个月)"));
    dateLabel = invest::outletLabel(content, "dateLabel", 16, kValue, QStringLiteral("按月付息"));
    dateTitleLabel = invest::outletLabel(content, "dateTitleLabel", 12, kCaption, QStringLiteral("还款方式"));
    percentView = new QWidget(content);
    percentView->setObjectName(QStringLiteral("percentView"));
    percentView->resize(kPercentSide, kPercentSide);
    percentTitlelabel = invest::outletLabel(content, "percentTitlelabel", 12, kCaption, QStringLiteral("募集进度"),
                                            Qt::AlignCenter);
    startAmountButton = invest::outletButton(content, "startAmountButton", {}, 15);
    invest::setOutlineButton(startAmountButton, QColor(237, 40, 57), 19);
    setSelectionStyle(SelectionStyle::None);
}

void VLKInvestHomeTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = width();
    view->setGeometry(0, 0, w, height());
    productNameLabel->setGeometry(15, 12, w - 30, 26);
    annualYieldLabel->setGeometry(15, 56, w - kPercentSide - 40, 46);
    annualYieldTitleLabel->setGeometry(15, 102, w - kPercentSide - 40, 18);
    percentView->setGeometry(w - 15 - kPercentSide, 50, kPercentSide, kPercentSide);
    percentTitlelabel->setGeometry(w - 15 - kPercentSide, 136, kPercentSide, 18);
    duringLabel->setGeometry(15, 132, 110, 26);
    duringTitleLabel->setGeometry(15, 158, 110, 18);
    dateLabel->setGeometry(135, 132, 120, 26);
    dateTitleLabel->setGeometry(135, 158, 120, 18);
    startAmountButton->setGeometry(15, 194, w - 30, 38);
}

void VLKInvestHomeTableViewCell::paintEvent(QPaintEvent *)
{
    // The card is masked with its top corners rounded by 7 points.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + kCornerRadius);
    path.quadTo(r.topLeft(), QPointF(r.left() + kCornerRadius, r.top()));
    path.lineTo(r.right() - kCornerRadius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + kCornerRadius));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    painter.fillPath(path, Qt::white);
    painter.setPen(QColor(230, 230, 230));
    painter.drawPath(path);
    painter.drawLine(QPointF(15, 44), QPointF(r.right() - 15, 44));
}
