/*
 * Registers the coupon then invite scenes, and joins their walk steps, the coupon steps first.
 */
#include "rewards/rewards_scenes.h"

#include "rewards/coupons/coupons_scenes.h"
#include "rewards/invite/invite_scenes.h"

namespace rewards {

void registerScenes()
{
    registerCouponsScenes();
    registerInviteScenes();
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    return couponsWalkSteps(walk) + inviteWalkSteps(walk);
}

} // namespace rewards
