/*
 * Runs the phone-change form: three one-row sections (the masked current number, the new number,
 * the SMS code) whose cells are made once in the cell callback and kept in QPointer members. Edits
 * to the new-number field store the text and rerun the code button's rule. The code button asks
 * the server to send a code to that number. Confirm checks the number and code, sends both, and on
 * success hands the number to takeNewNumber before popping. Server answers come back in callbacks
 * that hold the screen through a QPointer, so a screen closed meanwhile gets no UI work.
 */
#include "account/security/vlk_change_phone_number_table_view_controller.h"

#include "account/account_names.h"
#include "app/forms/regular.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/security_cells.h"
#include "account/security/security_form.h"
#include "account/security/security_names.h"
#include "account/security/security_rules.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_user.h"

using forms::FilledButton;
using namespace account::security;

namespace {

// The session user takes the new number as phone and login name, and the
// settings store with it: a restart restores the login name from there, and
// the server no longer knows the old one.
void takeNewNumber(const QString &phone)
{
    VLKUser *user = VLKUser::shareUser();
    user->setUserName(phone);
    user->setPhone(phone);
    platform::SettingsStore &settings = platform::SettingsStore::standard();
    // The value comes first and the key second, so the user-name key and the phone key both end up
    // holding the new number.
    settings.setObject(phone, QString::fromLatin1(session_keys::kUserName));
    settings.setObject(phone, QString::fromLatin1(session_keys::kPhone));
    // The account tab adds its refresh header again and refreshes once.
    settings.setBool(false, QString::fromLatin1(account::kIsSetupRefreshKey));
    settings.synchronize();
}

} // namespace

VLKChangePhoneNumberTableViewController::VLKChangePhoneNumberTableViewController(QObject *parent)
    : account::security::SecurityTableViewController(parent)
{
}

void VLKChangePhoneNumberTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    // The code button starts allowed. newNumber hands this flag to followRule, and the code
    // request's answer rewrites it through its ready callback.
    m_ButtonClickIsOK = true;
    const FormFooter footer = setUpForm(tableView(), QString::fromUtf8(forms::kConfirmButton), FooterKind::Plain);
    // The footer's confirm button is kept in a QPointer, so the outlet reads null once the button
    // is gone.
    m_confirmButton = footer.confirmButton;
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirm(); });
    tableView()->reloadData();
    views::setBackTitle(this);
}

platform::TableViewCell *VLKChangePhoneNumberTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    bool isNew = false;
    if (indexPath.section == 0) {
        // Setup runs only for a cell that rowCell reports as new, so labels and connections are
        // added once per cell rather than at each reload.
        TittleWithTextFieldAndButtonCell *cell = forms::security::rowCell(m_currentCell, &isNew);
        if (isNew) {
            kit::setPlainText(cell->vlkTittleLabel, QStringLiteral("已绑定手机"));
            // Shown, never edited: oldNumber() never runs.
            cell->vlkTittleTextField->setReadOnly(true);
            cell->vlkTittleTextField->setFocusPolicy(Qt::NoFocus);
            cell->vlkTittleTextField->setAttribute(Qt::WA_TransparentForMouseEvents);
            connect(cell->vlkTittleTextField, &QLineEdit::textEdited, this,
                    [this](const QString &text) { oldNumber(text); });
        }
        // Set on every draw, so the masked number follows the session phone at each reload.
        cell->vlkTittleTextField->setText(maskedPhone(platform::textValue(VLKUser::shareUser()->phone())));
        return cell;
    }
    if (indexPath.section == 1) {
        TittleWithTextFieldAndButtonCell *cell = forms::security::rowCell(m_newCell, &isNew);
        if (isNew) {
            kit::setPlainText(cell->vlkTittleLabel, QStringLiteral("新手机号码"));
            cell->vlkTittleTextField->setPlaceholderText(QStringLiteral("请输入新手机号"));
            cell->vlkTittleTextField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
            // textChanged also fires on a programmatic setText, so m_phoneNumber follows the field
            // whatever changed it.
            connect(cell->vlkTittleTextField, &QLineEdit::textChanged, this,
                    [this](const QString &text) { newNumber(text); });
        }
        return cell;
    }
    VLKSmsNumberTableViewCell *cell = forms::security::rowCell(m_codeCell, &isNew);
    if (isNew) {
        setUpCodeRow(
            cell, this, [this](const QString &text) { getIdentifyCode(text); },
            [this](forms::FilledButton *button) { identityCode(button); });
        // Kept for newNumber. Until this row is first drawn, the pointer is null when the rule
        // runs.
        m_identifyCodeButton = cell->SmsNumBtn;
    }
    return cell;
}

