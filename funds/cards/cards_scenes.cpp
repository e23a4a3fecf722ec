#include "funds/cards/cards_scenes.h"

namespace funds {

void registerCardsScenes()
{
}

QList<launch::WalkStep> cardsWalkSteps(const launch::WalkContext &)
{
    return {};
}

} // namespace funds
