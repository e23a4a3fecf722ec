/*
 * Gathers the recharge and card areas into one registration call and one list of walk steps,
 * recharge first.
 */
#include "funds/funds_scenes.h"

#include "funds/cards/cards_scenes.h"
#include "funds/recharge/recharge_scenes.h"

namespace funds {

void registerScenes()
{
    registerRechargeScenes();
    registerCardsScenes();
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    return rechargeWalkSteps(walk) + cardsWalkSteps(walk);
}

} // namespace funds
