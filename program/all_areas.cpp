#include "program/all_areas.h"

#include "account/account_scenes.h"
#include "app/app_scenes.h"
#include "funds/funds_scenes.h"
#include "invest/invest_scenes.h"
#include "rewards/rewards_scenes.h"

namespace {

constexpr AreaEntry kAreas[] = {
    {"app", app::registerScenes, nullptr, app::walkSteps},
    {"invest", invest::registerScenes, nullptr, invest::walkSteps},
    {"account", account::registerScenes, nullptr, account::walkSteps},
    {"funds", funds::registerScenes, nullptr, funds::walkSteps},
    {"rewards", rewards::registerScenes, nullptr, rewards::walkSteps},
};

} // namespace

std::span<const AreaEntry> allAreas()
{
    return kAreas;
}

void registerAllScenes()
{
    for (const AreaEntry &area : kAreas)
        area.registerScenes();
}

void installAllAreas()
{
    for (const AreaEntry &area : kAreas) {
        if (area.install)
            area.install();
    }
}

QList<launch::WalkStep> allWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    for (const AreaEntry &area : kAreas)
        steps += area.walkSteps(walk);
    return steps;
}
