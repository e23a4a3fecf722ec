#pragma once
// The account area's steps of the headless walk: the signed-out account tab,
// sign-in with the SMS-code row after five wrong passwords, the signed-in
// tab and the fund overview, then a new user's registration, the referrer
// screen and the first completion step it leads to.

#include "app/walk/walk_context.h"

#include <QList>

namespace account {

[[nodiscard]] QList<launch::WalkStep> accountWalkSteps(const launch::WalkContext &walk);

} // namespace account
