#include "rewards/invite/invite_scenes.h"

namespace rewards {

void registerInviteScenes()
{
}

QList<launch::WalkStep> inviteWalkSteps(const launch::WalkContext &)
{
    return {};
}

} // namespace rewards
