#pragma once
// Every area of the application in one place: the storyboard registrations
// and the steps of the headless walk, one line per area. The executable, the
// walk and the tests call these; areas never include one another.

#include "app/walk/walk_context.h"

#include <QList>

// Registers every area's scenes, segues and placeholders. Call it once before
// the root tab bar is made (after kit::Storyboard::reset() in tests). The
// order does not matter: a real registration replaces a placeholder.
void registerAllScenes();

// The walk's steps, area after area.
[[nodiscard]] QList<launch::WalkStep> allWalkSteps(const launch::WalkContext &walk);
