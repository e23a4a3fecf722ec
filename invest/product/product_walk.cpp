/*
 * Builds the ordered steps of a scripted walk through the product flow. It signs in and opens a
 * product from a routed push message, then shows its records and photos, enters an amount, and
 * confirms through the repayment preview to the result. It then buys a tail product whole, opens
 * the direct confirmation screen, and finally signs out. Each step is a lambda that returns
 * whether it succeeded, and most steps find their screen on top of the stack. Each step therefore
 * relies on the previous one having left the expected screen there.
 */
#include "invest/product/product_scenes.h"

#include "app/launch/app_delegate.h"
#include "app/push/push_router.h"
#include "invest/product/amount_text_field.h"
#include "invest/product/confirm_view_controller.h"
#include "invest/product/photo_detail_view_controller.h"
#include "invest/product/product_names.h"
#include "invest/product/ui_invest_product_view_controller.h"
#include "invest/product/vlk_confirm_invest_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "server/reply_stores_product.h"

namespace invest {

namespace {

// The seed user's trade password on the fake server.
constexpr char kWalkTradePassword[] = "1";
// Product "1" and amount "1000" are shared by the amount step and the direct confirmation.
constexpr char kWalkProduct[] = "1";
constexpr char kWalkAmount[] = "1000";
// The seed's tail product: 50 left of a minimum of 100.
constexpr char kWalkTailProduct[] = "9";

// qobject_cast yields null when the top screen is of another type, and the steps report that as
// failure.
template <typename T>
T *topAs(const launch::WalkContext &walk)
{
    return qobject_cast<T *>(walk.topScreen());
}

} // namespace

QList<launch::WalkStep> productWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    steps.append({QStringLiteral("invest-sign-in"), [walk] {
                      // Clears the stacks first so the walk starts from the root whatever state
                      // came before.
                      walk.resetToRoot();
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("product-page"), [walk] {
                      // The message carries type "2" and the pid; the tail step sends the same
                      // shape with another pid.
                      walk.delegate().pushRouter().routeMessage(
                          {{QStringLiteral("type"), QStringLiteral("2")}, {QStringLiteral("pid"), QString::fromLatin1(kWalkProduct)}});
                      return true;
                  }});
    steps.append({QStringLiteral("product-records"), [walk] {
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page)
                          return false;
                      // Switches the page to its investment records, then scrolls to index path
                      // {1, 0} so the records are visible.
                      page->investRecord();
                      page->vlkTableView->scrollToRowAtIndexPath({1, 0});
                      return true;
                  }});
    steps.append({QStringLiteral("product-photos"), [walk] {
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page)
                          return false;
                      page->productDetail();
                      page->pressDetail();
                      // Succeeds only if pressing the detail actually pushed the photo screen.
                      return topAs<PhotoDetailViewController>(walk) != nullptr;
                  }});
    steps.append({QStringLiteral("product-amount"), [walk] {
                      // Pops the photo screen left by the previous step, without animation, so the
                      // product page is on top again.
                      if (kit::NavigationController *home = walk.tabStack(0); home && topAs<PhotoDetailViewController>(walk))
                          home->popViewControllerAnimated(false);
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page || !page->investTextField)
                          return false;
                      page->vlkTableView->setContentOffset(150);
                      page->investTextField->setText(QString::fromLatin1(kWalkAmount));
                      // After setting the text, calls the amount handler and the earnings
                      // calculation directly on the field.
                      page->investAmountTextField(page->investTextField);
                      page->getEarnByUserInput();
                      return true;
                  }});
    steps.append({QStringLiteral("invest-confirm"), [walk] {
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page)
                          return false;
                      page->confirmButtonHit();
                      // Success means the confirmation screen was pushed, which requires the page
                      // to accept the 1000 entered earlier.
                      return topAs<VLKConfirmInvestViewController>(walk) != nullptr;
                  }});
    steps.append({QStringLiteral("invest-schedule"), [walk] {
                      auto *confirmation = topAs<VLKConfirmInvestViewController>(walk);
                      if (!confirmation)
                          return false;
                      confirmation->clickChack();
                      // Success is judged by the preview having created its background button.
                      return confirmation->alertBackgroundButton != nullptr;
                  }});
    steps.append({QStringLiteral("invest-result"), [walk] {
                      auto *confirmation = topAs<VLKConfirmInvestViewController>(walk);
                      if (!confirmation)
                          return false;
                      // Opens the password entry before filling it. The step returns true without
                      // checking whether the result page appeared.
                      confirmation->confirm();
                      confirmation->investField->setText(QString::fromLatin1(kWalkTradePassword));
                      confirmation->clickDetermein();
                      return true;
                  }});
    // A tail product is bought whole: its page, the confirmation for what is
    // left, and the order to its result page.
    steps.append({QStringLiteral("tail-product"), [walk] {
                      // Starts from the root, so the tail product's page is the only product page
                      // on the stack.
                      walk.resetToRoot();
                      walk.delegate().pushRouter().routeMessage({{QStringLiteral("type"), QStringLiteral("2")},
                                                                 {QStringLiteral("pid"), QString::fromLatin1(kWalkTailProduct)}});
                      return true;
                  }});
    steps.append({QStringLiteral("tail-confirm"), [walk] {
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page)
                          return false;
                      page->confirmButtonHit();
                      return topAs<VLKConfirmInvestViewController>(walk) != nullptr;
                  }});
    steps.append({QStringLiteral("tail-result"), [walk] {
                      auto *confirmation = topAs<VLKConfirmInvestViewController>(walk);
                      if (!confirmation)
                          return false;
                      // Unlike invest-result, this step does not call confirm() before filling the
                      // password.
                      confirmation->investField->setText(QString::fromLatin1(kWalkTradePassword));
                      confirmation->clickDetermein();
                      return true;
                  }});
    steps.append({QStringLiteral("confirm-direct"), [walk] {
                      walk.resetToRoot();
                      // Gives null, and so failure, if the identifier builds nothing or something
                      // other than a ConfirmViewController.
                      auto *screen = qobject_cast<ConfirmViewController *>(
                          kit::Storyboard::instantiateViewControllerWithIdentifier(QString::fromLatin1(kConfirmScene)));
                      if (!screen)
                          return false;
                      const ProductLookInformation *store = ProductLookInformation::sharedManager();
                      screen->setPid(QString::fromLatin1(kWalkProduct));
                      screen->setMoney(QString::fromLatin1(kWalkAmount));
                      screen->setMoneys_0(QStringLiteral("0"));
                      // The info comes from the shared product store, which holds whatever product
                      // the store last received rather than one fetched for this step.
                      screen->setInfo(store->info().toObject().toVariantMap());
                      // The step succeeds when the screen is pushed onto tab 0.
                      return walk.pushOnTab(0, screen);
                  }});
    steps.append({QStringLiteral("invest-done"), [walk] {
                      walk.resetToRoot();
                      // Signs out after resetting, so later walks start signed out.
                      walk.signOut();
                      return true;
                  },
                  false});
    return steps;
}

} // namespace invest
