/*
 * Keeps the areas in one table and runs each kind of hook over it in table order. Scene
 * registration, launch installation, shut-down and walk steps each loop over the same entries and
 * skip an area whose pointer for that hook is null.
 */
#include "program/all_areas.h"

#include "account/account_scenes.h"
#include "app/app_scenes.h"
#include "chat/chat_area.h"
#include "chat/chat_walk.h"
#include "funds/funds_scenes.h"
#include "invest/invest_scenes.h"
#include "rewards/rewards_scenes.h"

namespace {

// Only chat has launch and shut-down hooks, and it registers no scenes; the table's order is the
// walk's order.
constexpr AreaEntry kAreas[] = {
    {"app", app::registerScenes, nullptr, nullptr, app::walkSteps},
    {"invest", invest::registerScenes, nullptr, nullptr, invest::walkSteps},
    {"account", account::registerScenes, nullptr, nullptr, account::walkSteps},
    {"funds", funds::registerScenes, nullptr, nullptr, funds::walkSteps},
    {"rewards", rewards::registerScenes, nullptr, nullptr, rewards::walkSteps},
    {"chat", nullptr, chat::installServices, chat::shutDown, chat::walkSteps},
};

} // namespace

std::span<const AreaEntry> allAreas()
{
    return kAreas;
}

void registerAllScenes()
{
    for (const AreaEntry &area : kAreas) {
        if (area.registerScenes)
            area.registerScenes();
    }
}

void installAllAreas()
{
    for (const AreaEntry &area : kAreas) {
        if (area.install)
            area.install();
    }
}

void shutDownAllAreas()
{
    for (const AreaEntry &area : kAreas) {
        if (area.shutDown)
            area.shutDown();
    }
}

QList<launch::WalkStep> allWalkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    // Lists are appended, so the app area's steps come first and chat's last.
    for (const AreaEntry &area : kAreas) {
        if (area.walkSteps)
            steps += area.walkSteps(walk);
    }
    return steps;
}
