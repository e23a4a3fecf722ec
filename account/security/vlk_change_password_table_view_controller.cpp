/*
 * Runs the password screen for one of three functions, picked from m_from when the view loads. It
 * lays out four rows, tracks the fields in m_form, drives the SMS code button and sends the chosen
 * request. Cells are built once and cached in m_fieldCells and m_codeCell. Each field edit reaches
 * m_form through a member pointer, and the password edits re-run the SMS button rule. The code
 * button's tag picks which code request a tap sends. Confirming runs checkPasswordSubmit; only
 * then does send() pick the matching update request and pop to the root on success.
 */
#include "account/security/vlk_change_password_table_view_controller.h"

#include "account/account_names.h"
#include "app/forms/regular.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/security_cells.h"
#include "account/security/security_form.h"
#include "account/security/security_names.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_user.h"

#include <algorithm>

using forms::FilledButton;
using namespace account::security;

namespace {

// The SMS button carries its function's tag, as the code request reads it.
constexpr char kTagProperty[] = "tag";

// Holds a field row's title and placeholder, whether its text is hidden, and the member that
// stores each edit.
struct FieldSetup
{
    const char *title;
    const char *placeholder;
    bool secure;
    void (VLKChangePasswordTableViewController::*action)(const QString &);
};

FieldSetup setupFor(PasswordRow row)
{
    using Screen = VLKChangePasswordTableViewController;
    switch (row) {
    case PasswordRow::Current:
        return {"输入原密码", "请输入原密码", true, &Screen::oldPassword};
    case PasswordRow::New:
        return {"设置新密码", "必须由6-20位字母或数字组合", true, &Screen::newPassword};
    case PasswordRow::Repeat:
        return {"确认新密码", "请再次输入新密码", true, &Screen::confirmNewPassword};
    case PasswordRow::Identity:
    case PasswordRow::Code:
        break;
    }
    // fieldCell never asks for Code, because the cell router sends that row to codeCell. So
    // Identity and Code both reach this identity-number setup, which shows its text in clear.
    return {"输入身份证号", "请输入身份证号", false, &Screen::personalID};
}

VLKSafeCenterRequest::Parameters phoneParameters()
{
    // Every code request sends the session user's phone, read at the moment of the tap.
    return {{QStringLiteral("phone"), platform::textValue(VLKUser::shareUser()->phone())}};
}

} // namespace

VLKChangePasswordTableViewController::VLKChangePasswordTableViewController(QObject *parent)
    : account::security::SecurityTableViewController(parent)
{
}

void VLKChangePasswordTableViewController::viewDidLoad()
{
    // m_from has to be set before the view loads; any other text yields Unknown, which lays out
    // the login rows and sends nothing.
    m_function = passwordFunction(m_from);
    setTitle(m_from);
    // This flag lets followRule enable the SMS button. The code request's answer later resets it
    // through its ready callback.
    m_ButtonClickIsOK = true;
    views::setBackTitle(this);
    const FormFooter footer = setUpForm(tableView(), QString::fromUtf8(forms::kConfirmButton), FooterKind::Plain);
    m_confirmButton = footer.confirmButton;
    // The tap calls confirmButton with the button itself, the same entry point the walk calls
    // directly.
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirmButton(m_confirmButton.data()); });
    tableView()->reloadData();
}

platform::TableViewCell *VLKChangePasswordTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    // Sections beyond 3 are clamped onto the last row, so section 5 shows section 3's row;
    // negative sections show section 0.
    const int section = std::clamp(indexPath.section, 0, 3);
    const PasswordRow row = passwordRows(m_function)[section];
    return row == PasswordRow::Code ? codeCell() : fieldCell(section, row);
}

platform::TableViewCell *VLKChangePasswordTableViewController::fieldCell(int section, PasswordRow row)
{
    bool isNew = false;
    // rowCell fills the cache slot only on first use. Setup and the textChanged connection run
    // only then, so reloads do not connect a field twice.
    TittleWithTextFieldAndButtonCell *cell = forms::security::rowCell(m_fieldCells[section], &isNew);
    if (isNew) {
        const FieldSetup setup = setupFor(row);
        kit::setPlainText(cell->vlkTittleLabel, QString::fromUtf8(setup.title));
        QLineEdit *field = cell->vlkTittleTextField;
        field->setPlaceholderText(QString::fromUtf8(setup.placeholder));
        if (setup.secure)
            field->setEchoMode(QLineEdit::Password);
        const auto action = setup.action;
        // The member pointer from setupFor decides which m_form field receives this text.
        connect(field, &QLineEdit::textChanged, this, [this, action](const QString &text) { (this->*action)(text); });
    }
    return cell;
}

platform::TableViewCell *VLKChangePasswordTableViewController::codeCell()
{
    bool isNew = false;
    VLKSmsNumberTableViewCell *cell = forms::security::rowCell(m_codeCell, &isNew);
    if (isNew) {
        setUpCodeRow(
            cell, this, [this](const QString &text) { getIdentifyCode(text); },
            [this](forms::FilledButton *button) { identityCode(button); });
        // identityCode reads this tag back to pick the request; for example, tag 2 makes a tap ask
        // for the reset code.
        cell->SmsNumBtn->setProperty(kTagProperty, smsTag(m_function));
        // Kept so that isOK can restyle the button from the password handlers.
        m_SmsNumButton = cell->SmsNumBtn;
    }
    return cell;
}

