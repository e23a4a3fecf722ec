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

// These class names serve as the source side of the segue registrations below.
constexpr const char *kProductPage = screens::kProductPage.className;
constexpr const char *kResultPage = screens::kInvestResult.className;

// Screens of the account, funds and rewards areas that the product page
// opens, and the result advert's sign-in, registration and invitation
// screens; those areas' real registrations replace them.
constexpr kit::StandIn kStandIns[] = {
    {kProductPage, kLoginSegue, screens::kSignIn},
    {kProductPage, kRechargeSegue, screens::kRecharge},
    {kProductPage, kStepFirstSegue, screens::kRealName},
    {kProductPage, kStepSecondSegue, screens::kAddBankCard},
    {kProductPage, kStepThirdSegue, screens::kSetTradePassword},
    {kProductPage, kCouponSegue, screens::kCouponPicker},
    {kResultPage, web::kInvestResultRegisterSegue, screens::kRegistration},
    {kResultPage, web::kInvestResultLoginSegue, screens::kSignIn},
    {kResultPage, web::kInvestResultShareSegue, screens::kInviteFriends},
};

} // namespace

void registerProductScenes()
{
    using kit::Storyboard;
    // Registering under the push router's scene identifier lets a routed message build the product
    // page.
    Storyboard::registerViewController(QString::fromLatin1(push::kProductScene),
                                       [] { return new UIInvestProductViewController; });
    Storyboard::registerViewController(QString::fromLatin1(kConfirmScene), [] { return new ConfirmViewController; });

    Storyboard::registerPush<VLKConfirmInvestViewController>(kProductPage, kConfirmSegue);
    Storyboard::registerPush<PhotoDetailViewController>(kProductPage, kPhotoDetailSegue);
    // The result page is reached from the confirmation screen's class, not from the product page.
    Storyboard::registerPush<AchieveViewController>(kit::classNameOf<VLKConfirmInvestViewController>(), kAchieveSegue);
    // The records screen is not tied to a type; it is instantiated by storyboard identifier when
    // the segue runs, so whatever is registered under that class name is what appears.
    Storyboard::registerSegue(kit::classNameOf<VLKConfirmInvestViewController>(), QString::fromLatin1(kInvestmentRecordsSegue),
                              kit::SegueKind::Push, [] {
                                  return Storyboard::instantiateViewControllerWithIdentifier(
                                      QString::fromLatin1(kInvestmentRecordsScene));
                              });
    Storyboard::registerPush<VLKHotActivityViewController>(kResultPage, kAchieveToHotSegue);
    Storyboard::registerStandIns(kStandIns);
}

} // namespace invest
