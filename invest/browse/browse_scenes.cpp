#include "invest/browse/browse_scenes.h"

namespace invest {

void registerBrowseScenes()
{
}

QList<launch::WalkStep> browseWalkSteps(const launch::WalkContext &walk)
{
    Q_UNUSED(walk);
    return {};
}

} // namespace invest
