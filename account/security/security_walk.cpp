// The security centre's steps of the headless walk: the seed user's
// security list and each screen it opens (phone change, the three password
// functions), then a user who has verified the name and bound a card but
// has no trade password: the account tab's gate, the trade-password step
// and its offer to recharge.

#include "account/account_names.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "app/forms/account_step_gate.h"
#include "account/security/password_change_rules.h"
#include "account/security/security_names.h"
#include "account/security/security_scenes.h"
#include "account/security/vlk_change_password_table_view_controller.h"
#include "account/security/vlk_change_phone_number_table_view_controller.h"
#include "account/security/vlk_personal_table_view_controller.h"
#include "account/security/vlk_set_trade_password_table_view_controller.h"
#include "app/shell/shell_names.h"
#include "platform/kit/alert.h"

#include <QLineEdit>

namespace account {

namespace {

using namespace security;

// The fake platform server's seed user who stops before the trade password.
constexpr char kStepTwoUser[] = "13700137000";
// This number is only typed into the phone change screen; no step here confirms the change.
constexpr char kWalkNewPhone[] = "13912345670";
// Used as the new password in the login-password step and in the completion step. It is 8 ASCII
// letters and digits, so it falls inside the 6 to 20 rule.
constexpr char kWalkTradePassword[] = "walk2016";


bool openSecurityList(const launch::WalkContext &walk)
{
    // Succeeds only if the segue from the account tab's root runs and the security list is then on
    // top.
    return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kPersonalSegue))
        && walk.topScreenAs<VLKPersonalTableViewController>();
}

// A password function opened from the list as its row would.
bool openPasswordScreen(const launch::WalkContext &walk, const char *function)
{
    // Each password step reopens the list from the tab root, so it does not depend on where the
    // previous step left the stack. The sender is the function's title, just as securityTap
    // supplies it.
    if (!openSecurityList(walk) || !walk.segueFromTop(QString::fromLatin1(kPasswordSegue), QString::fromUtf8(function)))
        return false;
    return walk.topScreenAs<VLKChangePasswordTableViewController>() != nullptr;
}

} // namespace

// Steps run in this order, and later ones rely on earlier ones. The change-phone step expects the
// list that the security-list step left on top, and completion-trade-password expects the gate
// alert that completion-gate raised.
QList<launch::WalkStep> securityWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    steps.append({QStringLiteral("security-sign-in"), [walk] {
                      // Signing in always reports success; if it did not work, the next step's
                      // screen check fails instead.
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("security-list"), [walk] { return openSecurityList(walk); }});
    steps.append({QStringLiteral("security-change-phone"), [walk] {
                      auto *list = walk.topScreenAs<VLKPersonalTableViewController>();
                      if (!list)
                          return false;
                      // Calls the list's phone action directly instead of tapping, then expects
                      // the phone change screen on top.
                      list->phoneNumber();
                      auto *screen = walk.topScreenAs<VLKChangePhoneNumberTableViewController>();
                      return screen && launch::WalkContext::type(screen->fieldAt(1), QString::fromLatin1(kWalkNewPhone));
                  }});
    steps.append({QStringLiteral("security-login-password"), [walk] {
                      if (!openPasswordScreen(walk, kChangeLoginPassword))
                          return false;
                      auto *screen = walk.topScreenAs<VLKChangePasswordTableViewController>();
                      // The screen is not null-checked because openPasswordScreen already
                      // confirmed it. Typing the current password and the same new password twice
                      // satisfies smsButtonReady's rule. Nothing is submitted.
                      return launch::WalkContext::type(screen->fieldFor(PasswordRow::Current), QString::fromLatin1(launch::kSeedPassword))
                          && launch::WalkContext::type(screen->fieldFor(PasswordRow::New), QString::fromLatin1(kWalkTradePassword))
                          && launch::WalkContext::type(screen->fieldFor(PasswordRow::Repeat), QString::fromLatin1(kWalkTradePassword));
                  }});
    steps.append({QStringLiteral("security-trade-password"),
                  [walk] { return openPasswordScreen(walk, kChangeTradePassword); }});
    steps.append({QStringLiteral("security-reset-trade-password"),
                  [walk] { return openPasswordScreen(walk, kResetTradePassword); }});
    steps.append({QStringLiteral("security-step-two-sign-in"), [walk] {
                      // Returning to the root before signing out leaves none of the first user's
                      // screens on the stack for the second user.
                      walk.resetToRoot();
                      walk.signOut();
                      // This user has verified the name and bound a card but has no trade
                      // password, so the gate stops at step 2.
                      walk.signIn(QString::fromLatin1(kStepTwoUser), QString::fromLatin1(launch::kSeedPassword));
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("completion-gate"), [walk] {
                      if (!walk.selectTab(shell::kAccountTab))
                          return false;
                      auto *tab = walk.topScreenAs<VLKPersonalInformationTableViewController>();
                      if (!tab)
                          return false;
                      // Recharging from the account tab runs the step gate. The step passes only
                      // if the gate's alert, found by its tag, is showing.
                      tab->recharge();
                      return kit::AlertPresenter::instance().alertWithTag(forms::AccountStepGate::kAlertTag).has_value();
                  }});
    steps.append({QStringLiteral("completion-trade-password"), [walk] {
                      kit::AlertPresenter &alerts = kit::AlertPresenter::instance();
                      const auto gate = alerts.alertWithTag(forms::AccountStepGate::kAlertTag);
                      // Pressing the gate's confirm button is what pushes the trade-password step;
                      // a missing alert or a failed press ends the step.
                      if (!gate || !alerts.pressButton(gate->id, forms::AccountStepGate::kConfirmButtonIndex))
                          return false;
                      auto *screen = walk.topScreenAs<VLKSetTradePasswordTableViewController>();
                      // The two entries are equal and meet the rule, so confirming passes
                      // checkTradePasswordSetting.
                      return screen && launch::WalkContext::type(screen->passwordTextField(), QString::fromLatin1(kWalkTradePassword))
                          && launch::WalkContext::type(screen->passwordAgainTextField(), QString::fromLatin1(kWalkTradePassword));
                  }});
    steps.append({QStringLiteral("completion-recharge-offer"), [walk] {
                      auto *screen = walk.topScreenAs<VLKSetTradePasswordTableViewController>();
                      if (!screen)
                          return false;
                      // Calls the confirm handler with the screen's own button, as a tap would.
                      // The step reports success without waiting for the server's answer.
                      screen->confirmButton(screen->confirmButton());
                      return true;
                  }});
    steps.append(walk.closingStep(QStringLiteral("security-done")));
    return steps;
}

} // namespace account
