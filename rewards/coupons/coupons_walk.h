#pragma once
// The coupon, voucher and experience-gold steps of the headless walk.

#include "app/walk/walk_context.h"

#include <QList>

namespace rewards::coupons {

[[nodiscard]] QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk);

} // namespace rewards::coupons
