#include "invest/product/product_scenes.h"

#include "app/launch/app_delegate.h"
#include "app/push/push_router.h"
#include "app/web/vlk_hot_activity_view_controller.h"
#include "app/web/web_names.h"
#include "invest/product/achieve_view_controller.h"
#include "invest/product/amount_text_field.h"
#include "invest/product/confirm_view_controller.h"
#include "invest/product/invest_helper_table_view_cell.h"
#include "invest/product/photo_detail_view_controller.h"
#include "invest/product/product_names.h"
#include "invest/product/ui_invest_product_view_controller.h"
#include "invest/product/vlk_confirm_invest_view_controller.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/storyboard.h"
#include "server/reply_stores_product.h"

namespace invest {

namespace {

struct Placeholder
{
    const char *segue;
    const char *className;
    const char *title;
};

// Screens of the account, funds and rewards areas that the product page opens.
constexpr Placeholder kProductPagePlaceholders[] = {
    {kLoginSegue, "VLKLoginTableViewController", "登录"},
    {kRechargeSegue, "VLKRechargeViewController", "充值"},
    {kStepFirstSegue, "VLKIDAuthenticationTableViewController", "实名认证"},
    {kStepSecondSegue, "VLKAddBankCardViewController", "添加银行卡"},
    {kStepThirdSegue, "VLKSetTradePasswordTableViewController", "设置交易密码"},
    {kCouponSegue, "CouponTableViewController", "优惠券"},
};

// The result advert's sign-in, registration and invitation screens.
constexpr Placeholder kResultPagePlaceholders[] = {
    {web::kInvestResultRegisterSegue, "VLKRegistTableViewController", "注册"},
    {web::kInvestResultLoginSegue, "VLKLoginTableViewController", "登录"},
    {web::kInvestResultShareSegue, "ShareViewController", "邀请好友"},
};

void registerPlaceholders(const QString &source, const auto &placeholders)
{
    for (const Placeholder &target : placeholders) {
        kit::Storyboard::registerSeguePlaceholder(source, QString::fromUtf8(target.segue),
                                                  QString::fromLatin1(target.className),
                                                  QString::fromUtf8(target.title));
    }
}

// The seed user's trade password on the fake server.
constexpr char kWalkTradePassword[] = "1";
constexpr char kWalkProduct[] = "1";
constexpr char kWalkAmount[] = "1000";
// The seed's tail product: 50 left of a minimum of 100.
constexpr char kWalkTailProduct[] = "9";

template <typename T>
T *topAs(const launch::WalkContext &walk)
{
    return qobject_cast<T *>(walk.topScreen());
}

} // namespace

void registerProductScenes()
{
    using kit::SegueKind;
    using kit::Storyboard;
    Storyboard::registerViewController(QString::fromLatin1(push::kProductScene),
                                       [] { return new UIInvestProductViewController; });
    Storyboard::registerViewController(QString::fromLatin1(kConfirmScene), [] { return new ConfirmViewController; });

    const QString page = QStringLiteral("UIInvestProductViewController");
    Storyboard::registerSegue(page, QString::fromLatin1(kConfirmSegue), SegueKind::Push,
                              [] { return new VLKConfirmInvestViewController; });
    Storyboard::registerSegue(page, QString::fromLatin1(kPhotoDetailSegue), SegueKind::Push,
                              [] { return new PhotoDetailViewController; });
    registerPlaceholders(page, kProductPagePlaceholders);

    Storyboard::registerSegue(QStringLiteral("VLKConfirmInvestViewController"), QString::fromLatin1(kAchieveSegue),
                              SegueKind::Push, [] { return new AchieveViewController; });
    Storyboard::registerSegue(QStringLiteral("VLKConfirmInvestViewController"),
                              QString::fromLatin1(kInvestmentRecordsSegue), SegueKind::Push, [] {
                                  return Storyboard::instantiateViewControllerWithIdentifier(
                                      QString::fromLatin1(kInvestmentRecordsScene));
                              });
    const QString result = QStringLiteral("AchieveViewController");
    Storyboard::registerSegue(result, QString::fromLatin1(kAchieveToHotSegue), SegueKind::Push,
                              [] { return new VLKHotActivityViewController; });
    registerPlaceholders(result, kResultPagePlaceholders);
}

QList<launch::WalkStep> productWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    steps.append({QStringLiteral("invest-sign-in"), [walk] {
                      walk.resetToRoot();
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("product-page"), [walk] {
                      walk.delegate().pushRouter().routeMessage(
                          {{QStringLiteral("type"), QStringLiteral("2")}, {QStringLiteral("pid"), QString::fromLatin1(kWalkProduct)}});
                      return true;
                  }});
    steps.append({QStringLiteral("product-records"), [walk] {
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page)
                          return false;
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
                      return topAs<PhotoDetailViewController>(walk) != nullptr;
                  }});
    steps.append({QStringLiteral("product-amount"), [walk] {
                      if (kit::NavigationController *home = walk.tabStack(0); home && topAs<PhotoDetailViewController>(walk))
                          home->popViewControllerAnimated(false);
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page || !page->investTextField)
                          return false;
                      page->vlkTableView->setContentOffset(150);
                      page->investTextField->setText(QString::fromLatin1(kWalkAmount));
                      page->investAmountTextField(page->investTextField);
                      page->getEarnByUserInput();
                      return true;
                  }});
    steps.append({QStringLiteral("invest-confirm"), [walk] {
                      auto *page = topAs<UIInvestProductViewController>(walk);
                      if (!page)
                          return false;
                      page->confirmButtonHit();
                      return topAs<VLKConfirmInvestViewController>(walk) != nullptr;
                  }});
    steps.append({QStringLiteral("invest-schedule"), [walk] {
                      auto *confirmation = topAs<VLKConfirmInvestViewController>(walk);
                      if (!confirmation)
                          return false;
                      confirmation->clickChack();
                      return confirmation->alertBackgroundButton != nullptr;
                  }});
    steps.append({QStringLiteral("invest-result"), [walk] {
                      auto *confirmation = topAs<VLKConfirmInvestViewController>(walk);
                      if (!confirmation)
                          return false;
                      confirmation->confirm();
                      confirmation->investField->setText(QString::fromLatin1(kWalkTradePassword));
                      confirmation->clickDetermein();
                      return true;
                  }});
    // A tail product is bought whole: its page, the confirmation for what is
    // left, and the order to its result page.
    steps.append({QStringLiteral("tail-product"), [walk] {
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
                      confirmation->investField->setText(QString::fromLatin1(kWalkTradePassword));
                      confirmation->clickDetermein();
                      return true;
                  }});
    steps.append({QStringLiteral("confirm-direct"), [walk] {
                      walk.resetToRoot();
                      kit::ViewController *screen =
                          kit::Storyboard::instantiateViewControllerWithIdentifier(QString::fromLatin1(kConfirmScene));
                      if (!screen)
                          return false;
                      const ProductLookInformation *store = ProductLookInformation::sharedManager();
                      screen->setProperty("pid", QString::fromLatin1(kWalkProduct));
                      screen->setProperty("money", QString::fromLatin1(kWalkAmount));
                      screen->setProperty("moneys_0", QStringLiteral("0"));
                      screen->setProperty("info", store->info().toObject().toVariantMap());
                      return walk.pushOnTab(0, screen);
                  }});
    steps.append({QStringLiteral("invest-done"), [walk] {
                      walk.resetToRoot();
                      walk.signOut();
                      return true;
                  },
                  false});
    return steps;
}

} // namespace invest
