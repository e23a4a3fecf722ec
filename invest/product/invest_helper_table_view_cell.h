#pragma once
// The product page's amount cell: the amount field, the coupon button, the
// expected earnings, the balance and the three rate-comparison bars. It has
// no behaviour of its own; the page fills it and animates the bars.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace invest {

class AmountTextField;

class InvestHelperTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvestHelperTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "myCell";
    static constexpr int kBarCount = 3;

    explicit InvestHelperTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> ExpectedRevenueLabel;
    QPointer<AmountTextField> investAmountTextField;
    QPointer<QPushButton> voucherButton;
    QPointer<QLabel> availableBalanceLabel;
    QPointer<QLabel> other1Label;
    QPointer<QLabel> unLoadShowLabel;
    QPointer<QLabel> topTitlteLabel;
    QPointer<QWidget> topBackView;
    QPointer<QWidget> progressTopView;
    QPointer<QLabel> topPersentLabel;
    QPointer<QLabel> topTitleLabel2;
    QPointer<QWidget> topBackView2;
    QPointer<QWidget> progressTopView2;
    QPointer<QLabel> topPersentLabel2;
    QPointer<QLabel> topTitleLabel3;
    QPointer<QWidget> topBackView3;
    QPointer<QWidget> progressTopView3;
    QPointer<QLabel> topPersentLabel3;

    // Whether the page gave the field the tail look at its last configuration.
    bool tailLook = false;

    // Bar n (1 to 3): its track, bar and percent label.
    [[nodiscard]] QWidget *track(int bar) const;
    [[nodiscard]] QWidget *barView(int bar) const;
    [[nodiscard]] QLabel *percentLabel(int bar) const;
    // Grows bar n by `width` points; the percent label rides on the bar's end
    // once the bar reaches it.
    void growBar(int bar, double width);
    [[nodiscard]] double barWidth(int bar) const;
    // The tracks' width in a cell `cellWidth` wide.
    [[nodiscard]] static int trackWidthFor(int cellWidth);
    // Places the views again (after the page showed or hid the balance).
    void layoutContent();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutBars();

    double m_barWidth[kBarCount] = {0, 0, 0};
    double m_labelShift[kBarCount] = {0, 0, 0};
    QLabel *m_amountTitle;
    QLabel *m_revenueTitle;
};

} // namespace invest
