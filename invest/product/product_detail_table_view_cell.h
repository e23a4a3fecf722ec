#pragma once
// A cell of product facts: raising progress, total, release time, repayment
// type and the remaining amount. It holds its outlets; no screen loads it.

#include "platform/ui/table_view.h"

#include <QLabel>
#include <QPointer>

namespace invest {

class ProductProgressView;

class ProductDetailTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductDetailTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "ProductDetailTableViewCell";

    explicit ProductDetailTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> raiseProgressLabel;
    QPointer<ProductProgressView> raiseProgressView;
    QPointer<QLabel> cashTotalLabel;
    QPointer<QLabel> releaseTimeLabel;
    QPointer<QLabel> repaymentTypeLabel;
    QPointer<QLabel> residualLabel;
};

} // namespace invest
