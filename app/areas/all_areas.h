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

// Installs the areas' own services into the launch (the chat's set-up and
// the More tab's chat entry). Call once, after the service keys are loaded
// and before the launch.
void installAllServices();
// Closes what those services keep open; before the application object goes.
void shutDownAllServices();

// The walk's steps, area after area.
[[nodiscard]] QList<launch::WalkStep> allWalkSteps(const launch::WalkContext &walk);
