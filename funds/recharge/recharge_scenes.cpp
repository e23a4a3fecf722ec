#include "funds/recharge/recharge_scenes.h"

#include "app/forms/account_step_gate.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/vlk_recharge_view_controller.h"
#include "funds/recharge/vlk_withdraw_view_controller.h"
#include "platform/kit/storyboard.h"

namespace funds {

namespace {

using kit::SegueKind;
using kit::Storyboard;

// The screens of other areas that open recharge and withdrawal.
constexpr char kAccountTab[] = "VLKPersonalInformationTableViewController";
constexpr char kFundOverview[] = "VLKCashDetailViewController";
constexpr char kProductPage[] = "UIInvestProductViewController";
constexpr char kTradePasswordStep[] = "VLKSetTradePasswordTableViewController";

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

constexpr Entry kWithdrawEntries[] = {
    {kAccountTab, kWithdrawSegue},
    {kFundOverview, kOverviewWithdrawSegue},
};

template <typename Screen>
void registerEntries(const auto &entries)
{
    for (const Entry &entry : entries) {
        Storyboard::registerSegue(QString::fromLatin1(entry.source), QString::fromLatin1(entry.identifier),
                                  SegueKind::Push, [] { return new Screen; });
    }
}

template <typename Screen>
QString classOf()
{
    return QString::fromLatin1(Screen::staticMetaObject.className());
}

void placeholder(const QString &source, const QString &identifier, const char *className, const char *title)
{
    Storyboard::registerSeguePlaceholder(source, identifier, QString::fromLatin1(className), QString::fromUtf8(title));
}

} // namespace

void registerRechargeScenes()
{
    registerEntries<VLKRechargeViewController>(kRechargeEntries);
    registerEntries<VLKWithdrawViewController>(kWithdrawEntries);

    // The records, the banks' limits and the add-card step belong to the
    // bank-card library, whose registrations replace these.
    const QString recharge = classOf<VLKRechargeViewController>();
    const QString withdraw = classOf<VLKWithdrawViewController>();
    placeholder(recharge, QString::fromLatin1(kRechargeRecordSegue), kRecordsClass, kRechargeRecordsFrom);
    placeholder(withdraw, QString::fromLatin1(kWithdrawRecordSegue), kRecordsClass, kWithdrawRecordsFrom);
    placeholder(recharge, account::AccountStepGate::stepSegue(account::GateSite::Recharge, 1), kAddBankCardClass,
                kAddBankCardTitle);
    placeholder(withdraw, account::AccountStepGate::stepSegue(account::GateSite::Withdrawal, 1), kAddBankCardClass,
                kAddBankCardTitle);
    Storyboard::registerPlaceholder(QString::fromLatin1(kBankListScene), QString::fromLatin1(kBankListScene),
                                    QString::fromUtf8(kBankListTitle));
}

} // namespace funds
