#pragma once
// The withdrawal screen: from the usable balance to one of the bound cards.
// The user types an amount, picks a card (every bound card is offered),
// asks for an SMS code and commits; the fee notice comes first, then the
// form is checked in order and the application goes to the server. The
// SMS-code button has a countdown of its own: a one-second timer started at
// the tap, shown as "59秒" ... "1秒" on a label that covers the button; a
// refused code request ends it at once ("获取验证码失败"). The commit button
// waits for the withdrawal's reply (or a transport failure): one request
// per tap.
//
// The account-completion gate runs at every appearance; "取消" returns to
// the root of the navigation stack.

#include "funds/recharge/recharge_rules.h"
#include "funds/recharge/vlk_recharge_pick_view.h"
#include "platform/core/scheduler.h"
#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"
#include "server/record_model.h"
#include "server/request_managers.h"

#include <QPointer>
#include "app/forms/filled_button.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QAbstractButton;


class VLKWithdrawViewController final : public kit::ViewController,
                                        public kit::AlertViewDelegate,
                                        public DataPickerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKWithdrawViewController)
public:
    static inline constexpr char kTitle[] = "提现";
    static constexpr qint64 kTickMs = 1000;

    explicit VLKWithdrawViewController(QObject *parent = nullptr);
    ~VLKWithdrawViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // Outlets.
    [[nodiscard]] QLabel *usedMoneyLabel() const { return m_usedMoneyLabel.data(); }
    [[nodiscard]] QLineEdit *withdrawCashTextField() const { return m_withdrawCashTextField.data(); }
    [[nodiscard]] QLineEdit *cardNumberTextField() const { return m_cardNumberTextField.data(); }
    [[nodiscard]] QPushButton *chooseCardButton() const { return m_chooseCardButton.data(); }
    [[nodiscard]] QLineEdit *identifyCodeTextField() const { return m_identifyCodeTextField.data(); }
    [[nodiscard]] forms::FilledButton *identifyCodeButton() const { return m_identifyCodeButton.data(); }
    [[nodiscard]] forms::FilledButton *comitButton() const { return m_comitButton.data(); }
    [[nodiscard]] QWidget *cardTableView() const { return m_cardTableView.data(); }

    // State.
    [[nodiscard]] QString cardNumber() const { return m_cardNumber; }
    [[nodiscard]] QLabel *scendLabel() const { return m_scendLabel.data(); }
    [[nodiscard]] VLKRechargePickView *pickView() const { return m_pickView.data(); }
    [[nodiscard]] const QList<VLKRechargeCardMode> &pickArray() const { return m_pickArray; }
    [[nodiscard]] qint64 scend() const { return m_countdown.seconds(); }
    [[nodiscard]] qint64 selectionRow() const { return m_selectionRow; }
    [[nodiscard]] bool ButtonClickIsOK() const { return m_ButtonClickIsOK; }
    [[nodiscard]] bool timerRuns() const { return m_timer != 0; }

    // Storyboard actions.
    void chooseCard(QAbstractButton *sender);
    void getIdentifyCode(QAbstractButton *sender);
    void withdrawEditingChanged(QLineEdit *sender);
    void confirm(QAbstractButton *sender);
    void record(QAbstractButton *sender);
    // The timer's action.
    void didRequestPhoneCode();

    // Delegates.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;
    int pickerView_numberOfRowsInComponent(QListWidget *pickerView, int component) override;
    QString pickerView_titleForRow_forComponent(QListWidget *pickerView, int row, int component) override;
    void pickerView_didSelectRow_inComponent(QListWidget *pickerView, int row, int component) override;
    void didConfirm(VLKRechargePickView *pickView) override;
    void didCancel(VLKRechargePickView *pickView) override;

protected:
    QWidget *loadView() override;

private:
    void cardListArrived(const QList<VLKRechargeCardMode> &cards);
    void showCard(const VLKRechargeCardMode &card);
    void submit();
    void endCountdown();
    void withdrawReply(const QJsonValue &reply);

    QPointer<QLabel> m_usedMoneyLabel;
    QPointer<QLineEdit> m_withdrawCashTextField;
    QPointer<QLineEdit> m_cardNumberTextField;
    QPointer<QPushButton> m_chooseCardButton;
    QPointer<QLineEdit> m_identifyCodeTextField;
    QPointer<forms::FilledButton> m_identifyCodeButton;
    QPointer<forms::FilledButton> m_comitButton;
    QPointer<QWidget> m_cardTableView;

    QString m_cardNumber;
    VLKRechargeModeManager m_manager;
    platform::Scheduler::TimerId m_timer = 0;
    QPointer<QLabel> m_scendLabel;
    QPointer<VLKRechargePickView> m_pickView;
    QList<VLKRechargeCardMode> m_pickArray;
    funds::WithdrawCountdown m_countdown;
    qint64 m_selectionRow = 0;
    bool m_ButtonClickIsOK = true;
};
