/*
 * Registers the invite screens' push segues with the storyboard and hands the walk its invite
 * steps. Each table entry pushes the invite-friends screen from one source screen. The other
 * registrations attach the bind, referrer, staff-only and experience-share screens. The staff-only
 * "next" segue builds whatever the referrer screen's "next" segue builds. registerInviteScenes has
 * to run before any of these segues is followed.
 */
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

using kit::Storyboard;
using namespace rewards::invite;

struct Entry
{
    const char *source;
    const char *identifier;
};

// Every screen that opens the invite-friends screen, with its segue.
constexpr Entry kShareEntries[] = {
    {screens::kHomePage.className, kHomeShareSegue},
    {screens::kHotActivity.className, kHotShareSegue},
    {screens::kNewsShow.className, kHotShareSegue},
    {screens::kInvestResult.className, kResultShareSegue},
    {screens::kAccountTab.className, kAccountFriendSegue},
};

// The referrer screen's name is kept once here because the staff-only forwarding below looks up
// this screen's segue.
constexpr const char *kReferrerScreen = screens::kReferrer.className;

} // namespace

void registerInviteScenes()
{
    for (const Entry &entry : kShareEntries)
        Storyboard::registerPush<ShareViewController>(entry.source, entry.identifier);
    Storyboard::registerPush<VLKTieUserViewController>(screens::kInviteFriends.className, kGoToTieSegue);
    Storyboard::registerPush<InvitationViewController>(screens::kAccountTab.className, kInvitationSegue);
    Storyboard::registerPush<VLKStaffOnlyViewController>(kReferrerScreen, kStaffOnlySegue);
    Storyboard::registerPush<ExperienceShareViewController>(screens::kExperienceGold.className, kShareExperienceSegue);
    // The staff number taken, registration goes on where the referrer's
    // "next" leads (the first completion step), whoever registers that.
    Storyboard::registerSegue(screens::kStaffOnly.className, QString::fromLatin1(kNextSegue),
                              kit::SegueKind::Push, []() -> kit::ViewController * {
                                  // The lookup runs each time the segue fires, not at
                                  // registration, so the referrer's "next" may be registered
                                  // later. With no such segue, or one without a factory, this
                                  // yields nullptr.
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
