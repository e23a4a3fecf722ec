/*
 * Registers how other areas reach the recharge and withdrawal screens, and what stands in for the
 * screens those two open. Each entry pairs a source screen's class name with a segue identifier.
 * Four routes push VLKRechargeViewController and two push VLKWithdrawViewController. Then the
 * records segue of each screen leads to the records class with its own "from" value, and step 1 of
 * each site's account gate leads to the add-card screen. Finally, the bank-limits scene gets a
 * placeholder titled kBankListTitle.
 */
#include "funds/recharge/recharge_scenes.h"

#include "app/forms/account_step_gate.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/vlk_recharge_view_controller.h"
#include "funds/recharge/vlk_withdraw_view_controller.h"
#include "platform/kit/storyboard.h"

namespace funds {

namespace {

using kit::Storyboard;

// The screens of other areas that open recharge and withdrawal.
constexpr const char *kAccountTab = screens::kAccountTab.className;
constexpr const char *kFundOverview = screens::kFundOverview.className;
constexpr const char *kProductPage = screens::kProductPage.className;
constexpr const char *kTradePasswordStep = screens::kSetTradePassword.className;

// A source screen's class name and the segue identifier under which it pushes the target screen;
// both point at static strings.
struct Entry
{
    const char *source;
    const char *identifier;
};

constexpr Entry kRechargeEntries[] = {
    {kAccountTab, kRechargeSegue},
    {kFundOverview, kOverviewRechargeSegue},
    {kProductPage, kRechargeSegue},
    {kTradePasswordStep, kRechargeNowSegue},
};

// Withdrawal is reached only from the account tab and the fund overview; the product page and the
// trade-password step lead to recharge alone.
constexpr Entry kWithdrawEntries[] = {
    {kAccountTab, kWithdrawSegue},
    {kFundOverview, kOverviewWithdrawSegue},
};

} // namespace

void registerRechargeScenes()
{
    for (const Entry &entry : kRechargeEntries)
        Storyboard::registerPush<VLKRechargeViewController>(entry.source, entry.identifier);
    for (const Entry &entry : kWithdrawEntries)
        Storyboard::registerPush<VLKWithdrawViewController>(entry.source, entry.identifier);

    // The records, the banks' limits and the add-card step belong to the
    // bank-card library, whose registrations replace these.
    const QString recharge = kit::classNameOf<VLKRechargeViewController>();
    const QString withdraw = kit::classNameOf<VLKWithdrawViewController>();
    Storyboard::registerStandIn(recharge, kRechargeRecordSegue, {kRecordsClass, kRechargeRecordsFrom});
    Storyboard::registerStandIn(withdraw, kWithdrawRecordSegue, {kRecordsClass, kWithdrawRecordsFrom});
    Storyboard::registerStandIn(recharge, forms::AccountStepGate::stepSegue(forms::GateSite::Recharge, 1),
                                screens::kAddBankCard);
    Storyboard::registerStandIn(withdraw, forms::AccountStepGate::stepSegue(forms::GateSite::Withdrawal, 1),
                                screens::kAddBankCard);
    Storyboard::registerPlaceholder(QString::fromLatin1(kBankListScene), QString::fromLatin1(kBankListScene),
                                    QString::fromUtf8(kBankListTitle));
}

} // namespace funds
