#pragma once
// Home page, product list, product page, investing, investment records and the borrower screens.
// The area's storyboard registrations and its steps of the headless walk.

#include "app/walk/walk_context.h"

#include <QList>

namespace invest {

void registerScenes();
[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace invest
