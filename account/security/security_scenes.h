#pragma once
// The security centre's storyboard registrations and its steps of the
// headless walk: the security list and the screens it opens, and the real
// screens of the completion steps 0 (real-name verification) and 2 (trade
// password) under every source that leads there.

#include "app/walk/walk_context.h"

#include <QList>

namespace account {

void registerSecurityScenes();
[[nodiscard]] QList<launch::WalkStep> securityWalkSteps(const launch::WalkContext &walk);

} // namespace account
