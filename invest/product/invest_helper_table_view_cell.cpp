/*
 * Builds the helper cell's amount field, voucher button, expected-revenue line, balance line and a
 * set of progress bars. Each bar is a title, a track, a coloured fill and a percentage label. Each
 * bar's state is its m_barWidth and m_labelShift: growBar adds to them and layoutBars turns them
 * into geometry, while resizeEvent reruns layoutContent, which places the fixed rows and then the
 * bars. Public accessors number bars from 1 to kBarCount, and the arrays inside are indexed from
 * 0.
 */
#include "invest/product/invest_helper_table_view_cell.h"

#include "invest/product/amount_text_field.h"
#include "invest/product/product_style.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <cmath>

namespace invest {

namespace {

// The bars start below the balance line at y 175 and are 44 px apart; tracks start at x 90 and
// leave 60 px on the right for the percent label.
constexpr int kBarsTop = 175;
constexpr int kBarRow = 44;
constexpr int kTrackX = 90;
constexpr int kLabelWidth = 60;

// A plain widget filled with one colour, used for both the track and the fill of a bar.
QWidget *barPart(QWidget *parent, const char *name, const QColor &color)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    kit::setBackgroundColor(view, color);
    return view;
}

} // namespace

InvestHelperTableViewCell::InvestHelperTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    QWidget *content = contentView();
    m_amountTitle = kit::makeLabel({.parent = content, .text = QStringLiteral("投资金额")});
    setFontPixels(m_amountTitle, 15);
    investAmountTextField = new AmountTextField(content);
    investAmountTextField->setObjectName(QStringLiteral("investAmountTextField"));
    investAmountTextField->setPlaceholderText(QStringLiteral("请输入投资金额"));
    voucherButton = new QPushButton(content);
    voucherButton->setObjectName(QStringLiteral("voucherButton"));
    voucherButton->setStyleSheet(QStringLiteral("QPushButton{text-align:left;background:white;color:%1;"
                                                "border:1px solid %2;}"
                                                "QPushButton:disabled{color:%3;}")
                                     .arg(kit::css(kit::theme::kText), kit::css(kit::theme::kFieldBorder),
                                          kit::css(kit::theme::kHintText)));
    m_revenueTitle = kit::makeLabel({.parent = content, .text = QStringLiteral("预期收益(元)")});
    setFontPixels(m_revenueTitle, 15);
    ExpectedRevenueLabel = kit::makeLabel({.parent = content, .name = "ExpectedRevenueLabel", .size = 17, .bold = false,
                                           .color = kit::theme::kInvest});
    other1Label = kit::makeLabel({.parent = content, .name = "other1Label", .size = 13, .bold = false,
                                  .color = kit::theme::kHintText});
    availableBalanceLabel = kit::makeLabel({.parent = content, .name = "availableBalanceLabel", .size = 13,
                                            .bold = false, .color = kit::theme::kInvest});
    unLoadShowLabel = kit::makeLabel({.parent = content, .name = "unLoadShowLabel", .size = 13, .bold = false,
                                      .color = kit::theme::kHintText});

    // A bar's fill and its percentage label share a colour, entry by entry.
    const QColor barColors[kBarCount] = {kit::theme::kInvest, kit::theme::kAccent, kit::theme::kBarIdle};
    const char *titles[kBarCount] = {"topTitlteLabel", "topTitleLabel2", "topTitleLabel3"};
    const char *tracks[kBarCount] = {"topBackView", "topBackView2", "topBackView3"};
    const char *bars[kBarCount] = {"progressTopView", "progressTopView2", "progressTopView3"};
    const char *labels[kBarCount] = {"topPersentLabel", "topPersentLabel2", "topPersentLabel3"};
    QPointer<QLabel> *titleOutlets[kBarCount] = {&topTitlteLabel, &topTitleLabel2, &topTitleLabel3};
    QPointer<QWidget> *trackOutlets[kBarCount] = {&topBackView, &topBackView2, &topBackView3};
    QPointer<QWidget> *barOutlets[kBarCount] = {&progressTopView, &progressTopView2, &progressTopView3};
    QPointer<QLabel> *labelOutlets[kBarCount] = {&topPersentLabel, &topPersentLabel2, &topPersentLabel3};
    for (int i = 0; i < kBarCount; ++i) {
        *titleOutlets[i] = kit::makeLabel({.parent = content, .name = titles[i], .size = 13, .bold = false,
                                           .color = kit::theme::kText});
        *trackOutlets[i] = barPart(content, tracks[i], kit::theme::kBarTrack);
        *barOutlets[i] = barPart(content, bars[i], barColors[i]);
        *labelOutlets[i] = kit::makeLabel({.parent = content, .name = labels[i], .size = 11, .bold = false,
                                           .color = barColors[i]});
        kit::setPlainText(*labelOutlets[i], QStringLiteral("0.00%"));
    }
    setSelectionStyle(SelectionStyle::None);
    takeNoClickFocus(this);
}

