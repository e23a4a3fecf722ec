#pragma once
// The invitation screens' steps of the headless walk.

#include "app/walk/walk_context.h"

#include <QList>

namespace rewards::invite {

[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace rewards::invite
