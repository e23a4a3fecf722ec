#pragma once
// The coupon picker ("优惠券"): the product page opens it by the segue
// "Coupon" with the amount about to be invested and the earlier choice
// (screens::CouponPickerInput), and
// learns the new choice from the notifications "红包" (the red-packet amount,
// or no object to withdraw one) and "代金券" (CouponChoiceInfo). Two
// segments: the user's unused vouchers for this amount, several of which can
// be ticked within the VoucherCap, and one red-packet amount typed against
// the red-packet balance.

#include "app/shell/screen_inputs.h"
#include "app/views/table_view_controller.h"
#include "platform/core/latest_request.h"
#include "rewards/coupons/picker/coupon_rules.h"

#include "rewards/coupons/views/rules_overlay.h"
#include "rewards/coupons/views/segmented_control.h"

#include <QPointer>
#include <QVariant>
#include <optional>

class QLineEdit;
class QPushButton;

class CouponTableViewController final : public views::TableViewController, public screens::CouponPickerInput
{
    Q_OBJECT
    Q_INTERFACES(screens::CouponPickerInput)
    Q_DISABLE_COPY_MOVE(CouponTableViewController)
    // Set by the product page before the screen loads. The lists and `money`
    // read as invalid while unset.
    Q_PROPERTY(QString investMoney READ investMoney WRITE setInvestMoney)
    Q_PROPERTY(QString investType READ investType WRITE setInvestType)
    Q_PROPERTY(QVariant money READ money)
    Q_PROPERTY(QVariant selFlags READ selFlags)
    Q_PROPERTY(QVariant uploadDataArr READ uploadDataArr)
    Q_PROPERTY(QVariant userCoupon READ userCoupon)
public:
    static inline constexpr char kTitle[] = "优惠券";
    static inline constexpr char kPromptText[] = "您暂时没有可用代金券哦!";
    static constexpr int kPromptTag = 10;
    enum Segment : int { kVoucherSegment = 0, kRedPacketSegment = 1 };

    explicit CouponTableViewController(QObject *parent = nullptr);
    ~CouponTableViewController() override;

    [[nodiscard]] QString investMoney() const { return m_investMoney; }
    void setInvestMoney(const QString &money) override { m_investMoney = money; }
    [[nodiscard]] QString investType() const { return m_investType; }
    void setInvestType(const QString &type) override { m_investType = type; }
    [[nodiscard]] QVariant money() const;
    void setMoney(const std::optional<QString> &money) override { m_money = money; }
    [[nodiscard]] QVariant selFlags() const;
    void setSelFlags(const QVariantList &flags) override;
    [[nodiscard]] QVariant uploadDataArr() const;
    void setUploadDataArr(const QStringList &ids) override;
    [[nodiscard]] QVariant userCoupon() const;
    void setUserCoupon(const QStringList &values) override;

    [[nodiscard]] const QList<InvestCouponInformation> &dataArr() const { return m_dataArr; }
    [[nodiscard]] QString packNote() const { return m_packNote; }
    [[nodiscard]] SegmentedControl *segmentedControl() const { return m_segmentedControl; }
    // The empty-list prompt on the window while shown.
    [[nodiscard]] QWidget *promptView() const { return m_promptView.data(); }
    [[nodiscard]] RulesOverlay *backView() const { return m_backView.data(); }
    // The voucher footer's "确定" while shown.
    [[nodiscard]] QPushButton *defineFooterButton() const { return m_footerButton.data(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void rightButtonItem();
    void iknowButtonHit();
    void didClicksegmentedControlAction();
    void define();
    void moneyTextFieldEditingChanged(QLineEdit *field);
    void defineButtonClick();

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 50; }
    double tableView_heightForFooterInSection(platform::TableView *, int) override;
    QWidget *tableView_viewForHeaderInSection(platform::TableView *, int) override;
    QWidget *tableView_viewForFooterInSection(platform::TableView *, int) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

private:
    [[nodiscard]] bool onVoucherSegment() const;
    void makeListsWhenUnset();
    void requestVoucherList();
    void requestPackNote();
    // A segment's request that came to nothing: while it is the newest, the
    // wait ends with an error toast and the control takes touches again.
    static void segmentRequestFailed(const QPointer<CouponTableViewController> &self,
                                     platform::LatestRequest::Ticket generation);
    void showPrompt();
    void removePrompt();

    QString m_investMoney;
    QString m_investType;
    std::optional<QString> m_money;
    bool m_listsSet = false;
    CouponSelection m_selection;
    QList<InvestCouponInformation> m_dataArr;
    QString m_packNote;
    QPointer<SegmentedControl> m_segmentedControl;
    QPointer<QWidget> m_headerView;
    QPointer<QPushButton> m_footerButton;
    QPointer<QWidget> m_promptView;
    QPointer<RulesOverlay> m_backView;
    // Counts the segment switches; a voucher list asked for before the last
    // one is dropped, and a failed request of an earlier segment leaves the
    // control as the newer request has it.
    platform::LatestRequest m_segmentGeneration;
    // A confirmation is under way or done: the choice is reported once.
    bool m_confirming = false;
};