QLineEdit *VLKChangePhoneNumberTableViewController::fieldAt(int section) const
{
    // Sections past 2, and rows not yet drawn, give nullptr.
    switch (section) {
    case 0:
        return m_currentCell ? m_currentCell->vlkTittleTextField : nullptr;
    case 1:
        return m_newCell ? m_newCell->vlkTittleTextField : nullptr;
    case 2:
        return m_codeCell ? m_codeCell->SmsNumTextField : nullptr;
    default:
        return nullptr;
    }
}

void VLKChangePhoneNumberTableViewController::oldNumber(const QString &text)
{
    m_oldNumber = text;
}

void VLKChangePhoneNumberTableViewController::newNumber(const QString &text)
{
    m_phoneNumber = text;
    // The rule is rerun on each change with the number's validity from Regular, together with the
    // flag left by the last code request.
    forms::sms_code::followRule(m_identifyCodeButton, m_ButtonClickIsOK, Regular().isValidatePhone(text), true);
}

void VLKChangePhoneNumberTableViewController::getIdentifyCode(const QString &text)
{
    m_identifyCode = text;
}

void VLKChangePhoneNumberTableViewController::identityCode(forms::FilledButton *sender)
{
    forms::sms_code::setWaiting(sender);
    if (!canAskPhoneCode(m_phoneNumber)) {
        // The button stays off until the number is edited again.
        HudToast::showError(QString::fromUtf8(kMissingNewPhoneText));
        return;
    }
    // The screen and the button can both be destroyed before the answer arrives; the QPointers let
    // the callback test them.
    QPointer<VLKChangePhoneNumberTableViewController> screen(this);
    QPointer<forms::FilledButton> button(sender);
    VLKSafeCenterRequest::sharedManager().getPhoneSmsNumber_complete(
        {{QStringLiteral("phone"), m_phoneNumber}}, [screen, button](bool ok, const QJsonValue &content) {
            if (!screen)
                return;
            // Runs only while the screen lives. It gets the result and the server message, the
            // button with its ready colour, a setter for m_ButtonClickIsOK and the countdown
            // style.
            forms::sms_code::answerCodeRequest(
                ok, platform::textValue(content), button, kit::theme::kCodeButtonReady, screen,
                [screen](bool ready) { screen->m_ButtonClickIsOK = ready; },
                forms::SmsCodeCountdown::Form::ButtonTimer);
        });
}

void VLKChangePhoneNumberTableViewController::confirm()
{
    // The new number and the code must both pass canChangePhone before anything is sent; otherwise
    // the incomplete notice is shown and no request goes out.
    if (!canChangePhone(m_phoneNumber, m_identifyCode)) {
        HudToast::showError(QString::fromUtf8(kIncompleteText));
        return;
    }
    // The number the server is asked to bind is the one the session takes,
    // whatever the field holds when the answer comes.
    const QString phone = m_phoneNumber;
    QPointer<VLKChangePhoneNumberTableViewController> screen(this);
    VLKSafeCenterRequest::sharedManager().updatePhoneNumber_complete(
        {{QStringLiteral("phone"), phone}, {QStringLiteral("code"), m_identifyCode}},
        [screen, phone](bool ok, const QJsonValue &content) {
            // The server has changed the login name: the session follows it
            // even when the screen has gone meanwhile.
            if (ok)
                takeNewNumber(phone);
            if (!screen)
                return;
            if (!ok) {
                HudToast::showError(platform::textValue(content));
                return;
            }
            HudToast::showSuccess(platform::textValue(content));
            // navigationController() can be null when the screen is not in a stack; the screen
            // then stays after the success toast.
            if (kit::NavigationController *stack = screen->navigationController())
                stack->popViewControllerAnimated(true);
        });
}
