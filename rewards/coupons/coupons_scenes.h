#pragma once
// The coupon picker, vouchers and red packets, experience gold and its usage.

#include "app/walk/walk_context.h"

#include <QList>

namespace rewards {

void registerCouponsScenes();
[[nodiscard]] QList<launch::WalkStep> couponsWalkSteps(const launch::WalkContext &walk);

} // namespace rewards
