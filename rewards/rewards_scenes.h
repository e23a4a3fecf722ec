#pragma once
// Coupons, red packets, experience gold and the invitation programme.
// The area's storyboard registrations and its steps of the headless walk.

#include "app/walk/walk_context.h"

#include <QList>

namespace rewards {

void registerScenes();
[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace rewards
