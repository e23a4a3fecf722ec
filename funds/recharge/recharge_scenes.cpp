#include "funds/recharge/recharge_scenes.h"

namespace funds {

void registerRechargeScenes()
{
}

QList<launch::WalkStep> rechargeWalkSteps(const launch::WalkContext &)
{
    return {};
}

} // namespace funds
