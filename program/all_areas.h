#pragma once
// Every area of the application in one place, one entry per area: its
// storyboard registrations, what it installs at launch and the steps of the
// headless walk. The executable, the walk and the tests call these; areas
// never include one another.

#include "app/walk/walk_context.h"

#include <QList>
#include <span>

struct AreaEntry
{
    const char *name;
    // Registers the area's scenes, segues and stand-ins; nullptr when it
    // registers none.
    void (*registerScenes)();
    // Installs what the area needs before the application launches (its
    // hosted-service clients and the like); nullptr when nothing.
    void (*install)();
    // Closes what the launch hook keeps open, before the application object
    // goes; nullptr when nothing.
    void (*shutDown)();
    // The area's walk steps; nullptr when it has none.
    QList<launch::WalkStep> (*walkSteps)(const launch::WalkContext &walk);
};

// The areas, in the walk's order.
[[nodiscard]] std::span<const AreaEntry> allAreas();

// Registers every area's scenes, segues and placeholders. Call it once before
// the root tab bar is made (after kit::Storyboard::reset() in tests). The
// order does not matter: a real registration replaces a placeholder.
void registerAllScenes();

// Runs every area's launch hook; the application calls it once, before it
// launches.
void installAllAreas();

// Runs every area's shut-down hook, after the event loop has ended.
void shutDownAllAreas();

// The walk's steps, area after area.
[[nodiscard]] QList<launch::WalkStep> allWalkSteps(const launch::WalkContext &walk);
