// The bank-card and records steps of the headless walk: the seed user's
// bank limits, the three record lists, the card list with its rules, a card
// added through the whole form, changed and deleted again, and the card
// form as step 2 of account completion.

#include "app/shell/shell_names.h"
#include "funds/cards/bank_list_view_controller.h"
#include "funds/cards/cards_rules.h"
#include "funds/cards/cards_scenes.h"
#include "funds/cards/vlk_add_bank_card_view_controller.h"
#include "funds/cards/vlk_bank_card_table_view_controller.h"
#include "funds/cards/vlk_picker_view_controller.h"
#include "funds/cards/vlk_recharge_record_table_view_controller.h"
#include "platform/kit/alert.h"

#include <QLineEdit>

namespace funds {

namespace {

constexpr char kWalkCardNumber[] = "6225880123456789";
constexpr char kWalkBranch[] = "广州天河支行";


bool openRecords(const launch::WalkContext &walk, const char *from)
{
    auto *records = new VLKRechargeRecordTableViewController;
    records->setFrom(QString::fromUtf8(from));
    walk.resetToRoot();
    return walk.pushOnTab(shell::kAccountTab, records);
}

// Picks row `row` of the open wheel and confirms it.
bool pick(const launch::WalkContext &walk, int row)
{
    auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
    if (!form || !form->isPickerShown())
        return false;
    form->picker()->pickerView_didSelectRow(row);
    form->getPickerViewData();
    return true;
}

} // namespace

QList<launch::WalkStep> cardsWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    steps.append({QStringLiteral("cards-sign-in"), [walk] {
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("cards-bank-limits"),
                  [walk] { return walk.pushOnTab(shell::kAccountTab, new BankListViewController); }});
    // The fund details through the fund overview, as the account tab leads.
    steps.append({QStringLiteral("cards-fund-details"), [walk] {
                      walk.resetToRoot();
                      return walk.segueFromTabRoot(shell::kAccountTab, QStringLiteral("cashDetail"))
                          && walk.segueFromTop(QStringLiteral("cashDetail"))
                          && walk.topScreenAs<VLKRechargeRecordTableViewController>();
                  }});
    steps.append({QStringLiteral("cards-recharge-records"),
                  [walk] { return openRecords(walk, cards::kRechargeRecords); }});
    steps.append({QStringLiteral("cards-withdrawal-records"),
                  [walk] { return openRecords(walk, cards::kWithdrawalRecords); }});
    steps.append({QStringLiteral("cards-list"), [walk] {
                      walk.resetToRoot();
                      return walk.segueFromTabRoot(shell::kAccountTab, QStringLiteral("bankcard"))
                          && walk.topScreenAs<VLKBankCardTableViewController>();
                  }});
    steps.append({QStringLiteral("cards-rules"), [walk] {
                      auto *list = walk.topScreenAs<VLKBankCardTableViewController>();
                      if (!list)
                          return false;
                      list->hitRightButton();
                      return list->backView() != nullptr;
                  }});
    steps.append({QStringLiteral("cards-add-bank-wheel"), [walk] {
                      auto *list = walk.topScreenAs<VLKBankCardTableViewController>();
                      if (!list)
                          return false;
                      list->iknowButtonHit();
                      list->addBankCard();
                      auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
                      if (!form)
                          return false;
                      form->subBankButton();
                      return true;
                  }});
    // The bank, then province, city and district, each from its own list.
    steps.append({QStringLiteral("cards-add-province"), [walk] {
                      auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
                      if (!form || !pick(walk, 2))
                          return false;
                      form->provinceButtonTapped();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("cards-add-city"), [walk] {
                      auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
                      if (!form || !pick(walk, 1))
                          return false;
                      form->cityButtonTapped();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("cards-add-district"), [walk] {
                      auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
                      if (!form || !pick(walk, 0))
                          return false;
                      form->area();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("cards-add-form"), [walk] {
                      auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
                      if (!form || !pick(walk, 0))
                          return false;
                      if (!launch::WalkContext::type(form->cardNumberTextField(), QString::fromLatin1(kWalkCardNumber))
                          || !launch::WalkContext::type(form->subBankTextField(), QString::fromUtf8(kWalkBranch)))
                          return false;
                      form->bankCard(form->cardNumberTextField()->text());
                      return true;
                  }});
    steps.append({QStringLiteral("cards-add-code"), [walk] {
                      auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
                      if (!form)
                          return false;
                      form->getIdentifyCode();
                      return launch::WalkContext::type(form->checkPhoneNumberTextField(), QString::fromLatin1(launch::kSmsCode));
                  }});
    steps.append({QStringLiteral("cards-list-added"), [walk] {
                      auto *form = walk.topScreenAs<VLKAddBankCardViewController>();
                      if (!form)
                          return false;
                      form->comit();
                      return true;
                  }});
    steps.append({QStringLiteral("cards-change"), [walk] {
                      auto *list = walk.topScreenAs<VLKBankCardTableViewController>();
                      if (!list || list->cards().size() < 2)
                          return false;
                      list->change(int(list->cards().size()) - 1);
                      return walk.topScreenAs<VLKAddBankCardViewController>() != nullptr;
                  }});
    steps.append({QStringLiteral("cards-list-again"), [walk] {
                      walk.resetToRoot();
                      if (!walk.segueFromTabRoot(shell::kAccountTab, QStringLiteral("bankcard")))
                          return false;
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("cards-delete-alert"), [walk] {
                      auto *list = walk.topScreenAs<VLKBankCardTableViewController>();
                      if (!list || list->cards().size() < 2)
                          return false;
                      list->deleteCard(int(list->cards().size()) - 1);
                      return kit::AlertPresenter::instance()
                          .alertWithTag(VLKBankCardTableViewController::kDeleteAlertTag)
                          .has_value();
                  }});
    steps.append({QStringLiteral("cards-list-deleted"), [] {
                      kit::AlertPresenter &alerts = kit::AlertPresenter::instance();
                      const auto alert = alerts.alertWithTag(VLKBankCardTableViewController::kDeleteAlertTag);
                      return alert && alerts.pressButton(alert->id, 1);
                  }});
    // Step 2 of account completion, as the security list's gate opens it.
    steps.append({QStringLiteral("cards-completion-step"), [walk] {
                      walk.resetToRoot();
                      return walk.segueFromTabRoot(shell::kAccountTab, QStringLiteral("personal"))
                          && walk.segueFromTop(QStringLiteral("bankCardFirst"))
                          && walk.topScreenAs<VLKAddBankCardViewController>();
                  }});
    steps.append(walk.closingStep(QStringLiteral("cards-done")));
    return steps;
}

} // namespace funds
