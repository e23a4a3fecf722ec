#pragma once
// The product card of the home deck. Its views are laid out here (the
// card's "nib"); what it shows and its frame are set by the home page.

#include "platform/ui/table_view.h"

#include <QPointer>

class QLabel;
class QPushButton;

class VLKInvestHomeTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInvestHomeTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "myCell";

    explicit VLKInvestHomeTableViewCell(QWidget *parent = nullptr);

    // The corner radius of the minimum-amount button's outline.
    [[nodiscard]] static int startAmountRadius();

    QPointer<QLabel> productNameLabel;
    QPointer<QLabel> annualYieldLabel;
    QPointer<QLabel> annualYieldTitleLabel;
    QPointer<QLabel> duringLabel;
    QPointer<QLabel> duringTitleLabel;
    QPointer<QPushButton> startAmountButton;
    QPointer<QWidget> percentView;
    QPointer<QLabel> percentTitlelabel;
    QPointer<QLabel> dateLabel;
    QPointer<QLabel> dateTitleLabel;
    QPointer<QWidget> view;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
