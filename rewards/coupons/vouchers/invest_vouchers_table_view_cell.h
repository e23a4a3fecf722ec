#pragma once
// The voucher row of the coupon picker and the voucher list: the amount with
// its unit, the use condition, the platforms, the validity period, a state
// image and a selection mark. The screens that use it fill it; made from
// its "nib" or by class, it has the same child views.

#include "platform/ui/table_view.h"

#include <QPointer>

class QLabel;

namespace platform {
class ImageView;
}

class InvestVouchersTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvestVouchersTableViewCell)
public:
    static inline constexpr char kNibName[] = "InvestVouchersTableViewCell";
    static constexpr int kHeight = 100;

    // By class (initWithStyle:reuseIdentifier:).
    explicit InvestVouchersTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                                         QWidget *parent = nullptr);
    // From the nib "InvestVouchersTableViewCell" (its first object).
    [[nodiscard]] static InvestVouchersTableViewCell *fromNib();

    [[nodiscard]] bool isSelect() const { return m_isSelect; }
    // Only the flag: the using screen sets the selection mark's image.
    void setIsSelect(bool select) { m_isSelect = select; }

    QPointer<QLabel> moneyLabel;
    QPointer<QLabel> yuanLabel;
    QPointer<QLabel> useConditionLabel;
    QPointer<QLabel> usePlatformsLabel;
    QPointer<QLabel> timeLabel;
    QPointer<platform::ImageView> vouchersImage;
    QPointer<platform::ImageView> selectImage;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_isSelect = false;
};
