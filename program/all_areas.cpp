#include "program/all_areas.h"

#include "account/account_scenes.h"
#include "app/app_scenes.h"
#include "funds/funds_scenes.h"
#include "invest/invest_scenes.h"
#include "rewards/rewards_scenes.h"

void registerAllScenes()
{
    app::registerScenes();
    invest::registerScenes();
    account::registerScenes();
    funds::registerScenes();
    rewards::registerScenes();
}

QList<launch::WalkStep> allWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps = app::walkSteps(walk);
    steps += invest::walkSteps(walk);
    steps += account::walkSteps(walk);
    steps += funds::walkSteps(walk);
    steps += rewards::walkSteps(walk);
    return steps;
}
