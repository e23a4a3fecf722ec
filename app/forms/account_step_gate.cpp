/*
 * Decides whether an account screen may go on, based on the session user's sign-in state and
 * completion step. It also works out what an answer to the completion alert leads to. Each site
 * has a row in kCopies giving one segue per incomplete step, an optional sign-in segue, and
 * whether cancelling pops to the root. decide and answerFor only read that row; check and answer
 * apply their results to a screen. check shows the alert with kAlertTag, and answer ignores alerts
 * without that tag, so a screen can pass every alert answer through it.
 */
#include "app/forms/account_step_gate.h"

#include "app/forms/form_names.h"
#include "app/views/views_names.h"
#include "platform/kit/alert.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/view_controller.h"
#include "server/vlk_user.h"

namespace forms {

namespace {

struct GateCopy
{
    GateSite site;
    const char *steps[3];
    const char *signIn;    // nullptr: the screen is reached signed in only
    bool cancelPopsToRoot;
};

// Five rows: only AccountTab needs sign-in, and only Withdrawal pops to the root when cancelled.
constexpr GateCopy kCopies[] = {
    {GateSite::AccountTab, {"firstStep", "secondStep", "thirdStep"}, kLoginSegue, false},
    {GateSite::FundOverview, {"rechargeFirst", "rechargeSecond", "rechargeThird"}, nullptr, false},
    {GateSite::SecurityList, {"authentication", "bankCardFirst", "transCodeThird"}, nullptr, false},
    {GateSite::Recharge, {"rechargeFirst", "rechargeSecond", "rechargeThird"}, nullptr, false},
    {GateSite::Withdrawal, {"withdrawFirst", "withdrawSecond", "withdrawThrid"}, nullptr, true},
};

const GateCopy &copyAt(GateSite site)
{
    for (const GateCopy &copy : kCopies) {
        if (copy.site == site)
            return copy;
    }
    // A site with no row falls back to the AccountTab row.
    return kCopies[0];
}

} // namespace

QString AccountStepGate::stepSegue(GateSite site, int step)
{
    // A step outside 0 to kCompleteStep-1 gives an empty segue; step 1 at Recharge gives
    // "rechargeSecond".
    if (step < 0 || step >= kCompleteStep)
        return {};
    return QString::fromLatin1(copyAt(site).steps[step]);
}

QString AccountStepGate::signInSegue(GateSite site)
{
    const char *segue = copyAt(site).signIn;
    return segue ? QString::fromLatin1(segue) : QString();
}

GateDecision AccountStepGate::decide(GateSite site, bool signedIn, int step)
{
    // Only sites with a sign-in segue look at signedIn; elsewhere a signed-out user is judged by
    // the step alone.
    if (copyAt(site).signIn && !signedIn)
        return GateDecision::SignIn;
    return step == kCompleteStep ? GateDecision::Proceed : GateDecision::AskToComplete;
}

GateAnswer AccountStepGate::answerFor(GateSite site, int buttonIndex, int step)
{
    // Confirm leads to the segue for the user's current step; any other button gives no segue and
    // pops only where the site's row says so.
    if (buttonIndex == kConfirmButtonIndex)
        return {stepSegue(site, step), false};
    return {{}, copyAt(site).cancelPopsToRoot};
}

bool AccountStepGate::check(GateSite site, kit::ViewController *screen, kit::AlertViewDelegate *delegate)
{
    const VLKUser *user = VLKUser::shareUser();
    switch (decide(site, user->isLoad(), user->step())) {
    case GateDecision::Proceed:
        return true;
    case GateDecision::SignIn:
        // Without a screen the sign-in segue is skipped, and the result is still false.
        if (screen)
            screen->performSegueWithIdentifier_sender(signInSegue(site));
        return false;
    case GateDecision::AskToComplete:
        break;
    }
    kit::AlertView alert(QString::fromUtf8(kAlertTitle), QString::fromUtf8(kAlertMessage), delegate,
                         QString::fromUtf8(views::kCancelButton), {QString::fromUtf8(kConfirmButton)});
    alert.setTag(kAlertTag);
    // Where "取消" leaves the screen, Esc leaves it alone.
    alert.setCancelButtonActs(copyAt(site).cancelPopsToRoot);
    alert.show();
    return false;
}

void AccountStepGate::performGated(GateSite site, kit::ViewController *screen, kit::AlertViewDelegate *delegate,
                                   const QString &segue)
{
    if (check(site, screen, delegate) && screen)
        screen->performSegueWithIdentifier_sender(segue);
}

bool AccountStepGate::answer(GateSite site, const kit::AlertView &alert, int buttonIndex, kit::ViewController *screen)
{
    if (alert.tag() != kAlertTag)
        return false;
    // The step is read again when the answer comes, not taken from when the alert was shown.
    const GateAnswer plan = answerFor(site, buttonIndex, VLKUser::shareUser()->step());
    // With no screen the tagged alert still counts as handled, and nothing is performed.
    if (!screen)
        return true;
    if (!plan.segue.isEmpty())
        screen->performSegueWithIdentifier_sender(plan.segue);
    if (plan.popToRoot) {
        if (kit::NavigationController *stack = screen->navigationController())
            stack->popToRootViewControllerAnimated(true);
    }
    return true;
}

} // namespace forms
