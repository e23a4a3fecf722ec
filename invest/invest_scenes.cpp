/*
 * Registers the product scenes before the browse scenes, and returns the browse walk steps
 * followed by the product walk steps.
 */
#include "invest/invest_scenes.h"

#include "invest/browse/browse_scenes.h"
#include "invest/product/product_scenes.h"

namespace invest {

void registerScenes()
{
    registerProductScenes();
    registerBrowseScenes();
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    return browseWalkSteps(walk) + productWalkSteps(walk);
}

} // namespace invest