QWidget *InvestHelperTableViewCell::track(int bar) const
{
    const QPointer<QWidget> tracks[kBarCount] = {topBackView, topBackView2, topBackView3};
    // Out-of-range numbers, including 0, give nullptr; layoutBars only asks for 1 to kBarCount.
    return bar >= 1 && bar <= kBarCount ? tracks[bar - 1].data() : nullptr;
}

QWidget *InvestHelperTableViewCell::barView(int bar) const
{
    const QPointer<QWidget> bars[kBarCount] = {progressTopView, progressTopView2, progressTopView3};
    return bar >= 1 && bar <= kBarCount ? bars[bar - 1].data() : nullptr;
}

QLabel *InvestHelperTableViewCell::percentLabel(int bar) const
{
    const QPointer<QLabel> labels[kBarCount] = {topPersentLabel, topPersentLabel2, topPersentLabel3};
    return bar >= 1 && bar <= kBarCount ? labels[bar - 1].data() : nullptr;
}

double InvestHelperTableViewCell::barWidth(int bar) const
{
    // Same 1-based range; an invalid bar reads as 0 wide.
    return bar >= 1 && bar <= kBarCount ? m_barWidth[bar - 1] : 0;
}

int InvestHelperTableViewCell::trackWidthFor(int cellWidth)
{
    // Example: a 375 px content view gives 375 - 90 - 60 = 225, and anything 150 px or narrower
    // gives 0.
    return std::max(0, cellWidth - kTrackX - kLabelWidth);
}

void InvestHelperTableViewCell::growBar(int bar, double width)
{
    if (bar < 1 || bar > kBarCount)
        return;
    const int i = bar - 1;
    // Example: with width and label shift both at 30, growing by 5 makes the width 35, which
    // reaches the shift, so the label moves to 35 too; a label standing ahead of the bar stays
    // put.
    m_barWidth[i] += width;
    // The label rides on the bar's end once the bar has reached it.
    if (kTrackX + m_barWidth[i] >= kTrackX + m_labelShift[i])
        m_labelShift[i] += width;
    // Lays out again at once, so each growth step shows without waiting for a resize.
    layoutBars();
}

void InvestHelperTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    // Layout runs after the base handler, so the fixed rows and the bars follow the new width on
    // every resize.
    layoutContent();
}

void InvestHelperTableViewCell::layoutContent()
{
    const int w = contentView()->width();
    m_amountTitle->setGeometry(15, 10, 75, 36);
    investAmountTextField->setGeometry(kTrackX, 10, w - kTrackX - 15, 36);
    voucherButton->setGeometry(15, 56, w - 30, 36);
    m_revenueTitle->setGeometry(15, 102, 95, 24);
    ExpectedRevenueLabel->setGeometry(110, 102, w - 125, 24);
    // The words, the balance and its unit in one line; signed out, the hint
    // stands where the words would.
    int x = 15;
    // With other1Label hidden, the hint starts at x 15 and takes the whole line.
    if (!other1Label->isHidden()) {
        other1Label->setGeometry(x, 132, 95, 22);
        x += 95;
        // Measured from the current text plus 4 px; text changed later keeps this width until
        // layoutContent runs again.
        const int balanceWidth = availableBalanceLabel->fontMetrics().horizontalAdvance(availableBalanceLabel->text()) + 4;
        availableBalanceLabel->setGeometry(x, 132, balanceWidth, 22);
        x += balanceWidth;
    }
    // The hint takes what is left, up to 15 px from the right edge, and its width is never
    // negative.
    unLoadShowLabel->setGeometry(x, 132, std::max(0, w - x - 15), 22);
    layoutBars();
}

void InvestHelperTableViewCell::layoutBars()
{
    const int w = contentView()->width();
    const int trackWidth = trackWidthFor(w);
    for (int i = 0; i < kBarCount; ++i) {
        // Bar rows start at 175, 219 and 263 for the first three bars.
        const int top = kBarsTop + i * kBarRow;
        const int bar = i + 1;
        // Each title is taken from its own outlet and skipped if it has been deleted.
        if (QLabel *title = (i == 0 ? topTitlteLabel : i == 1 ? topTitleLabel2 : topTitleLabel3).data())
            title->setGeometry(15, top + 10, kTrackX - 20, 20);
        track(bar)->setGeometry(kTrackX, top + 16, trackWidth, 8);
        // The fill's width is the accumulated growth rounded to whole pixels, starting from the
        // same x as the track.
        barView(bar)->setGeometry(kTrackX, top + 16, int(std::lround(m_barWidth[i])), 8);
        // The label's x follows its shift: with a 225 px track, a shift of 225 puts the label at
        // 315, ending exactly at the 375 px right edge.
        percentLabel(bar)->setGeometry(kTrackX + int(std::lround(m_labelShift[i])), top, kLabelWidth, 14);
    }
}

} // namespace invest
