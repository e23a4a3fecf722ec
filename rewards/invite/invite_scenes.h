#pragma once
// Inviting friends, the share panel and QR code, the experience-gold share page, referrer binding and the staff channel.

#include "app/walk/walk_context.h"

#include <QList>

namespace rewards {

void registerInviteScenes();
[[nodiscard]] QList<launch::WalkStep> inviteWalkSteps(const launch::WalkContext &walk);

} // namespace rewards
