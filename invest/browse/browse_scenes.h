#pragma once
// The home page, the product list, the investment records and details, the borrower and loan screens.
// Their storyboard registrations and walk steps.

#include "app/walk/walk_context.h"

#include <QList>

namespace invest {

void registerBrowseScenes();
[[nodiscard]] QList<launch::WalkStep> browseWalkSteps(const launch::WalkContext &walk);

} // namespace invest
