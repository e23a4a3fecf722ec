/*
 * Builds the account area's walk as an ordered list of named steps. Each step is a closure over a
 * copy of the walk context; it drives one screen and returns false when the screen it expects is
 * not on top. The steps depend on running in order. Sign-in is reached, fails five times, uses the
 * code row, succeeds, opens the fund overview and signs out. Recovery and registration then each
 * start again from the signed-out account tab. Several steps first dismiss alerts left by the
 * previous step before they look for their controller.
 */
#include "account/account_walk.h"

#include "account/account_names.h"
#include "account/findback/vlk_find_back_view_controller.h"
#include "account/findback/vlk_set_new_psw_view_controller.h"
#include "account/login/vlk_login_table_view_controller.h"
#include "account/personal/vlk_personal_information_table_view_controller.h"
#include "account/regist/vlk_referrer_view_controller.h"
#include "account/regist/vlk_regist_table_view_controller.h"
#include "account/regist/vlk_transaction_password_view_controller.h"
#include "app/forms/filled_button.h"
#include "app/shell/shell_names.h"
#include "platform/kit/alert.h"
#include "platform/kit/navigation_controller.h"

#include <QLineEdit>

namespace account {

namespace {

// The walk's new user.
constexpr char kNewUser[] = "13912345678";
// Used both as the new user's password and as the value that differs from the seed password in the
// recovery and trade-password steps.
constexpr char kNewPassword[] = "walk2016";
// Wrong attempts made before the code-row step expects the SMS-code row on the sign-in screen.
constexpr int kWrongPasswords = 5;


// Fills the seed user and the given password into the sign-in screen on top and presses its
// button. It returns false only when sign-in is not the top screen. Alerts from an earlier attempt
// are dismissed first so they don't sit over the form.
bool tryPassword(const launch::WalkContext &walk, const QString &password)
{
    kit::AlertPresenter::instance().dismissAll();
    auto *signIn = walk.topScreenAs<VLKLoginTableViewController>();
    if (!signIn)
        return false;
    signIn->userNameTextField()->setText(QString::fromLatin1(launch::kSeedUser));
    signIn->userPasswordTextField()->setText(password);
    signIn->loginNow(signIn->loginButton());
    return true;
}

} // namespace

QList<launch::WalkStep> accountWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    // Passes only when selecting the account tab leaves the personal-information screen, the tab's
    // root, on top.
    steps.append({QStringLiteral("account-signed-out"), [walk] {
                      return walk.selectTab(shell::kAccountTab)
                          && qobject_cast<VLKPersonalInformationTableViewController *>(walk.topScreen());
                  }});
    steps.append({QStringLiteral("sign-in"),
                  [walk] { return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(forms::kLoginSegue)); }});
    // Five steps named sign-in-wrong-1 to sign-in-wrong-5, each a failed attempt with the password
    // "wrong".
    for (int attempt = 1; attempt <= kWrongPasswords; ++attempt) {
        steps.append({QStringLiteral("sign-in-wrong-%1").arg(attempt),
                      [walk] { return tryPassword(walk, QStringLiteral("wrong")); }, false});
    }
    steps.append({QStringLiteral("sign-in-code-row"), [walk] {
                      kit::AlertPresenter::instance().dismissAll();
                      auto *signIn = walk.topScreenAs<VLKLoginTableViewController>();
                      if (!signIn || !signIn->isCodeRowShown())
                          return false;
                      // Asks for an SMS code through the row's button so the next step can enter
                      // one.
                      signIn->identifyCodeButton(signIn->identifyCodeButton());
                      return true;
                  }});
    steps.append({QStringLiteral("account-signed-in"), [walk] {
                      auto *signIn = walk.topScreenAs<VLKLoginTableViewController>();
                      if (!signIn)
                          return false;
                      // The code goes in before the password attempt; tryPassword then refills the
                      // user name and password.
                      signIn->identifyCodeTextField()->setText(QString::fromLatin1(launch::kSmsCode));
                      return tryPassword(walk, QString::fromLatin1(launch::kSeedPassword));
                  }});
    steps.append({QStringLiteral("fund-overview"),
                  [walk] { return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kCashDetailSegue)); }});
    steps.append({QStringLiteral("account-sign-out"), [walk] {
                      // Resets to the root first, so sign-out is reached from the tab's root
                      // whatever the previous step pushed.
                      walk.resetToRoot();
                      walk.selectTab(shell::kAccountTab);
                      auto *tab = walk.topScreenAs<VLKPersonalInformationTableViewController>();
                      if (!tab)
                          return false;
                      tab->quiteButton();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("password-recovery"), [walk] {
                      // The user is signed out now, so the account tab goes to sign-in again and
                      // from there to recovery.
                      if (!walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(forms::kLoginSegue))
                          || !walk.segueFromTop(QString::fromLatin1(kFindBackSegue)))
                          return false;
                      auto *recovery = walk.topScreenAs<VLKFindBackViewController>();
                      if (!recovery)
                          return false;
                      recovery->phoneNumberTextField()->setText(QString::fromLatin1(launch::kSeedUser));
                      recovery->identifyCode(recovery->identifyButton());
                      return true;
                  }});
    steps.append({QStringLiteral("password-recovery-new"), [walk] {
                      auto *recovery = walk.topScreenAs<VLKFindBackViewController>();
                      if (!recovery)
                          return false;
                      recovery->identifyCodeTextField()->setText(QString::fromLatin1(launch::kSmsCode));
                      // Confirming with the seed user's number and the SMS code should reach the
                      // new-password screen, which the next step looks for.
                      recovery->confirm();
                      return true;
                  }});
    steps.append({QStringLiteral("password-recovery-differ"), [walk] {
                      auto *screen = walk.topScreenAs<VLKSetNewPSWViewController>();
                      if (!screen)
                          return false;
                      // The two fields get different passwords, so confirming meets a mismatch.
                      screen->passwordTextField()->setText(QString::fromLatin1(launch::kSeedPassword));
                      screen->confirmPasswordTextField()->setText(QString::fromLatin1(kNewPassword));
                      screen->confirm();
                      return true;
                  }});
    steps.append({QStringLiteral("register"), [walk] {
                      kit::AlertPresenter::instance().dismissAll();
                      if (!walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(forms::kLoginSegue))
                          || !walk.segueFromTop(QString::fromLatin1(kRegistSegue)))
                          return false;
                      auto *regist = walk.topScreenAs<VLKRegistTableViewController>();
                      if (!regist)
                          return false;
                      // Field order is phone, password, confirmation, SMS code; the code is
                      // requested before the fourth field is filled.
                      regist->fieldAt(0)->setText(QString::fromLatin1(kNewUser));
                      regist->fieldAt(1)->setText(QString::fromLatin1(kNewPassword));
                      regist->fieldAt(2)->setText(QString::fromLatin1(kNewPassword));
                      regist->getIdentifierCode(regist->identifyingCodeButton());
                      regist->fieldAt(3)->setText(QString::fromLatin1(launch::kSmsCode));
                      return true;
                  }});
    steps.append({QStringLiteral("referrer"), [walk] {
                      auto *regist = walk.topScreenAs<VLKRegistTableViewController>();
                      if (!regist)
                          return false;
                      // Registering should lead to the referrer screen, which the next step needs
                      // on top.
                      regist->regist();
                      return true;
                  }});
    steps.append({QStringLiteral("first-step"), [walk] {
                      kit::AlertPresenter::instance().dismissAll();
                      auto *referrer = walk.topScreenAs<VLKReferrerViewController>();
                      if (!referrer)
                          return false;
                      // Finishing on the referrer should follow kNextSegue to the first completion
                      // step, real-name verification.
                      referrer->registFinished();
                      return true;
                  }});
    steps.append({QStringLiteral("registration-trade-password"), [walk] {
                      // No segue reaches this screen in the walk, so a new controller is pushed
                      // directly onto the account tab. Its two fields again get different values.
                      auto *screen = new VLKTransactionPasswordViewController;
                      if (!walk.pushOnTab(shell::kAccountTab, screen))
                          return false;
                      screen->transactionPasswordTextField()->setText(QString::fromLatin1(kNewPassword));
                      screen->reconfirmTransactionPSWTextField()->setText(QString::fromLatin1(launch::kSeedPassword));
                      screen->registButton();
                      return true;
                  }});
    // The walk's shared closing step ends this area's list.
    steps.append(walk.closingStep(QStringLiteral("account-done")));
    return steps;
}

} // namespace account
