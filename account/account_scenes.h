#pragma once
// Sign-in, registration, passwords, real-name verification, phone change, the account tab and the security centre.
// The area's storyboard registrations and its steps of the headless walk.

#include "app/walk/walk_context.h"

#include <QList>

namespace account {

void registerScenes();
[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace account
