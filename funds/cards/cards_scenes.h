#pragma once
// Bank limits, fund records, the bank-card list and adding or editing a card.

#include "app/walk/walk_context.h"

#include <QList>

namespace funds {

void registerCardsScenes();
[[nodiscard]] QList<launch::WalkStep> cardsWalkSteps(const launch::WalkContext &walk);

} // namespace funds
