#pragma once
// What an area needs to contribute steps to the headless walk through the
// screens (`vlk_app --screenshots DIR`): a step is a named action on the
// running application; after it the walk waits until the application's
// requests have been answered and its web pages have loaded, then saves a
// picture named after the step (unless the step only prepares the next one).
//
// Each area lists its steps in its own folder (`<area>::walkSteps`), and
// program/all_areas.cpp runs the areas in a fixed order. A step that finds
// its screen missing returns false: it is reported as skipped. Every area's
// steps start from the root of the home tab with the guide closed and nobody
// signed in, and leave the application that way (resetToRoot(), signOut()).

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <functional>

class AppDelegate;
class QLineEdit;
class QWidget;

namespace kit {
class NavigationController;
class TabBarController;
class ViewController;
class Window;
} // namespace kit

namespace launch {

// The fake platform server's seed user, whom the walk signs in, and the
// SMS code the fake server accepts.
inline constexpr char kSeedUser[] = "13800138000";
inline constexpr char kSeedPassword[] = "abc123";
inline constexpr char kSmsCode[] = "123456";

struct WalkStep
{
    QString name;                 // also the picture's name
    std::function<bool()> action; // false: the screen does not exist
    bool screenshot = true;       // false: a step that only prepares the next
    // A sight that lasts a moment (a 0.7 s toast): the picture is taken as
    // soon as nothing is under way, without the usual settling time.
    bool fleeting = false;
};

class WalkContext final
{
public:
    explicit WalkContext(AppDelegate &delegate) : m_delegate(delegate) {}

    [[nodiscard]] AppDelegate &delegate() const { return m_delegate; }
    [[nodiscard]] kit::Window *window() const;
    [[nodiscard]] kit::TabBarController *rootTabs() const;
    [[nodiscard]] kit::NavigationController *tabStack(int index) const;
    // The screen on top of the selected tab, or the screen it presents.
    [[nodiscard]] kit::ViewController *topScreen() const;
    // topScreen() when it is a `Screen`, else null.
    template <typename Screen>
    [[nodiscard]] Screen *topScreenAs() const
    {
        return qobject_cast<Screen *>(topScreen());
    }

    bool selectTab(int index) const;
    // Runs a segue from the root of tab `index` (popped to its root first);
    // true when a screen was pushed or presented.
    bool segueFromTabRoot(int index, const QString &identifier, const QVariant &sender = {}) const;
    // Runs a segue from the top screen; true when a new screen came on top.
    bool segueFromTop(const QString &identifier, const QVariant &sender = {}) const;
    // Taps row `row` of section `section` of the table screen on top of tab
    // `index`; true when a screen was pushed.
    bool openRow(int index, int section = 0, int row = 0) const;
    // Pushes `screen` onto tab `index` (selected first).
    bool pushOnTab(int index, kit::ViewController *screen) const;
    // A finger's drag across `target` (the widget under it) from one window
    // point to another, as the platform delivers it: press, moves, release.
    static void dragAcross(QWidget *target, QPoint from, QPoint to);
    // Types `text` into `field`; false when the screen has no such field.
    static bool type(QLineEdit *field, const QString &text);

    // Closes alerts, modal screens and the guide, pops every tab to its root
    // and selects the home tab.
    void resetToRoot() const;
    // Signs `userName` in through the request catalogue and asks for the
    // account summary once the sign-in succeeds (as the sign-in screen does).
    void signIn(const QString &userName, const QString &password) const;
    // signIn() with the seed user.
    void signInSeedUser() const;
    // Ends the server session and the local one.
    void signOut() const;
    // An area's closing step (no picture): dismisses the alerts, signs out
    // and returns to the home tab's root, as the next area expects.
    [[nodiscard]] WalkStep closingStep(const QString &name) const;

private:
    AppDelegate &m_delegate;
};

} // namespace launch
