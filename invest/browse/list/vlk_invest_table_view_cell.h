#pragma once
// One product row of the product list (its "nib"); the list fills it.
// resetContent() takes back what a fill added (the ring, the grey texts),
// so a reused row shows only its new product.

#include "invest/browse/browse_views.h"
#include "platform/ui/table_view.h"

#include <QPointer>

class QLabel;
class QPushButton;

namespace platform {
class ImageView;
}

class VLKInvestTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInvestTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "myCell";

    explicit VLKInvestTableViewCell(QWidget *parent = nullptr);

    void resetContent();

    QPointer<QLabel> productNameLabel;
    QPointer<QLabel> dateLabel;
    QPointer<QPushButton> startAmountButton;
    QPointer<QLabel> annualYieldLabel;
    QPointer<QLabel> yearLabel;
    QPointer<QLabel> duringLabel;
    QPointer<QLabel> duringMothLabel;
    QPointer<QWidget> percentView;
    QPointer<QLabel> percentTitleLabel;
    QPointer<QLabel> dataTitleLabel;
    QPointer<platform::ImageView> startImageView;
    QPointer<invest::RoundedView> backGroundView;
    QPointer<QWidget> view;
    // The gaps between the rate, the term and their captions.
    int yearDistance = 20;
    int yearAndMonthlyDistance = 40;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
