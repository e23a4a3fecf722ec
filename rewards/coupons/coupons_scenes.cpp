#include "rewards/coupons/coupons_scenes.h"

namespace rewards {

void registerCouponsScenes()
{
}

QList<launch::WalkStep> couponsWalkSteps(const launch::WalkContext &)
{
    return {};
}

} // namespace rewards