// Finds the section that holds the row for the current function. Returns null when the function
// has no such row or its cell has not been built yet.
QLineEdit *VLKChangePasswordTableViewController::fieldFor(PasswordRow row) const
{
    const auto rows = passwordRows(m_function);
    for (int section = 0; section < int(rows.size()); ++section) {
        if (rows[section] != row)
            continue;
        if (row == PasswordRow::Code)
            return m_codeCell ? m_codeCell->SmsNumTextField : nullptr;
        return m_fieldCells[section] ? m_fieldCells[section]->vlkTittleTextField : nullptr;
    }
    return nullptr;
}

void VLKChangePasswordTableViewController::oldPassword(const QString &text)
{
    m_form.old_Password = text;
    isOK();
}

void VLKChangePasswordTableViewController::newPassword(const QString &text)
{
    m_form.Password = text;
    isOK();
}

void VLKChangePasswordTableViewController::confirmNewPassword(const QString &text)
{
    m_form.confirmNewPassword = text;
    isOK();
}

void VLKChangePasswordTableViewController::personalID(const QString &text)
{
    m_form.identifyNum = text;
}

void VLKChangePasswordTableViewController::getIdentifyCode(const QString &text)
{
    // The code does not take part in the SMS button rule, so isOK is not run here.
    m_form.identifyCode = text;
}

void VLKChangePasswordTableViewController::isOK()
{
    // Passes the allowance flag and the form's readiness to followRule on every password edit.
    forms::sms_code::followRule(m_SmsNumButton, m_ButtonClickIsOK, smsButtonReady(m_form));
}

void VLKChangePasswordTableViewController::identityCode(forms::FilledButton *sender)
{
    // The button is set waiting at once, so it is off until the answer arrives.
    forms::sms_code::setWaiting(sender);
    QPointer<VLKChangePasswordTableViewController> screen(this);
    QPointer<forms::FilledButton> button(sender);
    // The guarded pointers let the answer arrive after the screen or button is gone; if the screen
    // is gone, the answer is dropped.
    RequestCompletion completion = [screen, button](bool ok, const QJsonValue &content) {
        if (!screen)
            return;
        // answerCodeRequest gets the server text, the button, its ready colour and a callback. The
        // callback records in m_ButtonClickIsOK whether the button may be enabled again.
        forms::sms_code::answerCodeRequest(
            ok, platform::textValue(content), button, kit::theme::kCodeButtonReady, screen,
            [screen](bool ready) { screen->m_ButtonClickIsOK = ready; }, forms::SmsCodeCountdown::Form::ButtonTimer);
    };
    const VLKSafeCenterRequest &request = VLKSafeCenterRequest::sharedManager();
    // Any tag other than 1 or 2 falls to the trade-password code request.
    switch (smsRequestForTag(sender->property(kTagProperty).toInt())) {
    case SmsRequest::LoginPassword:
        request.getLoginSmsNumber_complete(phoneParameters(), std::move(completion));
        break;
    case SmsRequest::ResetPayPassword:
        request.getPhoneSendSms_complete(phoneParameters(), std::move(completion));
        break;
    case SmsRequest::PayPassword:
        request.getPaySmsNumber_complete(phoneParameters(), std::move(completion));
        break;
    }
}

void VLKChangePasswordTableViewController::confirmButton(QAbstractButton *)
{
    // An unknown function does nothing on confirm. Each refusal shows its own message and sends
    // nothing.
    switch (checkPasswordSubmit(m_function, m_form)) {
    case PasswordSubmitCheck::Nothing:
        return;
    case PasswordSubmitCheck::Incomplete:
        HudToast::showError(QString::fromUtf8(kIncompleteText));
        return;
    case PasswordSubmitCheck::Differ:
        showUntitledAlert(QString::fromUtf8(kPasswordsDifferText));
        return;
    case PasswordSubmitCheck::RuleBroken:
        showUntitledAlert(QString::fromUtf8(Regular::kTradePasswordRuleText));
        return;
    case PasswordSubmitCheck::Send:
        send();
        return;
    }
}

void VLKChangePasswordTableViewController::send()
{
    QPointer<VLKChangePasswordTableViewController> screen(this);
    // On failure, the server's text shows as an error and the screen stays. On success, the text
    // shows as a success and the whole stack pops to the root, not just this screen.
    RequestCompletion completion = [screen](bool ok, const QJsonValue &content) {
        if (!screen)
            return;
        if (!ok) {
            HudToast::showError(platform::textValue(content));
            return;
        }
        HudToast::showSuccess(platform::textValue(content));
        if (kit::NavigationController *stack = screen->navigationController())
            stack->popToRootViewControllerAnimated(true);
    };
    const VLKSafeCenterRequest &request = VLKSafeCenterRequest::sharedManager();
    // The parameters are built from m_form at the moment of sending.
    const auto parameters = passwordParameters(m_function, m_form);
    switch (m_function) {
    case PasswordFunction::ChangeLogin:
        request.updateLoginPassword_complete(parameters, std::move(completion));
        break;
    case PasswordFunction::ChangeTrade:
        request.updatePayPassword_complete(parameters, std::move(completion));
        break;
    case PasswordFunction::ResetTrade:
        request.retrievePayPassword_complete(parameters, std::move(completion));
        break;
    // confirmButton never calls send for this case, because checkPasswordSubmit answers Nothing
    // for an unknown function.
    case PasswordFunction::Unknown:
        break;
    }
}
