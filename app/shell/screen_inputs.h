#pragma once
// What a screen takes from the screen that opens it, where the opener lives in
// another room (another area, another library of the same area, or the app
// floor below the areas): the opener knows the screen only as the
// kit::ViewController a segue or a storyboard identifier made, and never
// includes its header. Each such screen's inputs are declared once here, as
// an interface of typed setters named after the screen's properties; the
// screen implements it (Q_INTERFACES) and the opener reaches it by
// qobject_cast. A stand-in that answers in the screen's place while its area
// is not registered implements none and takes nothing.
//
//     if (auto *page = qobject_cast<screens::ProductPageInput *>(destination))
//         page->setProductID(pid);
//
// Openers in the screen's own library call the screen's setters directly.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class ProductLookInformation;

namespace screens {

// The product page (kProductPage): opened from the home page, the product
// list and a push, and set before it loads.
class ProductPageInput
{
public:
    virtual ~ProductPageInput() = default;
    virtual void setProductName(const QString &name) = 0;
    virtual void setProductID(const QString &id) = 0;
    // The yearly rate as a fraction ("0.12").
    virtual void setProductRate(const QString &rate) = 0;
    virtual void setFull_status(const QString &status) = 0;
    // The product-detail store the opener looked the product up in.
    virtual void setInfo(const ProductLookInformation *info) = 0;
};

// The coupon picker (kCouponPicker): opened by the product page with the
// amount about to be invested, the segment to start on ("0" vouchers, "1"
// the red packet) and, after an earlier voucher choice, that choice.
class CouponPickerInput
{
public:
    virtual ~CouponPickerInput() = default;
    virtual void setInvestMoney(const QString &money) = 0;
    virtual void setInvestType(const QString &type) = 0;
    // The earlier choice's sum; std::nullopt: none.
    virtual void setMoney(const std::optional<QString> &money) = 0;
    virtual void setSelFlags(const QVariantList &flags) = 0;
    virtual void setUploadDataArr(const QStringList &ids) = 0;
    virtual void setUserCoupon(const QStringList &values) = 0;
};

// The fund records (kFundRecords): opened from the fund overview, the
// recharge and the withdrawal with the kind of records, which is also the
// title ("资金明细", "充值记录", "提现记录").
class FundRecordsInput
{
public:
    virtual ~FundRecordsInput() = default;
    virtual void setFrom(const QString &from) = 0;
};

// The experience-gold share page (kExperienceShare): opened from experience
// gold with the item and the signed-in user.
class ExperienceShareInput
{
public:
    virtual ~ExperienceShareInput() = default;
    virtual void setExperienceID(const QString &id) = 0;
    virtual void setUserID(const QString &id) = 0;
};

} // namespace screens

Q_DECLARE_INTERFACE(screens::ProductPageInput, "vlicai.vlk.screens.ProductPageInput")
Q_DECLARE_INTERFACE(screens::CouponPickerInput, "vlicai.vlk.screens.CouponPickerInput")
Q_DECLARE_INTERFACE(screens::FundRecordsInput, "vlicai.vlk.screens.FundRecordsInput")
Q_DECLARE_INTERFACE(screens::ExperienceShareInput, "vlicai.vlk.screens.ExperienceShareInput")
