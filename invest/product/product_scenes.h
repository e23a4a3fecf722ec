#pragma once
// The product page, the amount and coupon rules, the confirmation with the trade password, the repayment preview and the result page.
// Their storyboard registrations and walk steps.

#include "app/walk/walk_context.h"

#include <QList>

namespace invest {

void registerProductScenes();
[[nodiscard]] QList<launch::WalkStep> productWalkSteps(const launch::WalkContext &walk);

} // namespace invest
