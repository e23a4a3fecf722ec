/*
 * Lists the steps that walk through the invite screens, each a named action run against the live
 * window. A step returns false when the screen it needs is not on top. The order matters: sign-in
 * comes first, then the invite-friends screen, whose panels later steps press, clear and open
 * again. The staff step answers the alert raised by the step before it, and the last steps go back
 * to the root and sign out. The extra flags on some steps are passed to WalkStep as they are.
 */
#include "rewards/invite/invite_walk.h"

#include "app/shell/shell_names.h"
#include "platform/kit/alert.h"
#include "platform/kit/window.h"
#include "rewards/invite/experience_share_view_controller.h"
#include "rewards/invite/invite_names.h"
#include "rewards/invite/invite_views.h"
#include "rewards/invite/share_panel.h"
#include "rewards/invite/share_view_controller.h"
#include "rewards/invite/staff_view_controllers.h"
#include "server/api_base_url.h"

#include <QLineEdit>

namespace rewards::invite {

namespace {

// The fake platform server's seed user's id and one of its experience-gold items.
constexpr char kSeedUserId[] = "1001";
// The seed ids are kept as text so they can go straight into the share page's id setters and the
// request URL.
constexpr char kSeedTasteId[] = "301";

// Takes the overlays the invite-friends screen laid on the window away.
void clearOverlays(const launch::WalkContext &walk)
{
    // Only direct children of the window with either name are deleted; when none is found, the
    // step simply goes on.
    if (kit::Window *window = walk.window()) {
        // findChildren returns a list built before the loop, so deleting an overlay does not
        // disturb the iteration.
        for (QWidget *overlay : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (overlay->objectName() == QLatin1String("ShareBaseView")
                || overlay->objectName() == QLatin1String("backgroudView"))
                delete overlay;
        }
    }
}

bool withShareScreen(const launch::WalkContext &walk, const std::function<void(ShareViewController *)> &action)
{
    // When the top screen is not the share screen, the action is not run and the step fails.
    auto *screen = walk.topScreenAs<ShareViewController>();
    if (!screen)
        return false;
    action(screen);
    return true;
}

} // namespace

QList<launch::WalkStep> walkSteps(const launch::WalkContext &walk)
{
    QList<launch::WalkStep> steps;
    steps.append({QStringLiteral("invite-sign-in"), [walk] {
                      // Resetting first makes the walk start from the tab root, whatever an
                      // earlier run left open.
                      walk.resetToRoot();
                      walk.signInSeedUser();
                      return true;
                  },
                  false});
    steps.append({QStringLiteral("invite-friends"), [walk] {
                      return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kAccountFriendSegue));
                  }});
    steps.append({QStringLiteral("invite-share-panel"),
                  [walk] { return withShareScreen(walk, [](ShareViewController *s) { s->pressInvite(); }); }});
    steps.append({QStringLiteral("invite-link-copied"), [walk] {
                      // A WeChat target: on the desktop the link goes to the
                      // pasteboard and the toast says so.
                      auto *screen = walk.topScreenAs<ShareViewController>();
                      if (!screen || !screen->shareView())
                          return false;
                      screen->shareView()->weiXInButton->click();
                      return true;
                  },
                  true, true});
    steps.append({QStringLiteral("invite-qr-code"), [walk] {
                      // The share panel left by the earlier steps is removed first, so the QR code
                      // opens on a bare screen.
                      clearOverlays(walk);
                      return withShareScreen(walk, [](ShareViewController *s) { s->pressBarcode(); });
                  }});
    steps.append({QStringLiteral("invite-friend-list"), [walk] {
                      clearOverlays(walk);
                      return withShareScreen(
                          walk, [](ShareViewController *s) { s->pressButton(s->tabButton(kFriendListTabTag)); });
                  }});
    steps.append({QStringLiteral("invite-friend-investments"), [walk] {
                      auto *screen = walk.topScreenAs<ShareViewController>();
                      // The step fails on an empty list, so the investments pop-up needs the seed
                      // user to have at least one friend.
                      if (!screen || !screen->inviteListTableView()
                          || screen->inviteListTableView()->numberOfRowsInSection(0) == 0)
                          return false;
                      screen->inviteListTableView()->tapRowAtIndexPath({0, 0});
                      return true;
                  }});
    steps.append({QStringLiteral("invite-tab-back"), [walk] {
                      return withShareScreen(walk, [](ShareViewController *s) {
                          s->buttonPress();
                          s->pressButton(s->tabButton(kInviteTabTag));
                      });
                  },
                  false});
    steps.append({QStringLiteral("invite-staff-offer"),
                  [walk] { return withShareScreen(walk, [](ShareViewController *s) { s->press(); }); }});
    steps.append({QStringLiteral("staff-bind"), [walk] {
                      // This relies on the previous step having raised an alert. It presses that
                      // alert's button at index 1 and then expects the bind screen on top.
                      if (!kit::AlertPresenter::instance().topAlert())
                          return false;
                      kit::AlertPresenter::instance().pressButton(kit::AlertPresenter::instance().topAlert()->id, 1);
                      auto *bind = walk.topScreenAs<VLKTieUserViewController>();
                      // When the bind screen or its first row field is missing the step fails, but
                      // only after the alert has already been pressed.
                      if (!bind || !bind->rowField(0))
                          return false;
                      bind->rowField(0)->setText(QStringLiteral("李四"));
                      return true;
                  }});
    steps.append({QStringLiteral("referrer-binding"), [walk] {
                      walk.resetToRoot();
                      return walk.segueFromTabRoot(shell::kAccountTab, QString::fromLatin1(kInvitationSegue));
                  }});
    steps.append({QStringLiteral("experience-share"), [walk] {
                      walk.resetToRoot();
                      // The page is made here rather than through a segue so that the seed ids are
                      // set before it is pushed.
                      auto *page = new ExperienceShareViewController;
                      page->setExperienceID(QString::fromLatin1(kSeedTasteId));
                      page->setUserID(QString::fromLatin1(kSeedUserId));
                      return walk.pushOnTab(shell::kAccountTab, page);
                  }});
    steps.append({QStringLiteral("experience-share-panel"), [walk] {
                      auto *page = walk.topScreenAs<ExperienceShareViewController>();
                      if (!page)
                          return false;
                      // The page's load check is called directly with a URL that isShareRequest
                      // would match, so no real navigation is needed.
                      page->webView_shouldStartLoadWithRequest(
                          QUrl(ApiBaseUrl() + QStringLiteral("share/appshare?tid=%1").arg(QLatin1String(kSeedTasteId))));
                      return true;
                  }});
    steps.append({QStringLiteral("staff-only"), [walk] {
                      // Overlays left by the share steps are cleared before the reset to the root.
                      clearOverlays(walk);
                      walk.resetToRoot();
                      return walk.pushOnTab(shell::kAccountTab, new VLKStaffOnlyViewController);
                  }});
    steps.append({QStringLiteral("invite-sign-out"), [walk] {
                      // Going back to the root first means sign-out does not happen with an invite
                      // screen on top.
                      walk.resetToRoot();
                      walk.signOut();
                      return true;
                  },
                  false});
    return steps;
}

} // namespace rewards::invite
