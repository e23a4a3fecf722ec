#pragma once
// The account tab's root: the balances at the top (covered by a sign-in
// placeholder while nobody is signed in), a grid of nine functions and the
// sign-out button. Pulling down refreshes the balances; the header exists
// exactly while "isSetupRefresh" is YES. The money functions pass the
// account-completion gate. Every "用户信息" fills the balances (or shows the
// server's refusal), also the sign-in screen's.

#include "account/personal/vlk_function_cell.h"
#include "account/personal/vlk_personal_infroamtion_view_controller.h"
#include "app/views/table_view_controller.h"
#include "platform/kit/alert.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace platform {
class RefreshHeader;
}

class VLKPersonalInformationTableViewController final : public views::TableViewController,
                                                        public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKPersonalInformationTableViewController)
public:
    static inline constexpr char kTitle[] = "账户";
    static inline constexpr char kUpdatingTitle[] = "正在更新";
    static constexpr int kHeaderHeight = 210;

    explicit VLKPersonalInformationTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Outlets.
    [[nodiscard]] QPushButton *userHeadImageButton() const { return m_userHeadImageButton.data(); }
    [[nodiscard]] QLabel *userNameLabel() const { return m_userNameLabel.data(); }
    [[nodiscard]] QLabel *totalAssetLabel() const { return m_totalAssetLabel.data(); }
    [[nodiscard]] QLabel *AccumulateBbenefitLabel() const { return m_AccumulateBbenefitLabel.data(); }
    [[nodiscard]] QLabel *availableCashLabel() const { return m_availableCashLabel.data(); }
    [[nodiscard]] QLabel *voucher() const { return m_voucher.data(); }
    [[nodiscard]] QPushButton *voucherButton() const { return m_voucherButton.data(); }
    [[nodiscard]] QPushButton *quitButton() const { return m_quitButton.data(); }
    [[nodiscard]] QWidget *loginStatusView() const { return m_loginStatusView.data(); }
    // The signed-out placeholder (replaced at each sign-out).
    [[nodiscard]] VLKPersonalInfroamtionViewController *login() const { return m_login.data(); }
    // The grid row, once made.
    [[nodiscard]] VLKFunctionCell *functionCell() const { return m_functionCell.data(); }

    // isLoad of the session user at the last appearance.
    [[nodiscard]] bool isLogin() const { return m_isLogin; }
    [[nodiscard]] qint64 vouchersCount() const { return m_vouchersCount; }
    // The placeholder covers the balances.
    [[nodiscard]] bool isPlaceholderShown() const;

    // Actions.
    void userHeadImageButton(QAbstractButton *sender);
    void recharge();
    void withDraw();
    void cashDetail();
    void investmentRecord();
    void safeCenter();
    void addFriends();
    void bankCard();
    void loanRecord();
    void invitation();
    void voucherButton(QAbstractButton *sender);
    void login(QAbstractButton *sender);
    void quiteButton();

    // Observer of "用户信息".
    void userInfoIsOK();
    // The balances from the session user.
    void textVoluation();

    void setupRefresh();
    void headerRereshing();

    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 300;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 30; }

    // The gate alert's answer.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

private:
    QWidget *makeBalanceHeader();
    void makePlaceholder();
    void showPlaceholder(bool shown);
    // A grid action that needs only the sign-in: "login" for a signed-out user.
    void performSignedIn(const char *segue);

    QPointer<QPushButton> m_userHeadImageButton;
    QPointer<QLabel> m_userNameLabel;
    QPointer<QLabel> m_totalAssetLabel;
    QPointer<QLabel> m_AccumulateBbenefitLabel;
    QPointer<QLabel> m_availableCashLabel;
    QPointer<QLabel> m_voucher;
    QPointer<QPushButton> m_voucherButton;
    QPointer<QPushButton> m_quitButton;
    QPointer<QWidget> m_loginStatusView;
    QPointer<VLKPersonalInfroamtionViewController> m_login;
    QPointer<VLKFunctionCell> m_functionCell;
    bool m_isLogin = false;
    qint64 m_vouchersCount = 0;
};
