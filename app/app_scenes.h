#pragma once
// The shell's part of the storyboard and of the headless walk: the More tab
// and its pages, the news, the web pages' segues (placeholders until the
// sign-in, registration and invitation screens arrive) and the product page's
// placeholder; the walk's launch, guide, tabs, news, about and activity steps.

#include "app/walk/walk_context.h"

#include <QList>

namespace app {

void registerScenes();
[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace app
