#pragma once
// The chat's steps of the headless walk: the chat opened from the More tab,
// the bot's greeting menu, the face panel, a sent text with its answer, a
// recording and its voice row (a recording device of the walk's own), the
// transfer, the rating, a received place and a received picture in the
// viewer; the walk ends at the root.

#include "app/walk/walk_context.h"

#include <QList>

namespace chat {

[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace chat
