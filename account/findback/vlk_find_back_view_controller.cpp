/*
 * Drives the first password-recovery screen: a phone field, a code field with its "get code"
 * button, and a "next" button. Edits to the phone field switch the code button through the shared
 * SMS-code rule, and pressing that button asks the server to send a code. Both server replies
 * arrive as notifications observed in viewDidLoad and are read from shared reply stores.
 * registIsOk answers the code request, and isOk answers the check that confirm sent. On success,
 * isOk segues with the number recorded in confirm, which prepareForSegue_sender hands to the
 * new-password screen.
 */
#include "account/findback/vlk_find_back_view_controller.h"

#include "account/account_names.h"
#include "account/findback/vlk_set_new_psw_view_controller.h"
#include "app/forms/regular.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/alerts.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "app/views/table_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "server/notification_names.h"
#include "server/reply_stores_sso.h"
#include "server/vlk_url_request.h"

#include <QLineEdit>

VLKFindBackViewController::VLKFindBackViewController(QObject *parent) : forms::FormScreen(parent) {}

void VLKFindBackViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    // The flag starts true on each load, so the phone rule may enable the code button at once;
    // only registIsOk's callback changes it afterwards.
    m_ButtonClickIsOK = true;
    m_phoneRow = addFieldRow(QStringLiteral("手机号"), QStringLiteral("请输入注册手机号"),
                             forms::FieldRow::Kind::Digits, QStringLiteral("phoneNumberTextField"));
    m_codeRow = addFieldRow(QStringLiteral("验证码"), QStringLiteral("请输入验证码"), forms::FieldRow::Kind::Digits,
                            QStringLiteral("identifyCodeTextField"));
    forms::FilledButton *codeButton = m_codeRow->addButton(QString::fromUtf8(forms::kGetCodeTitle));
    codeButton->setObjectName(QStringLiteral("identifyButton"));
    // The clicked button is captured, so the action puts that same button into its waiting state.
    connect(codeButton, &QPushButton::clicked, this, [this, codeButton] { identifyCode(codeButton); });
    connect(m_phoneRow->field(), &QLineEdit::textChanged, this,
            [this](const QString &text) { phoneNumberTextField(text); });

    m_confirmButton = forms::makeMainButton(QStringLiteral("下一步"));
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    addMainButton(m_confirmButton, 30);
    finishColumn();

    auto &center = platform::NotificationCenter::defaultCenter();
    // Replies come through the notification center rather than a callback on the request, so each
    // handler reads its result from the matching shared store.
    center.addObserver(this, QString::fromUtf8(kSendUpdatePwdSmsNotification),
                       [this](const platform::Notification &) { registIsOk(); });
    center.addObserver(this, QString::fromUtf8(kCheckUpdatePwdSmsNotification),
                       [this](const platform::Notification &) { isOk(); });
    views::setBackTitle(this);
}

// These three accessors return null until viewDidLoad has built the rows, or once a row object is
// gone, since the rows are held through QPointer.
QLineEdit *VLKFindBackViewController::phoneNumberTextField() const
{
    return m_phoneRow ? m_phoneRow->field() : nullptr;
}

QLineEdit *VLKFindBackViewController::identifyCodeTextField() const
{
    return m_codeRow ? m_codeRow->field() : nullptr;
}

forms::FilledButton *VLKFindBackViewController::identifyButton() const
{
    return m_codeRow ? m_codeRow->button() : nullptr;
}

void VLKFindBackViewController::phoneNumberTextField(const QString &text)
{
    // The button's state depends on two things together: the flag left by the last code reply, and
    // whether the typed text passes Regular's phone check.
    forms::sms_code::followRule(identifyButton(), m_ButtonClickIsOK, Regular().isValidatePhone(text));
}

void VLKFindBackViewController::identifyCode(forms::FilledButton *sender)
{
    // The field's text is sent without a local check, and the button is switched to waiting at
    // once, before any reply.
    VLKUrlRequest::sharedManager()->sendUpdatePwdSms(phoneNumberTextField()->text());
    forms::sms_code::setWaiting(sender);
}

void VLKFindBackViewController::registIsOk()
{
    // A nonzero status counts as success. The reply text, the button, the ready colour and a
    // callback that records readiness in m_ButtonClickIsOK all go to the shared answer routine.
    const sendUpdatePwdSmsInformation *store = sendUpdatePwdSmsInformation::sharedManager();
    forms::sms_code::answerCodeRequest(store->status() != 0, platform::textValue(store->content()),
                                         identifyButton(), kit::theme::kCodeButtonReady, this,
                                         [this](bool ready) { m_ButtonClickIsOK = ready; });
}

void VLKFindBackViewController::confirm()
{
    const QString phone = phoneNumberTextField()->text();
    const QString code = identifyCodeTextField()->text();
    // Only emptiness is checked here; whether the code is right is left to the server.
    if (phone.isEmpty() || code.isEmpty()) {
        forms::showOneButtonAlert(account::kKindTitle, QString::fromUtf8(kMissingText));
        return;
    }
    // The number goes on with the check's reply: the field may be edited
    // while the check is under way, and the new password must go to the
    // number whose code was checked.
    m_checkedPhone = phone;
    VLKUrlRequest::sharedManager()->checkUpdatePwdSms_code(phone, code);
    // The toast stays up until isOk hides it.
    HudToast::showMessage(QString::fromUtf8(kCheckingText));
}

void VLKFindBackViewController::isOk()
{
    // A check confirmed again once the waiting toast had ended is answered
    // twice: the answer that finds the next screen already above this one
    // is not shown.
    const kit::NavigationController *stack = navigationController();
    if (stack && stack->topViewController() != this)
        return;
    HudToast::hideHUD();
    const checkUpdatePwdSmsInformation *store = checkUpdatePwdSmsInformation::sharedManager();
    // Status 0 means the check failed: the reply text is shown as an error and no segue happens.
    if (store->status() == 0) {
        HudToast::showError(platform::textValue(store->content()));
        return;
    }
    // The checked number travels as the segue's sender, not read from the field again.
    performSegueWithIdentifier_sender(QString::fromLatin1(account::kNextSegue), m_checkedPhone);
}

void VLKFindBackViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    // Only a new-password destination receives the number; any other segue's destination is left
    // untouched.
    if (auto *newPassword = qobject_cast<VLKSetNewPSWViewController *>(segue.destinationViewController()))
        newPassword->setUserName(sender.toString());
}
