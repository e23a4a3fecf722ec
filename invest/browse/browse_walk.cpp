/*
 * Builds the ordered walk steps over the browse screens. Each step pairs a name with a closure
 * that returns true on success, and some steps pass a third argument of false. The steps run
 * through the home teaching overlay, the advert and the deck; the product list filters and paging;
 * sign-in, the records, a detail and the borrower panel, then sign-out; the loan records; and
 * last, the advert flags. Each closure captures the walk context by value and looks up its screen
 * again through it, so it holds no pointer from an earlier step.
 */
#include "invest/browse/browse_scenes.h"

#include "app/shell/shell_names.h"
#include "invest/browse/browse_names.h"
#include "invest/browse/home/home_page_adv_view.h"
#include "invest/browse/home/home_page_rules.h"
#include "invest/browse/home/vlk_main_page_table_view_controller.h"
#include "invest/browse/list/vlk_invest_view_controller.h"
#include "invest/browse/records/investment_record_cells.h"
#include "invest/browse/records/vlk_investment_item_detail_controller.h"
#include "invest/browse/records/vlk_investment_view_controller.h"
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "platform/ui/banner_carousel.h"
#include "platform/ui/card_stack_view.h"
#include "platform/ui/refresh_control.h"

#include <QPushButton>

namespace invest {

namespace {


} // namespace

namespace {

VLKMainPageTableViewController *homePage(const launch::WalkContext &walk)
{
    kit::NavigationController *stack = walk.tabStack(shell::kHomeTab);
    // The home page is the root of the home tab's stack; value(0) gives null on an empty stack,
    // and qobject_cast gives null for any other class.
    return stack ? qobject_cast<VLKMainPageTableViewController *>(stack->viewControllers().value(0)) : nullptr;
}

// The banner carousel stands still on its first page, so that every walk
// shows the same page whatever its pace.
bool holdCarousel(VLKMainPageTableViewController *home)
{
    // Before the home view is loaded there are no carousels to hold, so the calling step fails.
    if (!home || !home->isViewLoaded())
        return false;
    for (platform::BannerCarousel *carousel : home->view()->findChildren<platform::BannerCarousel *>()) {
        carousel->setAutoScrollTimeInterval(0);
        // Scrolls forward until the carousel shows index 0, capped at numberOfPages scrolls so a
        // carousel that never reaches 0 cannot loop forever.
        for (int page = 0; carousel->currentIndex() != 0 && page < carousel->numberOfPages(); ++page)
            carousel->scrollToNext();
    }
    return true;
}

VLKInvestViewController *productList(const launch::WalkContext &walk)
{
    kit::NavigationController *stack = walk.tabStack(shell::kProductListTab);
    // This takes the top of the list tab's stack rather than its root, so the list steps find the
    // list only while no screen is pushed over it.
    return stack ? qobject_cast<VLKInvestViewController *>(stack->topViewController()) : nullptr;
}

// The home page after the first-launch guide: the teaching overlay, the
// pop-up advert it allows, then the deck.
void addHomeSteps(QList<launch::WalkStep> &steps, const launch::WalkContext &walk)
{
    steps.append({QStringLiteral("home-teaching"), [walk] {
                      VLKMainPageTableViewController *home = homePage(walk);
                      if (!home || !walk.selectTab(shell::kHomeTab))
                          return false;
                      // Calls the guide-manager callback directly to raise the teaching overlay;
                      // the step counts as done only once cancelButton exists.
                      home->didKSGuideManager(KSGuideManager::shared());
                      return holdCarousel(home) && home->cancelButton != nullptr;
                  }});
    steps.append({QStringLiteral("home-teaching-second"), [walk] {
                      VLKMainPageTableViewController *home = homePage(walk);
                      // teachImages is set by the previous step's overlay; without it this step
                      // fails.
                      if (!home || !home->teachImages)
                          return false;
                      home->clickBackgroundImage(home->teachImages);
                      return holdCarousel(home);
                  }});
    steps.append({QStringLiteral("home-advert"), [walk] {
                      VLKMainPageTableViewController *home = homePage(walk);
                      // The advert step taps the overlay button named "teachImage0" inside
                      // backgroundView.
                      auto *first = home && home->backgroundView
                          ? home->backgroundView->findChild<QPushButton *>(QStringLiteral("teachImage0"))
                          : nullptr;
                      if (!first)
                          return false;
                      home->clickBackgroundImage(first);
                      return holdCarousel(home);
                  }});
    steps.append({QStringLiteral("home-deck"), [walk] {
                      VLKMainPageTableViewController *home = homePage(walk);
                      if (!home)
                          return false;
                      // Closes the pop-up advert when one is shown, then requires the deck to hold
                      // at least one card.
                      if (home->homePageAdvView)
                          home->homePageAdvView->advCancelButtonActon();
                      return holdCarousel(home) && home->container && !home->container->cards().isEmpty();
                  }});
}

void addListSteps(QList<launch::WalkStep> &steps, const launch::WalkContext &walk)
{
    steps.append({QStringLiteral("list-all"), [walk] { return walk.selectTab(shell::kProductListTab); }});
    const struct
    {
        const char *name;
        const char *object;
    } filters[] = {{"list-0-3", "0-3"}, {"list-3-6", "3-6"}, {"list-6-12", "6-12"}};
    for (const auto &filter : filters) {
        const QString object = QString::fromLatin1(filter.object);
        // object is captured by value, so each of the three steps keeps its own filter.
        steps.append({QString::fromLatin1(filter.name), [walk, object] {
                          VLKInvestViewController *list = productList(walk);
                          if (!list)
                              return false;
                          list->changePage(object);
                          return true;
                      }});
    }
    steps.append({QStringLiteral("list-all-again"), [walk] {
                      VLKInvestViewController *list = productList(walk);
                      if (!list)
                          return false;
                      list->selectAll(list->all);
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("list-load-more"), [walk] {
                      VLKInvestViewController *list = productList(walk);
                      // A list without a load-more footer fails here instead of dereferencing
                      // null.
                      if (!list || !list->VLKTableView->loadMoreFooter())
                          return false;
                      list->VLKTableView->loadMoreFooter()->beginRefreshing();
                      return true;
                  },
                  false});
    // The rows the second page added, at the end of the list.
    steps.append({QStringLiteral("list-more"), [walk] {
                      VLKInvestViewController *list = productList(walk);
                      if (!list || list->VLKTableView->numberOfSections() == 0)
                          return false;
                      // Targets row 0 of the last section; with three sections that is {2, 0}.
                      list->VLKTableView->scrollToRowAtIndexPath({list->VLKTableView->numberOfSections() - 1, 0});
                      return true;
                  }});
    steps.append({QStringLiteral("list-product"), [walk] { return walk.openRow(shell::kProductListTab, 0, 0); }});
    steps.append({QStringLiteral("list-done"), [walk] {
                      // Returns to the tab roots before the records steps start from the account
                      // tab.
                      walk.resetToRoot();
                      return true;
                  },
                  false});
}

// Signed in, the records as the account tab opens them.
void addRecordSteps(QList<launch::WalkStep> &steps, const launch::WalkContext &walk)
{
    steps.append({QStringLiteral("records-sign-in"), [walk] {
                      // The records need a signed-in user, so the seed user signs in first.
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("records-doing"), [walk] {
                      return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kInvestmentSegue));
                  }});
    steps.append({QStringLiteral("records-finished"), [walk] {
                      auto *records = walk.topScreenAs<VLKInvestmentViewController>();
                      if (!records || !records->slip)
                          return false;
                      // Index 1 switches the slip to the finished tab.
                      records->slip->selectAtIndex(1);
                      return true;
                  }});
    steps.append({QStringLiteral("investment-detail"), [walk] {
                      auto *records = walk.topScreenAs<VLKInvestmentViewController>();
                      if (!records || !records->slip || !records->doingTabview)
                          return false;
                      // Switches back to the doing tab, whose first row opens the detail; an empty
                      // doing table fails the step.
                      records->slip->selectAtIndex(0);
                      if (records->doingTabview->numberOfRowsInSection(0) == 0)
                          return false;
                      records->tableView_didSelectRowAtIndexPath(records->doingTabview, {0, 0});
                      // Succeeds only if the detail screen is now on top of the stack.
                      return walk.topScreenAs<VLKInvestmentItemDetailController>() != nullptr;
                  }});
    steps.append({QStringLiteral("investment-detail-figures"), [walk] {
                      auto *detail = walk.topScreenAs<VLKInvestmentItemDetailController>();
                      if (!detail || detail->tableView()->numberOfSections() < 2)
                          return false;
                      // Only the section count is checked; row 5 of section 1 is assumed to exist.
                      detail->tableView()->scrollToRowAtIndexPath({1, 5});
                      return true;
                  }});
    steps.append({QStringLiteral("borrower-panel"), [walk] {
                      auto *detail = walk.topScreenAs<VLKInvestmentItemDetailController>();
                      if (!detail || detail->fenpeiArray().isEmpty())
                          return false;
                      // Opens the borrower panel for the first entry of fenpeiArray; an empty
                      // array fails the step.
                      detail->showAlert(detail->fenpeiArray().first()->borrow_id);
                      return true;
                  }});
    steps.append({QStringLiteral("records-done"), [walk] {
                      walk.resetToRoot();
                      // Returns to the tab roots before signing out, so no signed-in screen stays
                      // on a stack.
                      walk.signOut();
                      return true;
                  },
                  false});
}

void addLoanSteps(QList<launch::WalkStep> &steps, const launch::WalkContext &walk)
{
    steps.append({QStringLiteral("loan-records"), [walk] {
                      // No screen opens the record list, so a fresh one is built by its scene and
                      // pushed onto the home tab.
                      return walk.pushOnTab(shell::kHomeTab, kit::Storyboard::instantiateViewControllerWithIdentifier(
                                                                 QString::fromLatin1(kLoanRecordScene)));
                  }});
    steps.append({QStringLiteral("loan-done"), [walk] {
                      walk.resetToRoot();
                      return true;
                  },
                  false});
}

} // namespace

QList<launch::WalkStep> browseWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    addHomeSteps(steps, walk);
    addListSteps(steps, walk);
    addRecordSteps(steps, walk);
    addLoanSteps(steps, walk);
    // The advert has had its turn: the later areas sign in and out over the
    // home page, and their pictures should show their own screens.
    steps.append({QStringLiteral("home-advert-seen"), [walk] {
                      VLKMainPageTableViewController *home = homePage(walk);
                      if (!home)
                          return false;
                      if (home->homePageAdvView)
                          home->homePageAdvView->advCancelButtonActon();
                      // The advert's flag comes from the home page's "flag" entry, turned into a
                      // string.
                      const QString flag = platform::describe(home->dateDic().value(QStringLiteral("flag")));
                      for (const bool signedIn : {true, false})
                          platform::SettingsStore::standard().setObject(flag, home::advertFlagKey(signedIn));
                      return true;
                  },
                  false});
    return steps;
}

} // namespace invest
