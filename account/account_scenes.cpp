#include "account/account_scenes.h"

namespace account {

void registerScenes()
{
}

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    Q_UNUSED(walk);
    return {};
}

} // namespace account
