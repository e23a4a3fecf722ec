#pragma once
// A phone for one screen test: the kit fixture (virtual clock, screen size,
// key window, no alerts), the program's fake server with a full reset (see
// server_fixture.h), the storyboard with every area registered through
// registerAllScenes() (a duplicate registration aborts the test), recording
// URL opener, pasteboard and share client, the shell's toast presenter, and
// the desktop keyboard manager set up as the launch sets it up (a press
// outside the focused text input ends its editing, as for a person).
// Made at the start of each test function; at its end it fails the case
// when a request reached a path the fake server does not serve.
//
//     void opensList()
//     {
//         test_support::AppFixture phone;
//         phone.showRoot();
//         phone.fx.signIn();
//         ...
//     }

#include "platform/kit/kit_test_support.h"
#include "platform/services/keyboard_manager.h"
#include "platform/services/pasteboard.h"
#include "platform/services/share_client.h"
#include "platform/services/url_opener.h"
#include "tests/support/server_fixture.h"

#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class HudToastPresenter;
class VLKTabbarViewController;

namespace kit {
class NavigationController;
class ViewController;
} // namespace kit

namespace test_support {

// The fake server's seed users: 1001 has completed every account step;
// 1000 has a verified name and a bank card but no trade password (step 2).
inline constexpr char kSeedUid[] = "1001";
inline constexpr char kStepTwoUid[] = "1000";

class AppFixture final
{
    Q_DISABLE_COPY_MOVE(AppFixture)
public:
    explicit AppFixture(QSize screen = QSize(375, 667));
    ~AppFixture();

    // The root tab bar in the key window (made on first call). Its home page
    // starts the first-launch guide; unless `firstLaunch`, the guide is
    // closed at once without what follows it on the home page (the teaching
    // overlay, then the advert), so that other screens can be tested.
    VLKTabbarViewController *showRoot(bool firstLaunch = false);
    static void closeGuide();
    [[nodiscard]] VLKTabbarViewController *root() const { return m_root; }
    [[nodiscard]] kit::NavigationController *tab(int index) const;
    // Pushes `screen` onto tab `index` of the root (made when needed) and
    // selects that tab.
    kit::ViewController *pushOnTab(int index, kit::ViewController *screen);

    // Signs user `uid` in as the sign-in screen and the account summary
    // leave the session, without their requests: a server session, and the
    // session user filled from the user's seed record (id, phone number, real
    // name and identity number when verified, bank card, trade password,
    // balances), at `step` of account completion when given, else at the
    // record's own.
    void signIn(const QString &uid = QString::fromLatin1(kSeedUid), std::optional<int> step = std::nullopt);
    void signInStepTwoUser() { signIn(QString::fromLatin1(kStepTwoUid)); }

    [[nodiscard]] platform::VirtualScheduler &clock() { return kit.clock(); }

    kit::test::KitFixture kit;
    ServerFixture fx;
    platform::RecordingUrlOpener opener;
    platform::RecordingPasteboard pasteboard;
    platform::RecordingShareClient share;
    platform::DesktopKeyboardManager keyboard;

private:
    std::unique_ptr<HudToastPresenter> m_toasts;
    VLKTabbarViewController *m_root = nullptr;
};

} // namespace test_support
