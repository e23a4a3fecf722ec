#include "invest/product/product_scenes.h"

namespace invest {

void registerProductScenes()
{
}

QList<launch::WalkStep> productWalkSteps(const launch::WalkContext &walk)
{
    Q_UNUSED(walk);
    return {};
}

} // namespace invest
