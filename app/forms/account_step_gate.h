#pragma once
// The account-completion gate: money actions need a verified real name, a
// bound bank card and a trade password (VLKUser::step() 3). Five screens make
// the same check, each with its own segue names: below step 3 the gate alert
// (tag 20001) asks the user to complete the account, and "确定" opens the
// screen of the first missing step (0 real-name verification, 1 bank card,
// 2 trade password), reading the step again at the answer. Only the account
// tab sends a signed-out user to the sign-in screen first.
//
// decide() and answerFor() are the rules as comparable values; check() and
// answer() act on them for a screen.

#include <QString>

namespace kit {
class AlertView;
class AlertViewDelegate;
class ViewController;
} // namespace kit

namespace forms {

enum class GateSite {
    AccountTab,   // recharge, withdraw and bank-card buttons of the grid
    FundOverview, // recharge and withdraw buttons
    SecurityList, // the bank-card row
    Recharge,     // every appearance of the recharge screen
    Withdrawal,   // every appearance of the withdrawal screen
};

enum class GateDecision {
    Proceed,       // step 3: the screen's own action
    SignIn,        // signed out on the account tab: the sign-in segue
    AskToComplete, // the gate alert
};

// What an answer to the gate alert does.
struct GateAnswer
{
    QString segue;          // performed with no sender
    bool popToRoot = false; // back to the root of the stack, animated

    [[nodiscard]] bool isEmpty() const { return segue.isEmpty() && !popToRoot; }
    friend bool operator==(const GateAnswer &, const GateAnswer &) = default;
};

class AccountStepGate final
{
public:
    AccountStepGate() = delete;

    static constexpr int kAlertTag = 20001;
    static constexpr int kConfirmButtonIndex = 1;
    static constexpr int kCompleteStep = 3;
    static inline constexpr char kAlertTitle[] = "提示";
    static inline constexpr char kAlertMessage[] = "您的信息还未填写完整,现在去填写吧？";
    static inline constexpr char kConfirmButton[] = "确定";

    // The segue of each missing step (0, 1, 2) at `site`, spelled as the
    // storyboard knows them ("withdrawThrid" included).
    [[nodiscard]] static QString stepSegue(GateSite site, int step);
    // The account tab's sign-in segue; empty elsewhere.
    [[nodiscard]] static QString signInSegue(GateSite site);

    [[nodiscard]] static GateDecision decide(GateSite site, bool signedIn, int step);
    // Button 1 ("确定") opens the missing step's screen at `step`; any other
    // button is "取消", which only the withdrawal screen acts on.
    [[nodiscard]] static GateAnswer answerFor(GateSite site, int buttonIndex, int step);

    // Runs the gate for `screen` with the session user as it is now: true
    // when the screen goes on with its action; otherwise the sign-in segue
    // has been performed or the alert shown with `delegate`.
    static bool check(GateSite site, kit::ViewController *screen, kit::AlertViewDelegate *delegate);
    // check(), then the segue `segue` from `screen` when the screen goes on.
    static void performGated(GateSite site, kit::ViewController *screen, kit::AlertViewDelegate *delegate,
                             const QString &segue);
    // The screen's alert answer: false when `alert` is not the gate's;
    // otherwise carries out answerFor() from `screen`.
    static bool answer(GateSite site, const kit::AlertView &alert, int buttonIndex, kit::ViewController *screen);
};

} // namespace forms
