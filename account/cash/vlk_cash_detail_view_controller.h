#pragma once
// The fund overview ("资金详览"): the account's assets and investment income
// in two blocks, fetched once when the screen loads, with the fund records
// ("cashDetail") and, behind the account-completion gate, recharge and
// withdrawal.

#include "app/forms/filled_button.h"
#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"
#include "server/request_managers.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QPointer>

class VLKCashDetailViewController final : public kit::ViewController,
                                          public platform::TableViewDataSource,
                                          public platform::TableViewDelegate,
                                          public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKCashDetailViewController)
public:
    static inline constexpr char kTitle[] = "资金详览";
    static inline constexpr char kLoadingText[] = "正在加载,请稍后";
    // What the fund records screen shows when opened from here.
    static inline constexpr char kRecordsFrom[] = "资金明细";

    explicit VLKCashDetailViewController(QObject *parent = nullptr);
    ~VLKCashDetailViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // Outlets.
    [[nodiscard]] platform::TableView *VLKTableView() const { return m_table.data(); }
    [[nodiscard]] QLabel *incomeUnreceiveLabel() const { return m_incomeUnreceive.data(); }
    [[nodiscard]] QLabel *incomeReceivedLabel() const { return m_incomeReceived.data(); }
    [[nodiscard]] forms::FilledButton *cashDetailButton() const { return m_cashDetailButton.data(); }
    [[nodiscard]] forms::FilledButton *rechargeButton() const { return m_rechargeButton.data(); }
    [[nodiscard]] forms::FilledButton *withDrawButton() const { return m_withDrawButton.data(); }

    // The reply's "content" (empty until it has arrived).
    [[nodiscard]] QJsonObject dataDic() const { return m_dataDic; }
    // The session user's voucher count when the screen loaded.
    [[nodiscard]] QJsonValue vouchersCount() const { return m_vouchersCount; }

    // Actions.
    void cashDetail();
    void recharge();
    void withdraw();

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 45;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 10; }

    // The gate alert's answer.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

protected:
    QWidget *loadView() override;

private:
    QWidget *makeIncomePanel();
    QWidget *makeButtonBar();

    QPointer<platform::TableView> m_table;
    QPointer<QLabel> m_incomeUnreceive;
    QPointer<QLabel> m_incomeReceived;
    QPointer<forms::FilledButton> m_cashDetailButton;
    QPointer<forms::FilledButton> m_rechargeButton;
    QPointer<forms::FilledButton> m_withDrawButton;
    VLKCashDetailModeManager m_manager;
    QJsonObject m_dataDic;
    QJsonValue m_vouchersCount{QJsonValue::Undefined};
};
