/*
 * Runs the trade-password form. Each keystroke in the two password rows is copied into m_password
 * and m_passwordAgain. Confirm classifies the two texts with checkTradePasswordSetting and either
 * tells the user what is wrong or sends the password through m_manager. The reply callback records
 * an accepted password on the session user. Only if the screen still exists does it then hide the
 * HUD and show either an error or the recharge offer. The offer's answer comes back to
 * alertView_clickedButtonAtIndex, which either returns to the root or recharges.
 */
#include "account/security/vlk_set_trade_password_table_view_controller.h"

#include "account/account_names.h"
#include "app/forms/regular.h"
#include "app/forms/completion_step.h"
#include "app/forms/security_cells.h"
#include "account/security/security_form.h"
#include "account/security/security_names.h"
#include "account/security/security_rules.h"
#include "app/forms/filled_button.h"
#include "app/shell/hud_toast.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "server/vlk_user.h"

using namespace account::security;

namespace {

// The button index the offer's answer is compared against for "暂时不充"; every other index is treated
// as the confirm button and leads to recharging.
constexpr int kStayIndex = 0; // "暂时不充"

} // namespace

VLKSetTradePasswordTableViewController::VLKSetTradePasswordTableViewController(QObject *parent)
    : account::security::SecurityTableViewController(parent)
{
}

void VLKSetTradePasswordTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    // The texts start empty on each load, so confirming before typing anything checks two empty
    // texts.
    m_password.clear();
    m_passwordAgain.clear();
    const FormFooter footer =
        setUpForm(tableView(), QString::fromUtf8(forms::kConfirmButton), FooterKind::CompletionStep);
    m_confirmButton = footer.confirmButton;
    // The lambdas read the QPointer when clicked instead of capturing the button, so they pass
    // whatever m_confirmButton and m_reviewOtherButton hold at that moment.
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirmButton(m_confirmButton.data()); });
    m_reviewOtherButton = footer.reviewOtherButton;
    connect(footer.reviewOtherButton, &QPushButton::clicked, this, [this] { reviewOther(m_reviewOtherButton.data()); });
    m_vlktableHeaderView = new forms::security::StepHeaderView(forms::security::CompletionStep::TradePassword);
    tableView()->setTableHeaderView(m_vlktableHeaderView);
    tableView()->reloadData();
    views::setBackTitle(this);
}

platform::TableViewCell *VLKSetTradePasswordTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    const bool first = indexPath.section == 0;
    bool isNew = false;
    TittleWithTextFieldAndButtonCell *cell = forms::security::rowCell(first ? m_passwordCell : m_againCell, &isNew);
    // Only a cell that rowCell reports as new gets its title, placeholder, echo mode and
    // textChanged connection, so reloading the table never connects a reused field a second time.
    if (isNew) {
        kit::setPlainText(cell->vlkTittleLabel, first ? QStringLiteral("交易密码") : QStringLiteral("确认密码"));
        QLineEdit *field = cell->vlkTittleTextField;
        field->setPlaceholderText(first ? QString::fromUtf8(Regular::kTradePasswordRuleText)
                                        : QStringLiteral("请再次输入交易密码"));
        field->setEchoMode(QLineEdit::Password);
        if (first)
            connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { newPassword(text); });
        else
            connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { reconfirmPSW(text); });
    }
    return cell;
}

QLineEdit *VLKSetTradePasswordTableViewController::passwordTextField() const
{
    // Null until the table has built the first row, and again once that cell is destroyed, since
    // the QPointer clears itself.
    return m_passwordCell ? m_passwordCell->vlkTittleTextField : nullptr;
}

QLineEdit *VLKSetTradePasswordTableViewController::passwordAgainTextField() const
{
    return m_againCell ? m_againCell->vlkTittleTextField : nullptr;
}

void VLKSetTradePasswordTableViewController::newPassword(const QString &text)
{
    m_password = text;
}

void VLKSetTradePasswordTableViewController::reconfirmPSW(const QString &text)
{
    m_passwordAgain = text;
}

bool VLKSetTradePasswordTableViewController::checkPassWord(const QString &password)
{
    return Regular::checkPassWord(password);
}

void VLKSetTradePasswordTableViewController::reviewOther(QAbstractButton *)
{
    forms::security::reviewOther(this);
}

void VLKSetTradePasswordTableViewController::confirmButton(QAbstractButton *)
{
    // Only Send falls through to the request; each other case tells the user what is wrong and
    // returns with nothing sent.
    switch (checkTradePasswordSetting(m_password, m_passwordAgain)) {
    case TradePasswordSettingCheck::Empty:
        showNotice(QString::fromUtf8(kEmptyInputText));
        return;
    case TradePasswordSettingCheck::Differ:
        showNotice(QString::fromUtf8(kTradePasswordsDifferText));
        return;
    case TradePasswordSettingCheck::RuleBroken:
        showUntitledAlert(QString::fromUtf8(Regular::kTradePasswordRuleText));
        return;
    case TradePasswordSettingCheck::Send:
        break;
    }
    HudToast::showMessage(QString::fromUtf8(kSubmittingText));
    // The password is the one sent: a late answer records it even when the
    // screen has gone.
    const QString password = m_password;
    // Turns null if this controller is destroyed before the reply arrives; the callback tests it
    // only after recording the password.
    QPointer<VLKSetTradePasswordTableViewController> screen(this);
    m_manager.setPayPassword_complete(password, [screen, password](bool ok) {
        if (ok)
            VLKUser::shareUser()->initUserByDic_sender(QJsonObject{{QStringLiteral("pay_password"), password}}, true);
        if (!screen)
            return;
        // The HUD is hidden only when the screen still exists; with no screen the callback returns
        // having shown nothing.
        HudToast::hideHUD();
        if (!ok) {
            HudToast::showError(QString::fromUtf8(kRefusedText));
            return;
        }
        // This screen is the offer's delegate, so both of its buttons come back to
        // alertView_clickedButtonAtIndex: kStayIndex for "暂时不充", any other index for the confirm
        // button.
        kit::AlertView offer(QString::fromUtf8(account::kNoticeTitle), QString::fromUtf8(kRechargeOfferText),
                             screen.data(), QStringLiteral("暂时不充"), {QString::fromUtf8(forms::kConfirmButton)});
        // "暂时不充" leaves for the first screen: Esc leaves it alone.
        offer.setCancelButtonActs(true);
        offer.show();
    });
}

void VLKSetTradePasswordTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &, int buttonIndex)
{
    if (buttonIndex == kStayIndex) {
        // With no navigation controller the "暂时不充" answer does nothing.
        if (kit::NavigationController *stack = navigationController())
            stack->popToRootViewControllerAnimated(true);
        return;
    }
    // Any index other than kStayIndex recharges through the kRechargeNowSegue segue.
    performSegueWithIdentifier_sender(QString::fromLatin1(kRechargeNowSegue));
}
