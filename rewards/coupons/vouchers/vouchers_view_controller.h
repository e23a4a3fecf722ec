#pragma once
// The user's vouchers and red-packet balance, opened from the account tab by
// the segue "vouchers". A segmented control in the title view switches
// between the voucher page (tabs "未使用", "已使用", "已过期" over a list of
// voucher rows, built anew on each return and always starting on "未使用")
// and the red-packet page (balance and rules). "使用说明" shows the voucher
// rules on both pages.
//
// A reply that arrives after the user has moved on (a list of an earlier
// tab, the red-packet rules after the return to the vouchers) is dropped:
// only the latest request of the page on show fills it.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"
#include "rewards/coupons/picker/coupon_rules.h"

#include "rewards/coupons/views/rules_overlay.h"
#include "rewards/coupons/views/segmented_control.h"

#include <QPointer>
#include <QStringList>

class QLabel;

// The red-packet page: the balance and the rules text.
class RedPackbage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RedPackbage)
public:
    explicit RedPackbage(QWidget *parent = nullptr);

    QPointer<QLabel> redValueLabel;
    QPointer<QLabel> detailTextView;
};

class VouchersViewController final : public kit::ViewController,
                                     public platform::TableViewDataSource,
                                     public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VouchersViewController)
public:
    enum Page : int { kVoucherPage = 0, kRedPacketPage = 1 };

    explicit VouchersViewController(QObject *parent = nullptr);
    ~VouchersViewController() override;

    void viewDidLoad() override;

    [[nodiscard]] const InvestCouponList &dataSource() const { return m_dataSource; }
    [[nodiscard]] QStringList titleArr() const { return m_titleArr; }
    // The title-view control ("代金券" / "红包") and the voucher page's tabs.
    [[nodiscard]] SegmentedControl *titleControl() const { return m_titleControl; }
    [[nodiscard]] SegmentedControl *segView() const { return m_segView.data(); }
    [[nodiscard]] RedPackbage *redPackbage() const { return m_redPackbage; }
    [[nodiscard]] QWidget *baseView() const { return m_baseView.data(); }
    [[nodiscard]] platform::TableView *detailTableView() const { return m_detailTableView.data(); }
    [[nodiscard]] QWidget *backNotView() const { return m_backNotView.data(); }
    [[nodiscard]] QLabel *titleLabel() const { return m_titleLabel.data(); }
    [[nodiscard]] RulesOverlay *backView() const { return m_backView.data(); }

    // Actions.
    void buttonHit();
    void changeList();
    void rightButtonItem();
    void iknowButtonHit();

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 130; }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 0.1; }
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    QWidget *loadView() override;

private:
    void buildVoucherPage();
    void setRulesButton();

    InvestCouponList m_dataSource;
    QStringList m_titleArr;
    QPointer<SegmentedControl> m_titleControl;
    QPointer<SegmentedControl> m_segView;
    QPointer<RedPackbage> m_redPackbage;
    QPointer<QWidget> m_baseView;
    QPointer<platform::TableView> m_detailTableView;
    QPointer<QWidget> m_backNotView;
    QPointer<QLabel> m_titleLabel;
    QPointer<RulesOverlay> m_backView;
    // Counts the list and red-packet requests; a reply of an older one is
    // late.
    int m_listRequest = 0;
    int m_packRequest = 0;
};
