#pragma once
// Recharge, its payment gateways and withdrawal.

#include "app/walk/walk_context.h"

#include <QList>

namespace funds {

void registerRechargeScenes();
[[nodiscard]] QList<launch::WalkStep> rechargeWalkSteps(const launch::WalkContext &walk);

} // namespace funds
