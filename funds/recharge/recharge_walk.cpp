// Recharge and withdrawal in the headless walk: the seed user's recharge
// screen with its channels and card picker, a bank-card payment through the
// local gateway's flow and its result, a web-cashier payment and its result,
// then the withdrawal screen, its picker, the fee notice after a code
// request and the submitted withdrawal.

#include "app/shell/shell_names.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/recharge_scenes.h"
#include "funds/recharge/vlk_recharge_view_controller.h"
#include "funds/recharge/vlk_withdraw_view_controller.h"
#include "platform/kit/alert.h"
#include "platform/services/bank_card_payment_client.h"
#include "platform/services/web_cashier_view_controller.h"

#include <QLineEdit>

namespace funds {

namespace {

// Pushes the recharge screen from the account tab's root. It returns nullptr when the segue fails
// or another screen ends up on top, and that fails the "recharge" step.
VLKRechargeViewController *openRecharge(const launch::WalkContext &walk)
{
    if (!walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kRechargeSegue)))
        return nullptr;
    return walk.topScreenAs<VLKRechargeViewController>();
}

// Types an amount, picks channel `row` and commits on the recharge screen
// on top, its picker and alerts put away first.
bool commitRecharge(const launch::WalkContext &walk, int row, const char *amount)
{
    // A result alert left by the previous payment would otherwise stay over the screen this step
    // drives.
    kit::AlertPresenter::instance().dismissAll();
    auto *screen = walk.topScreenAs<VLKRechargeViewController>();
    // The row must exist in the channel list the screen received, because
    // choosePayMethodNameAction indexes that list without a check.
    if (!screen || screen->payMethodLists().size() <= row)
        return false;
    // Closes an open card picker the way its "取消" button does.
    if (screen->pickView())
        screen->didCancel(screen->pickView());
    screen->rechargeMoneyLabel()->setText(QString::fromLatin1(amount));
    // Channel rows are addressed by tag, which is kChannelButtonTagBase plus the row. Row 0 with
    // 100 and row 1 with 50 are the walk's two payments.
    screen->choosePayMethodNameAction(VLKRechargeViewController::kChannelButtonTagBase + row);
    // The step succeeds once the commit has run, whatever the form checks decide; the next step
    // then looks for the payment screen on top.
    screen->comitButton(nullptr);
    return true;
}

} // namespace

QList<launch::WalkStep> rechargeWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    steps.append({QStringLiteral("funds-sign-in"), [walk] {
                      walk.resetToRoot();
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("recharge"), [walk] { return openRecharge(walk) != nullptr; }});
    // Fails until the channel list has arrived, since before that there is no list view to open.
    steps.append({QStringLiteral("recharge-channels"), [walk] {
                      auto *screen = walk.topScreenAs<VLKRechargeViewController>();
                      if (!screen || !screen->payMethodView())
                          return false;
                      screen->choosePayMethodAction(nullptr);
                      return true;
                  }});
    steps.append({QStringLiteral("recharge-card-picker"), [walk] {
                      auto *screen = walk.topScreenAs<VLKRechargeViewController>();
                      if (!screen)
                          return false;
                      // choosePayMethodAction toggles, so this call closes the list the previous
                      // step opened before the picker rises. The step fails when no cards arrived,
                      // because showPackView then makes no picker.
                      screen->choosePayMethodAction(nullptr);
                      screen->showPackView(nullptr);
                      return screen->pickView() != nullptr;
                  }});
    steps.append({QStringLiteral("recharge-bank-card-payment"),
                  [walk] { return commitRecharge(walk, 0, "100"); }});
    steps.append({QStringLiteral("recharge-bank-card-result"), [walk] {
                      // The bank-card payment flow must be the screen on top, or the step fails.
                      auto *flow = walk.topScreenAs<platform::BankCardPaymentViewController>();
                      if (!flow)
                          return false;
                      flow->pay();
                      return true;
                  }});
    steps.append({QStringLiteral("recharge-web-cashier"), [walk] { return commitRecharge(walk, 1, "50"); }});
    steps.append({QStringLiteral("recharge-web-cashier-result"), [walk] {
                      auto *cashier = walk.topScreenAs<platform::WebCashierViewController>();
                      if (!cashier)
                          return false;
                      cashier->pay();
                      return true;
                  }});
    // Back to the root first, so the recharge screen and its alerts are gone before the withdrawal
    // screen is pushed.
    steps.append({QStringLiteral("withdraw"), [walk] {
                      walk.resetToRoot();
                      if (!walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kWithdrawSegue)))
                          return false;
                      auto *screen = walk.topScreenAs<VLKWithdrawViewController>();
                      if (!screen)
                          return false;
                      screen->withdrawCashTextField()->setText(QStringLiteral("200"));
                      return true;
                  }});
    steps.append({QStringLiteral("withdraw-card-picker"), [walk] {
                      auto *screen = walk.topScreenAs<VLKWithdrawViewController>();
                      if (!screen)
                          return false;
                      screen->chooseCard(nullptr);
                      return screen->pickView() != nullptr;
                  }});
    steps.append({QStringLiteral("withdraw-fee-notice"), [walk] {
                      auto *screen = walk.topScreenAs<VLKWithdrawViewController>();
                      if (!screen || !screen->pickView())
                          return false;
                      // Confirms the picker's current row, asks for a code, feeds one countdown
                      // tick, types the walk's SMS code and confirms. The step passes only if an
                      // alert with kResultAlertTag is then up.
                      screen->didConfirm(screen->pickView());
                      screen->getIdentifyCode(nullptr);
                      screen->didRequestPhoneCode();
                      screen->identifyCodeTextField()->setText(QString::fromLatin1(launch::kSmsCode));
                      screen->confirm(nullptr);
                      return kit::AlertPresenter::instance().alertWithTag(kResultAlertTag).has_value();
                  }});
    steps.append({QStringLiteral("withdraw-submitted"), [walk] {
                      // The code's countdown is run to its end, so that every
                      // walk shows the same picture however long it took.
                      if (auto *screen = walk.topScreenAs<VLKWithdrawViewController>()) {
                          // At most 61 calls, one more than the 60-second countdown, so the loop
                          // ends even if timerRuns() never turns false.
                          for (int tick = 0; screen->timerRuns() && tick <= 60; ++tick)
                              screen->didRequestPhoneCode();
                      }
                      kit::AlertPresenter &alerts = kit::AlertPresenter::instance();
                      const auto notice = alerts.alertWithTag(kResultAlertTag);
                      // Presses the notice's button at index 1; the step fails when no such alert
                      // is up.
                      return notice && alerts.pressButton(notice->id, 1);
                  }});
    // Leaves the app at its root and signed out, as the first step found it before signing in.
    steps.append({QStringLiteral("funds-sign-out"), [walk] {
                      walk.resetToRoot();
                      walk.signOut();
                      return true;
                  },
                  false});
    return steps;
}

} // namespace funds
