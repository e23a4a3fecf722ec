#pragma once
// Binds a bank card to the signed-in account or changes a bound one. Three
// uses, fixed before the screen first appears:
//   fromPush "1", from empty   add a card from the bank-card list
//   fromPush "1", from a number change that bound card
//   fromPush empty             add the card as step 2 of account completion
//                              (with the step header and "先去逛逛")
// The user types the card number, picks the bank and the province, city
// and district from the server's lists (one wheel serves all four), types
// the branch, asks for an SMS code and commits.

#include "app/forms/filled_button.h"
#include "funds/cards/cards_rules.h"
#include "funds/cards/vlk_picker_view_controller.h"
#include "platform/kit/view_controller.h"
#include "server/reply_stores_bank.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <memory>

class VLKAddBankCardViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKAddBankCardViewController)
    Q_PROPERTY(QString from READ from WRITE setFrom)
    Q_PROPERTY(QString fromPush READ fromPush WRITE setFromPush)
public:
    static inline constexpr char kAddTitle[] = "添加银行卡";
    static inline constexpr char kChangeTitle[] = "修改银行卡";
    // Posted when a card added or changed from the bank-card list goes back to
    // it; the list asks for its cards again.
    static inline constexpr char kAddedNotification[] = "ADDED_BANK_CARD_NOTIFICATION";
    static inline constexpr char kTradePasswordSegue[] = "tradePassword";
    static inline constexpr char kIncompleteText[] = "请填写所有信息";
    static constexpr qint64 kSegueDelayMs = 1000;

    explicit VLKAddBankCardViewController(QObject *parent = nullptr);
    ~VLKAddBankCardViewController() override;

    // The card number of the card being changed; empty when adding.
    [[nodiscard]] QString from() const { return m_from; }
    void setFrom(const QString &from) { m_from = from; }
    // "1" when opened from the bank-card list.
    [[nodiscard]] QString fromPush() const { return m_fromPush; }
    void setFromPush(const QString &fromPush) { m_fromPush = fromPush; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Outlets.
    [[nodiscard]] QLineEdit *cardNumberTextField() const { return m_cardNumberTextField.data(); }
    [[nodiscard]] QPushButton *bankButton() const { return m_bankButton.data(); }
    [[nodiscard]] QLineEdit *subBankTextField() const { return m_subBankTextField.data(); }
    [[nodiscard]] QPushButton *provinceButton() const { return m_provinceButton.data(); }
    [[nodiscard]] QPushButton *cityButton() const { return m_cityButton.data(); }
    [[nodiscard]] QPushButton *areaButton() const { return m_areaButton.data(); }
    [[nodiscard]] QLineEdit *checkPhoneNumberTextField() const { return m_checkPhoneNumberTextField.data(); }
    [[nodiscard]] forms::FilledButton *identifyCodeButton() const { return m_identifyCodeButton.data(); }
    [[nodiscard]] forms::FilledButton *comitButton() const { return m_comitButton.data(); }
    [[nodiscard]] QPushButton *viewOtherButton() const { return m_viewOtherButton.data(); }
    [[nodiscard]] QWidget *headerView() const { return m_headerView.data(); }
    // The height of the header area.
    [[nodiscard]] int viewHeight() const { return m_viewHeight; }
    [[nodiscard]] VLKPickerViewController *picker() const { return m_picker.data(); }
    // Whether the wheel is open over the screen.
    [[nodiscard]] bool isPickerShown() const;

    [[nodiscard]] qint64 pid() const { return m_pid; }
    [[nodiscard]] qint64 cid() const { return m_cid; }
    [[nodiscard]] qint64 aid() const { return m_aid; }
    [[nodiscard]] bool buttonClickIsOK() const { return m_buttonClickIsOK; }
    // The bank the next add or change sends (empty: none confirmed).
    [[nodiscard]] QString chosenBankId() const { return m_bankId; }

    // Actions.
    void subBankButton();
    void provinceButtonTapped(); // "provinceButton:"
    void cityButtonTapped();     // "cityButton:"
    void area();
    void getIdentifyCode();
    void comit();
    void bankCard(const QString &text);
    void subBank(const QString &text);
    void identifyCode(const QString &text);
    void reviewOther();
    void goToPersonalAccunt();
    void goToInvest() {}
    void removePickerView();
    void getPickerViewData();
    void cancelTextFeildInput();

    // Text-field delegate of the card, branch and code fields: Return is
    // always taken and does nothing more; only the card field limits an
    // edit (replacing `length` characters at `location` by `string`) to 20
    // characters in all, a deletion always allowed. The card field's own
    // rule (cardFieldEdit) applies the same limit as the person types.
    [[nodiscard]] bool textFieldShouldReturn(QLineEdit *textField) const;
    [[nodiscard]] bool textField_shouldChangeCharactersInRange_replacementString(QLineEdit *textField, int location,
                                                                               int length,
                                                                               const QString &string) const;

    // Notification handlers.
    void updateInfomation();
    void updateBankCardInfo();
    void getOpeningBankList();
    void getAreaList();
    void commitedData();
    void backBankCardController();

private:
    void isOk();
    [[nodiscard]] funds::cards::CardForm form() const;
    [[nodiscard]] bool isChanging() const { return !m_from.isEmpty(); }
    [[nodiscard]] bool isFromList() const { return m_fromPush == QLatin1String("1"); }
    void showPicker();
    void requestArea(int tag, const QString &parentId, const std::shared_ptr<openingBankAreaInformation> &level);
    void observe(const char *name, void (VLKAddBankCardViewController::*handler)());
    void setChoiceTitle(QPushButton *button, const QString &title);
    // While an add or change is out the commit button takes no touches.
    void setSubmitting(bool submitting);
    void sendFailed();

    QString m_from;
    QString m_fromPush;
    QPointer<QLineEdit> m_cardNumberTextField;
    QPointer<QPushButton> m_bankButton;
    QPointer<QLineEdit> m_subBankTextField;
    QPointer<QPushButton> m_provinceButton;
    QPointer<QPushButton> m_cityButton;
    QPointer<QPushButton> m_areaButton;
    QPointer<QLineEdit> m_checkPhoneNumberTextField;
    QPointer<forms::FilledButton> m_identifyCodeButton;
    QPointer<forms::FilledButton> m_comitButton;
    QPointer<QPushButton> m_viewOtherButton;
    QPointer<QWidget> m_headerView;
    int m_viewHeight = 0;
    QPointer<VLKPickerViewController> m_picker;
    std::shared_ptr<openingBankAreaInformation> m_provinceListModel;
    std::shared_ptr<openingBankAreaInformation> m_cityListModel;
    std::shared_ptr<openingBankAreaInformation> m_properListModel;
    qint64 m_pid = 0;
    qint64 m_cid = 0;
    qint64 m_aid = 0;
    bool m_buttonClickIsOK = true;
    // The card being changed, as its details reply named it for this
    // screen: its record id and its bank id; empty until they arrive.
    QString m_cardRecordId;
    QString m_cardBankId;
    // The id of the bank last confirmed on the wheel; empty until then. It
    // stays when the screen leaves the display and comes back.
    QString m_bankId;
    bool m_submitting = false;
    // The card number the last add sent: what a completion add keeps in
    // the session once the server takes it, whatever the field holds by then.
    QString m_sentCardNumber;
    // Names observed so far: each reply is handled once however often the
    // screen appears.
    QStringList m_observed;
};
