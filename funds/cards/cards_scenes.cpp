#include "funds/cards/cards_scenes.h"

#include "app/forms/account_step_gate.h"
#include "funds/cards/bank_list_view_controller.h"
#include "funds/cards/vlk_add_bank_card_view_controller.h"
#include "funds/cards/vlk_bank_card_table_view_controller.h"
#include "funds/cards/vlk_recharge_record_table_view_controller.h"
#include "platform/kit/storyboard.h"

#include <utility>

namespace funds {

namespace {

using account::AccountStepGate;
using account::GateSite;
using kit::SegueKind;
using kit::Storyboard;

// The screens that open this area's screens, by the class names the
// storyboard knows them by.
constexpr char kAccountTab[] = "VLKPersonalInformationTableViewController";
constexpr char kFundOverview[] = "VLKCashDetailViewController";
constexpr char kSecurityList[] = "VLKPersonalTableViewController";
constexpr char kRealName[] = "VLKIDAuthenticationTableViewController";
constexpr char kProductPage[] = "UIInvestProductViewController";
constexpr char kRechargeScreen[] = "VLKRechargeViewController";
constexpr char kWithdrawScreen[] = "VLKWithdrawViewController";
constexpr char kCardList[] = "VLKBankCardTableViewController";

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

template <typename Screen>
void registerSegue(const QString &source, const QString &identifier)
{
    Storyboard::registerSegue(source, identifier, SegueKind::Push, [] { return new Screen; });
}

template <typename Screen>
void registerSegue(const char *source, const char *identifier)
{
    registerSegue<Screen>(latin(source), latin(identifier));
}

} // namespace

void registerCardsScenes()
{
    // The bank-card list: the account tab's grid and the security list.
    registerSegue<VLKBankCardTableViewController>(kAccountTab, "bankcard");
    registerSegue<VLKBankCardTableViewController>(kSecurityList, "bank");

    // Adding or changing a card from the list.
    registerSegue<VLKAddBankCardViewController>(kCardList, VLKBankCardTableViewController::kAddSegue);
    // The card as step 2 of account completion: the gates' step-1 segues,
    // real-name verification's next step and the product page's.
    for (const auto &[site, source] : {std::pair{GateSite::AccountTab, kAccountTab},
                                       std::pair{GateSite::FundOverview, kFundOverview},
                                       std::pair{GateSite::SecurityList, kSecurityList},
                                       std::pair{GateSite::Recharge, kRechargeScreen},
                                       std::pair{GateSite::Withdrawal, kWithdrawScreen}})
        registerSegue<VLKAddBankCardViewController>(latin(source), AccountStepGate::stepSegue(site, 1));
    registerSegue<VLKAddBankCardViewController>(kRealName, "bank");
    registerSegue<VLKAddBankCardViewController>(kProductPage, "stepSecond");

    // The fund records: the fund overview's details, the recharge screen's
    // and its result's recharge records, the withdrawal screen's records.
    registerSegue<VLKRechargeRecordTableViewController>(kFundOverview, "cashDetail");
    registerSegue<VLKRechargeRecordTableViewController>(kRechargeScreen, "rechargeRecord");
    registerSegue<VLKRechargeRecordTableViewController>(kWithdrawScreen, "withdraw");

    // The bank limits, which the recharge screen's limits link opens as a
    // new screen.
    Storyboard::registerViewController(latin(BankListViewController::staticMetaObject.className()),
                                       [] { return new BankListViewController; });
}

} // namespace funds
