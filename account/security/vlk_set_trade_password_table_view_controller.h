#pragma once
// Setting the trade password, the last step of account completion: typed
// twice, 6 to 20 letters or digits. Once the server stores it the session
// user reaches step 3 and the screen offers to recharge ("rechargeNow") or
// to return to the root. A reply that comes after the screen has gone still
// takes the user to step 3 (the password is the one sent) and shows
// nothing.

#include "app/forms/filled_button.h"
#include "account/security/security_form.h"
#include "platform/kit/alert.h"
#include "server/request_managers.h"

#include <QPointer>

class QLineEdit;
class TittleWithTextFieldAndButtonCell;

class VLKSetTradePasswordTableViewController final : public account::security::SecurityTableViewController,
                                                     public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKSetTradePasswordTableViewController)
public:
    static inline constexpr char kTitle[] = "设置交易密码";
    static inline constexpr char kRechargeOfferText[] = "充值后可立即投资，是否去充值？";
    static inline constexpr char kRefusedText[] = "设置失败";

    explicit VLKSetTradePasswordTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    // Outlets.
    [[nodiscard]] QWidget *vlktableHeaderView() const { return m_vlktableHeaderView.data(); }
    [[nodiscard]] forms::FilledButton *confirmButton() const { return m_confirmButton.data(); }
    [[nodiscard]] QAbstractButton *reviewOtherButton() const { return m_reviewOtherButton.data(); }
    [[nodiscard]] QLineEdit *passwordTextField() const;
    [[nodiscard]] QLineEdit *passwordAgainTextField() const;

    [[nodiscard]] QString password() const { return m_password; }
    [[nodiscard]] QString passwordAgain() const { return m_passwordAgain; }

    // Actions.
    void newPassword(const QString &text);
    void reconfirmPSW(const QString &text);
    void reviewOther(QAbstractButton *sender);
    // The confirm button's action (its outlet is confirmButton() const).
    void confirmButton(QAbstractButton *sender);
    [[nodiscard]] static bool checkPassWord(const QString &password);

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 55;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int section) override
    {
        return section == 0 ? 20 : 15;
    }

    // The recharge offer's answer: "暂时不充" returns to the root, any other
    // button recharges.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

private:

    QPointer<QWidget> m_vlktableHeaderView;
    QPointer<TittleWithTextFieldAndButtonCell> m_passwordCell;
    QPointer<TittleWithTextFieldAndButtonCell> m_againCell;
    QPointer<forms::FilledButton> m_confirmButton;
    QPointer<QAbstractButton> m_reviewOtherButton;
    VLKSetTradePasswordManager m_manager;
    QString m_password;
    QString m_passwordAgain;
};
