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
constexpr char kProductPage[] = "UIInvestProductViewController";
constexpr char kAccountTab[] = "VLKPersonalInformationTableViewController";
constexpr char kExperienceGold[] = "ExperienceGoldTableViewController";

template <typename Screen>
void registerPush(const char *source, const char *identifier)
{
    kit::Storyboard::registerSegue(QString::fromLatin1(source), QString::fromUtf8(identifier), kit::SegueKind::Push,
                                   [] { return new Screen; });
}

} // namespace

void registerCouponsScenes()
{
    registerPush<CouponTableViewController>(kProductPage, kCouponSegue);
    registerPush<VouchersViewController>(kAccountTab, kVouchersSegue);
    registerPush<ExperienceGoldTableViewController>(kAccountTab, kExperienceGoldSegue);
    registerPush<ExperienceDetailTableViewController>(kExperienceGold, kExperienceDetailSegue);
    // The share page is built with the invitations; its real registration
    // replaces this stand-in.
    kit::Storyboard::registerSeguePlaceholder(QString::fromLatin1(kExperienceGold),
                                              QString::fromLatin1(kShareExperienceSegue),
                                              QStringLiteral("ExperienceShareViewController"), QStringLiteral("分享体验金"));
}

QList<launch::WalkStep> couponsWalkSteps(const launch::WalkContext &walk)
{
    return coupons::walkSteps(walk);
}

} // namespace rewards
