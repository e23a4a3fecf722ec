// The seed user's coupon picker for an investment of 1000 (a voucher ticked,
// then the red-packet segment with a typed amount and the voucher rules), the
// voucher screen's tabs and red-packet page, and the experience gold with its
// rules, a use, every item state down the list and the usage detail.

#include "rewards/coupons/coupons_walk.h"

#include "app/shell/shell_names.h"
#include "platform/kit/alert.h"
#include "rewards/coupons/coupons_names.h"
#include "rewards/coupons/picker/coupon_table_view_controller.h"
#include "rewards/coupons/picker/invest_redpaper_table_view_cell.h"
#include "rewards/coupons/taste/experience_detail_table_view_controller.h"
#include "rewards/coupons/taste/experience_gold_table_view_controller.h"
#include "rewards/coupons/views/rules_overlay.h"
#include "rewards/coupons/views/segmented_control.h"
#include "rewards/coupons/vouchers/vouchers_view_controller.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace rewards::coupons {

namespace {

// A null overlay returns false without clicking, so a step can either ignore a missing overlay or
// treat it as failure.
bool closeOverlay(RulesOverlay *overlay)
{
    if (!overlay)
        return false;
    overlay->iknowButton()->click();
    return true;
}

// One key press per character, as a keyboard delivers them, so that the
// field's own rules see each one.
void typeKeys(QLineEdit *field, const QString &text)
{
    // Focus first and put the cursor at the end without selecting, so the keys are appended to any
    // existing text rather than replacing a selection.
    field->setFocus(Qt::OtherFocusReason);
    field->end(false);
    for (const QChar character : text) {
        // `Key_unknown` with the character as event text makes the field insert the text itself.
        // `sendEvent` delivers it synchronously, so each character is accepted or refused before
        // the next one is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(field, &release);
    }
}

} // namespace

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    // Steps run in the order they are appended. Later steps find their screen with `topScreenAs`,
    // so each step relies on the screen left on top by the one before it.
    QList<launch::WalkStep> steps;
    // Starts from the root with the seed user signed in; this step always reports success.
    steps.append({QStringLiteral("coupons-sign-in"), [walk] {
                      walk.resetToRoot();
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    // The picker is built and pushed on the home tab directly instead of through the product
    // page's segue. The result of the push is the step's result.
    steps.append({QStringLiteral("coupon-picker"), [walk] {
                      // As the product page opens it for an amount of 1000.
                      auto *picker = new CouponTableViewController;
                      picker->setInvestMoney(QStringLiteral("1000"));
                      picker->setInvestType(QStringLiteral("0"));
                      return walk.pushOnTab(shell::kHomeTab, picker);
                  }});
    // Fails while the picker's list is still empty, whether no reply has arrived or the reply held
    // no vouchers. Otherwise it taps the first row of section 0.
    steps.append({QStringLiteral("coupon-picker-ticked"), [walk] {
                      auto *picker = walk.topScreenAs<CouponTableViewController>();
                      if (!picker || picker->dataArr().isEmpty())
                          return false;
                      picker->tableView()->tapRowAtIndexPath({0, 0});
                      return true;
                  }});
    // This step only switches to the red-packet segment. The next step, under the same name, types
    // into that segment's first cell.
    steps.append({QStringLiteral("coupon-picker-red-packet"), [walk] {
                      auto *picker = walk.topScreenAs<CouponTableViewController>();
                      if (!picker)
                          return false;
                      picker->segmentedControl()->tapSegment(CouponTableViewController::kRedPacketSegment);
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("coupon-picker-red-packet"), [walk] {
                      auto *picker = walk.topScreenAs<CouponTableViewController>();
                      // A missing picker, a missing cell or a cell of another class all give null
                      // here, so the step fails instead of typing into the wrong widget.
                      auto *cell = picker ? qobject_cast<InvestRedpaperTableViewCell *>(
                                                picker->tableView()->cellForRowAtIndexPath({0, 0}))
                                          : nullptr;
                      if (!cell)
                          return false;
                      // Typed key by key as a user would: the letter and the
                      // third decimal are refused, "12.50" stays.
                      typeKeys(cell->MoneyTextField, QStringLiteral("12a.505"));
                      return true;
                  }});
    steps.append({QStringLiteral("coupon-rules"), [walk] {
                      auto *picker = walk.topScreenAs<CouponTableViewController>();
                      if (!picker)
                          return false;
                      // The call's result is ignored. Its rules overlay is what the next step
                      // closes through `backView()`.
                      picker->rightButtonItem();
                      return true;
                  }});
    steps.append({QStringLiteral("vouchers-unused"), [walk] {
                      // The picker overlay is closed only if the picker is still on top. The close
                      // result is ignored because `resetToRoot` follows anyway.
                      if (auto *picker = walk.topScreenAs<CouponTableViewController>())
                          closeOverlay(picker->backView());
                      walk.resetToRoot();
                      // Succeeds only if the segue runs and a `VouchersViewController` actually
                      // ends up on top.
                      return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kVouchersSegue))
                          && walk.topScreenAs<VouchersViewController>();
                  }});
    steps.append({QStringLiteral("vouchers-overdue"), [walk] {
                      auto *screen = walk.topScreenAs<VouchersViewController>();
                      // Also fails when the segment view does not exist yet; `tapSegment(2)`
                      // selects its third segment.
                      if (!screen || !screen->segView())
                          return false;
                      screen->segView()->tapSegment(2);
                      return true;
                  }});
    steps.append({QStringLiteral("vouchers-red-packet"), [walk] {
                      auto *screen = walk.topScreenAs<VouchersViewController>();
                      if (!screen)
                          return false;
                      // Switches the page rather than a segment of the current list.
                      screen->titleControl()->tapSegment(VouchersViewController::kRedPacketPage);
                      return true;
                  }});
    steps.append({QStringLiteral("vouchers-rules"), [walk] {
                      auto *screen = walk.topScreenAs<VouchersViewController>();
                      if (!screen)
                          return false;
                      // Opens the vouchers rules; the next step closes their overlay.
                      screen->rightButtonItem();
                      return true;
                  }});
    steps.append({QStringLiteral("experience-gold"), [walk] {
                      // No `resetToRoot` here. The segue starts from the account tab's root, and
                      // success again requires the expected screen to be on top.
                      if (auto *screen = walk.topScreenAs<VouchersViewController>())
                          closeOverlay(screen->backView());
                      return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kExperienceGoldSegue))
                          && walk.topScreenAs<ExperienceGoldTableViewController>();
                  }});
    steps.append({QStringLiteral("experience-gold-rules"), [walk] {
                      auto *screen = walk.topScreenAs<ExperienceGoldTableViewController>();
                      if (!screen)
                          return false;
                      // The rules overlay opened here has to exist in the next step, or that step
                      // fails at `closeOverlay`.
                      screen->userDetailBtnHit();
                      return true;
                  }});
    steps.append({QStringLiteral("experience-gold-used"), [walk] {
                      auto *screen = walk.topScreenAs<ExperienceGoldTableViewController>();
                      // Requiring a successful close means this step fails when the rules overlay
                      // never appeared.
                      if (!screen || !closeOverlay(screen->backView()))
                          return false;
                      // Uses the first row whose `taste_status` is "0"; if no row has that status,
                      // the step fails.
                      for (int row = 0; row < screen->dataSourceArray().size(); ++row) {
                          if (screen->dataSourceArray().at(row).taste_status == QLatin1String("0")) {
                              screen->userButtonHit(row);
                              return true;
                          }
                      }
                      return false;
                  }});
    // The alert is found by its tag, and button index 0 is pressed. The step also requires the
    // gold list to still be on top afterwards.
    steps.append({QStringLiteral("experience-gold-reloaded"), [walk] {
                      // "确定" on the success alert loads the list again.
                      kit::AlertPresenter &alerts = kit::AlertPresenter::instance();
                      const std::optional<kit::ShownAlert> alert =
                          alerts.alertWithTag(ExperienceGoldTableViewController::kUsedAlert);
                      return alert && alerts.pressButton(alert->id, 0)
                          && walk.topScreenAs<ExperienceGoldTableViewController>() != nullptr;
                  }});
    // Further down the list: the income to collect and the shareable item,
    // the locked one, then the collected and the expired ones.
    for (const int row : {2, 4, 6}) {
        // `row` is captured by value, so each step keeps its own row. The names come out as
        // "experience-gold-row-2", "-4" and "-6".
        steps.append({QStringLiteral("experience-gold-row-%1").arg(row), [walk, row] {
                          auto *screen = walk.topScreenAs<ExperienceGoldTableViewController>();
                          // The list must have more than `row` items; for row 6 that means at
                          // least seven.
                          if (!screen || screen->dataSourceArray().size() <= row)
                              return false;
                          // Section 0, row `row`: scrolls the row into view without tapping it.
                          screen->tableView()->scrollToRowAtIndexPath({0, row});
                          return true;
                      }});
    }
    steps.append({QStringLiteral("experience-detail"), [walk] {
                      auto *screen = walk.topScreenAs<ExperienceGoldTableViewController>();
                      if (!screen)
                          return false;
                      // The hit alone is not counted as success; the detail screen must end up on
                      // top.
                      screen->rightButtonItemHit();
                      return walk.topScreenAs<ExperienceDetailTableViewController>() != nullptr;
                  }});
    steps.append({QStringLiteral("coupons-done"), [walk] {
                      // Leaves the app at the root and signed out.
                      walk.resetToRoot();
                      walk.signOut();
                      return true;
                  },
                  false});
    return steps;
}

} // namespace rewards::coupons
