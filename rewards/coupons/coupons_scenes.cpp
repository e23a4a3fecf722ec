/*
 * Registers the coupon library's four screens under the class names of the screens that open them,
 * and passes the walk's steps on from `coupons::walkSteps`. Each `registerPush` call pairs an
 * opener's class name and a segue name with the controller type pushed for that segue. Segue names
 * come from `coupons_names.h`, so the names registered here and the names the walk asks for stay
 * the same.
 */
#include "rewards/coupons/coupons_scenes.h"

#include "platform/kit/storyboard.h"
#include "rewards/coupons/coupons_names.h"
#include "rewards/coupons/coupons_walk.h"
#include "rewards/coupons/picker/coupon_table_view_controller.h"
#include "rewards/coupons/taste/experience_detail_table_view_controller.h"
#include "rewards/coupons/taste/experience_gold_table_view_controller.h"
#include "rewards/coupons/vouchers/vouchers_view_controller.h"

namespace rewards {

namespace {

// The screens that open this library's screens.
constexpr const char *kProductPage = screens::kProductPage.className;
// The account tab opens both the vouchers screen and the experience-gold list, so two
// registrations share this opener.
constexpr const char *kAccountTab = screens::kAccountTab.className;
// The experience-gold list is both pushed and an opener: the usage detail and the share page are
// reached from it.
constexpr const char *kExperienceGold = screens::kExperienceGold.className;

// The share page is built with the invitations; its real registration
// replaces this stand-in.
constexpr kit::StandIn kStandIns[] = {{kExperienceGold, kShareExperienceSegue, screens::kExperienceShare}};

} // namespace

void registerCouponsScenes()
{
    using kit::Storyboard;
    Storyboard::registerPush<CouponTableViewController>(kProductPage, kCouponSegue);
    Storyboard::registerPush<VouchersViewController>(kAccountTab, kVouchersSegue);
    Storyboard::registerPush<ExperienceGoldTableViewController>(kAccountTab, kExperienceGoldSegue);
    Storyboard::registerPush<ExperienceDetailTableViewController>(kExperienceGold, kExperienceDetailSegue);
    Storyboard::registerStandIns(kStandIns);
}

// Only forwards, so the step list and its order are defined in `coupons_walk.cpp`.
QList<launch::WalkStep> couponsWalkSteps(const launch::WalkContext &walk)
{
    return coupons::walkSteps(walk);
}

} // namespace rewards
