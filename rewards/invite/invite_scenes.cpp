#include "rewards/invite/invite_scenes.h"

#include "platform/kit/storyboard.h"
#include "rewards/invite/experience_share_view_controller.h"
#include "rewards/invite/invitation_view_controller.h"
#include "rewards/invite/invite_names.h"
#include "rewards/invite/invite_walk.h"
#include "rewards/invite/share_view_controller.h"
#include "rewards/invite/staff_view_controllers.h"

namespace rewards {

namespace {

using kit::SegueKind;
using kit::Storyboard;
using namespace rewards::invite;

struct Entry
{
    const char *source;
    const char *identifier;
};

// Every screen that opens the invite-friends screen, with its segue.
constexpr Entry kShareEntries[] = {
    {"VLKMainPageTableViewController", kHomeShareSegue},
    {"VLKHotActivityViewController", kHotShareSegue},
    {"NewsShowViewController", kHotShareSegue},
    {"AchieveViewController", kResultShareSegue},
    {"VLKPersonalInformationTableViewController", kAccountFriendSegue},
};

constexpr char kReferrerScreen[] = "VLKReferrerViewController";

template <typename Screen>
void registerSegue(const char *source, const char *identifier)
{
    Storyboard::registerSegue(QString::fromLatin1(source), QString::fromLatin1(identifier), SegueKind::Push,
                              [] { return new Screen; });
}

} // namespace

void registerInviteScenes()
{
    for (const Entry &entry : kShareEntries)
        registerSegue<ShareViewController>(entry.source, entry.identifier);
    registerSegue<VLKTieUserViewController>("ShareViewController", kGoToTieSegue);
    registerSegue<InvitationViewController>("VLKPersonalInformationTableViewController", kInvitationSegue);
    registerSegue<VLKStaffOnlyViewController>(kReferrerScreen, kStaffOnlySegue);
    registerSegue<ExperienceShareViewController>("ExperienceGoldTableViewController", kShareExperienceSegue);
    // The staff number taken, registration goes on where the referrer's
    // "next" leads (the first completion step), whoever registers that.
    Storyboard::registerSegue(QStringLiteral("VLKStaffOnlyViewController"), QString::fromLatin1(kNextSegue),
                              SegueKind::Push, []() -> kit::ViewController * {
                                  const std::optional<kit::SegueDefinition> next = Storyboard::segue(
                                      QString::fromLatin1(kReferrerScreen), QString::fromLatin1(kNextSegue));
                                  return next && next->factory ? next->factory() : nullptr;
                              });
}

QList<launch::WalkStep> inviteWalkSteps(const launch::WalkContext &walk)
{
    return invite::walkSteps(walk);
}

} // namespace rewards
