#include "invest/invest_scenes.h"

namespace invest {

void registerScenes()
{
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    Q_UNUSED(walk);
    return {};
}

} // namespace invest
