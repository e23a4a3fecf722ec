#pragma once
// Recharge, withdrawal, bank limits, fund records and bank cards.
// The area's storyboard registrations and its steps of the headless walk.

#include "app/walk/walk_context.h"

#include <QList>

namespace funds {

void registerScenes();
[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace funds
