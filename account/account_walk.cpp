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
constexpr char kNewPassword[] = "walk2016";
constexpr int kWrongPasswords = 5;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

bool tryPassword(const launch::WalkContext &walk, const QString &password)
{
    kit::AlertPresenter::instance().dismissAll();
    auto *signIn = walk.topScreenAs<VLKLoginTableViewController>();
    if (!signIn)
        return false;
    signIn->userNameTextField()->setText(latin(launch::kSeedUser));
    signIn->userPasswordTextField()->setText(password);
    signIn->loginNow(signIn->loginButton());
    return true;
}

} // namespace

QList<launch::WalkStep> accountWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    steps.append({QStringLiteral("account-signed-out"), [walk] {
                      return walk.selectTab(shell::kAccountTab)
                          && qobject_cast<VLKPersonalInformationTableViewController *>(walk.topScreen());
                  }});
    steps.append({QStringLiteral("sign-in"),
                  [walk] { return walk.segueFromTabRoot(shell::kAccountTab, latin(kLoginSegue)); }});
    for (int attempt = 1; attempt <= kWrongPasswords; ++attempt) {
        steps.append({QStringLiteral("sign-in-wrong-%1").arg(attempt),
                      [walk] { return tryPassword(walk, QStringLiteral("wrong")); }, false});
    }
    steps.append({QStringLiteral("sign-in-code-row"), [walk] {
                      kit::AlertPresenter::instance().dismissAll();
                      auto *signIn = walk.topScreenAs<VLKLoginTableViewController>();
                      if (!signIn || !signIn->isCodeRowShown())
                          return false;
                      signIn->identifyCodeButton(signIn->identifyCodeButton());
                      return true;
                  }});
    steps.append({QStringLiteral("account-signed-in"), [walk] {
                      auto *signIn = walk.topScreenAs<VLKLoginTableViewController>();
                      if (!signIn)
                          return false;
                      signIn->identifyCodeTextField()->setText(latin(launch::kSmsCode));
                      return tryPassword(walk, latin(launch::kSeedPassword));
                  }});
    steps.append({QStringLiteral("fund-overview"),
                  [walk] { return walk.segueFromTabRoot(shell::kAccountTab, latin(kCashDetailSegue)); }});
    steps.append({QStringLiteral("account-sign-out"), [walk] {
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
                      if (!walk.segueFromTabRoot(shell::kAccountTab, latin(kLoginSegue))
                          || !walk.segueFromTop(latin(kFindBackSegue)))
                          return false;
                      auto *recovery = walk.topScreenAs<VLKFindBackViewController>();
                      if (!recovery)
                          return false;
                      recovery->phoneNumberTextField()->setText(latin(launch::kSeedUser));
                      recovery->identifyCode(recovery->identifyButton());
                      return true;
                  }});
    steps.append({QStringLiteral("password-recovery-new"), [walk] {
                      auto *recovery = walk.topScreenAs<VLKFindBackViewController>();
                      if (!recovery)
                          return false;
                      recovery->identifyCodeTextField()->setText(latin(launch::kSmsCode));
                      recovery->confirm();
                      return true;
                  }});
    steps.append({QStringLiteral("password-recovery-differ"), [walk] {
                      auto *screen = walk.topScreenAs<VLKSetNewPSWViewController>();
                      if (!screen)
                          return false;
                      screen->passwordTextField()->setText(latin(launch::kSeedPassword));
                      screen->confirmPasswordTextField()->setText(latin(kNewPassword));
                      screen->confirm();
                      return true;
                  }});
    steps.append({QStringLiteral("register"), [walk] {
                      kit::AlertPresenter::instance().dismissAll();
                      if (!walk.segueFromTabRoot(shell::kAccountTab, latin(kLoginSegue))
                          || !walk.segueFromTop(latin(kRegistSegue)))
                          return false;
                      auto *regist = walk.topScreenAs<VLKRegistTableViewController>();
                      if (!regist)
                          return false;
                      regist->fieldAt(0)->setText(latin(kNewUser));
                      regist->fieldAt(1)->setText(latin(kNewPassword));
                      regist->fieldAt(2)->setText(latin(kNewPassword));
                      regist->getIdentifierCode(regist->identifyingCodeButton());
                      regist->fieldAt(3)->setText(latin(launch::kSmsCode));
                      return true;
                  }});
    steps.append({QStringLiteral("referrer"), [walk] {
                      auto *regist = walk.topScreenAs<VLKRegistTableViewController>();
                      if (!regist)
                          return false;
                      regist->regist();
                      return true;
                  }});
    steps.append({QStringLiteral("first-step"), [walk] {
                      kit::AlertPresenter::instance().dismissAll();
                      auto *referrer = walk.topScreenAs<VLKReferrerViewController>();
                      if (!referrer)
                          return false;
                      referrer->registFinished();
                      return true;
                  }});
    steps.append({QStringLiteral("registration-trade-password"), [walk] {
                      auto *screen = new VLKTransactionPasswordViewController;
                      if (!walk.pushOnTab(shell::kAccountTab, screen))
                          return false;
                      screen->transactionPasswordTextField()->setText(latin(kNewPassword));
                      screen->reconfirmTransactionPSWTextField()->setText(latin(launch::kSeedPassword));
                      screen->registButton();
                      return true;
                  }});
    steps.append(walk.closingStep(QStringLiteral("account-done")));
    return steps;
}

} // namespace account
