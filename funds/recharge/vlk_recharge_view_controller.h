#pragma once
// The recharge screen: from a bound bank card into the platform balance.
// It shows the real name, the masked identity number, the chosen card (the
// quick-pay card alone once there is one), the amount, the usable balance,
// the channel the server offers (the first chosen in advance), the
// agreement box and links to the records and the banks' limits. A commit
// checks the form in order and sends the chosen channel's order request.
//
// The reply goes to a payment client: channel "1" gets an order that this
// screen signs and hands to the bank-card client, channel "8" a trade number
// for the web cashier. Each client's end is shown in an alert; a successful
// bank-card payment offers the records or the product list. One tap sends
// one order: the commit button is held from the tap until the order request
// has ended (reply, refusal, transport failure or time-out) and, when the
// order went to a payment client, until its flow has ended.
//
// The account-completion gate runs at every appearance; "取消" leaves the
// user here.

#include "funds/recharge/vlk_recharge_pick_view.h"
#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"
#include "platform/services/bank_card_payment_client.h"
#include "platform/services/web_cashier_view_controller.h"
#include "server/record_model.h"
#include "server/request_managers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include "app/forms/filled_button.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

class VLKUser;


class VLKRechargeViewController final : public kit::ViewController,
                                        public kit::AlertViewDelegate,
                                        public DataPickerDelegate,
                                        public platform::BankCardPaymentDelegate,
                                        public platform::WebCashierDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKRechargeViewController)
public:
    static inline constexpr char kTitle[] = "充值";
    static constexpr int kChannelRowHeight = 50;
    static constexpr int kChannelButtonTagBase = 1989;
    static constexpr int kFieldTitleWidth = 82;

    explicit VLKRechargeViewController(QObject *parent = nullptr);
    ~VLKRechargeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // The recharge agreement on the platform's mobile web site.
    [[nodiscard]] static QUrl rechargeAgreementUrl();

    // Outlets.
    [[nodiscard]] QLineEdit *nameLabel() const { return m_nameLabel.data(); }
    [[nodiscard]] QLineEdit *idNumberLabel() const { return m_idNumberLabel.data(); }
    [[nodiscard]] QLineEdit *cardNumberLabel() const { return m_cardNumberLabel.data(); }
    [[nodiscard]] QLineEdit *rechargeMoneyLabel() const { return m_rechargeMoneyLabel.data(); }
    [[nodiscard]] QLineEdit *payMethodLabel() const { return m_payMethodLabel.data(); }
    [[nodiscard]] QLabel *restMoneyLabel() const { return m_restMoneyLabel.data(); }
    [[nodiscard]] QWidget *labelsBackView() const { return m_labelsBackView.data(); }
    [[nodiscard]] QPushButton *agreeButton() const { return m_agreeButton.data(); }
    [[nodiscard]] forms::FilledButton *comitButton() const { return m_comitButton.data(); }
    [[nodiscard]] QScrollArea *scrollView() const { return m_scrollView.data(); }

    // State.
    [[nodiscard]] QWidget *payMethodView() const { return m_payMethodView.data(); }
    [[nodiscard]] QJsonArray payMethodLists() const { return m_payMethodLists; }
    [[nodiscard]] QString payMethdoID() const { return m_payMethdoID; }
    [[nodiscard]] QPushButton *statusBtn() const { return m_statusBtn.data(); }
    [[nodiscard]] VLKRechargePickView *pickView() const { return m_pickView.data(); }
    [[nodiscard]] const std::optional<QList<VLKRechargeCardMode>> &pickArray() const { return m_pickArray; }
    [[nodiscard]] qint64 selectionRow() const { return m_selectionRow; }
    [[nodiscard]] QString cardNumber() const { return m_cardNumber; }
    [[nodiscard]] platform::BankCardPaymentClient *sdk() const { return m_sdk; }
    [[nodiscard]] QPointer<platform::WebCashierViewController> webCashier() const { return m_webCashier; }

    // Storyboard actions.
    void comitButton(QAbstractButton *sender);
    void correctButton(QAbstractButton *sender);
    void payPortocol(QAbstractButton *sender);
    void rechargeRecordButton(QAbstractButton *sender);
    void bankListButtonClick(QAbstractButton *sender);
    void choosePayMethodAction(QAbstractButton *sender);
    // Actions connected in code.
    void showPackView(QAbstractButton *sender);
    void choosePayMethodNameAction(int tag);

    // The signed order for the bank-card client, read from `llpay_config`.
    [[nodiscard]] QMap<QString, QString> partnerSignDicWithParam(const QJsonObject &param) const;
    [[nodiscard]] static QString signString(const QString &text);

    // Delegates.
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;
    int pickerView_numberOfRowsInComponent(QListWidget *pickerView, int component) override;
    QString pickerView_titleForRow_forComponent(QListWidget *pickerView, int row, int component) override;
    void pickerView_didSelectRow_inComponent(QListWidget *pickerView, int row, int component) override;
    void didConfirm(VLKRechargePickView *pickView) override;
    void didCancel(VLKRechargePickView *pickView) override;
    void paymentEnd_withResult(int resultCode, const QVariantMap &result) override;
    void webCashierResult(const QString &result) override;

protected:
    QWidget *loadView() override;

private:
    void requestPayMethodList();
    void creatPayMetodoView();
    // Lays the channel list under the channel field, where the form shows it.
    void placePayMethodView();
    void cardListArrived(const QList<VLKRechargeCardMode> &cards);
    void showCard(const VLKRechargeCardMode &card);
    // True when the reply's order went to a payment flow.
    bool bankCardOrderReply(const QJsonValue &reply);
    bool webCashierOrderReply(const QJsonValue &reply);
    void setOrdering(bool ordering);
    void layOutContent();

    QPointer<QLineEdit> m_nameLabel;
    QPointer<QLineEdit> m_idNumberLabel;
    QPointer<QLineEdit> m_cardNumberLabel;
    QPointer<QLineEdit> m_rechargeMoneyLabel;
    QPointer<QLineEdit> m_payMethodLabel;
    QPointer<QLabel> m_restMoneyLabel;
    QPointer<QWidget> m_labelsBackView;
    QPointer<QPushButton> m_agreeButton;
    QPointer<forms::FilledButton> m_comitButton;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_content;

    QPointer<QWidget> m_payMethodView;
    QJsonArray m_payMethodLists;
    QString m_payMethdoID;
    platform::BankCardPaymentClient *m_sdk = nullptr;
    VLKUser *m_user = nullptr;
    VLKRechargeModeManager m_manager;
    QPointer<QPushButton> m_statusBtn;
    QPointer<VLKRechargePickView> m_pickView;
    std::optional<QList<VLKRechargeCardMode>> m_pickArray;
    qint64 m_selectionRow = 0;
    QString m_cardNumber;
    QJsonObject m_llpay_config;
    QPointer<platform::WebCashierViewController> m_webCashier;
    // An order is out, or its payment flow is open: the commit button waits.
    bool m_ordering = false;
    // The order request out now (0: none) and the last one sent.
    quint64 m_orderOut = 0;
    quint64 m_orderSerial = 0;
};
