#pragma once
// Helpers for screen tests: find widgets by text or object name, tap them as a
// finger would (a widget covered by an overlay that takes every touch, such as
// a toast or an alert, does not get the tap), type into them, find and answer
// alerts, move the virtual clock, and take screenshots.

#include "platform/core/scheduler.h"
#include "platform/kit/alert.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Window;
}

namespace kit::test {

// A fresh phone for one test: a virtual clock installed as the scheduler, the
// screen size, a key window, no alerts, the CJK font, an empty notification
// centre and a fresh application object. Undone at destruction.
class KitFixture final
{
    Q_DISABLE_COPY_MOVE(KitFixture)
public:
    // With `showWindow` false the window is made but neither key nor shown
    // (as before launch).
    explicit KitFixture(QSize screen = QSize(375, 667), bool showWindow = true);
    ~KitFixture();

    [[nodiscard]] platform::VirtualScheduler &clock() { return *m_clock; }
    [[nodiscard]] Window &window() { return *m_window; }

private:
    std::unique_ptr<platform::VirtualScheduler> m_clock;
    std::unique_ptr<platform::ScopedScheduler> m_scope;
    Window *m_window;
};

// Every visible widget of every window whose text (label, button title
// without mnemonic escaping, line edit) equals `text`, topmost window last.
[[nodiscard]] QList<QWidget *> findAllByText(const QString &text);
// The last (topmost) of findAllByText, or nullptr.
[[nodiscard]] QWidget *findByText(const QString &text);
[[nodiscard]] QWidget *findByObjectName(const QString &name);
// Texts shown by visible labels in the windows (for assertions).
[[nodiscard]] QStringList visibleTexts();

// Taps the centre of `widget` (or `point` in its coordinates) through its
// window: the event goes to whatever lies on top there. True when the
// widget (or one of its children) got it.
bool tap(QWidget *widget);
bool tap(QWidget *widget, QPoint point);
bool tapText(const QString &text);

// Focuses a text input and types `text` into it (replacing nothing).
void typeText(QWidget *widget, const QString &text);

// Input as a person gives it at a desktop: each event enters at the window
// and goes the whole way a real one goes through QApplication (focus on
// press, the application's event filters, the widget under the pointer at
// that moment), so what an application-wide filter does to a click is part
// of the test. Pressing a widget directly (tap() above) skips some of it.
//
// Clicks the centre of `widget` (or `point` in its coordinates) at its
// window's coordinates. True when the widget or one of its children was
// under the pointer.
bool clickThroughWindow(QWidget *widget);
bool clickThroughWindow(QWidget *widget, QPoint point);
// Double-clicks the centre of `widget` (or `point` in its coordinates) at its
// window's coordinates, as a person does: the first click, then what the
// application does about it (`betweenClicks`: replies arriving, an alert
// opening), then the second click within the double-click interval at the
// same point, whatever lies there by then. True when the first press met
// the widget or one of its children.
bool doubleClickThroughWindow(QWidget *widget, const std::function<void()> &betweenClicks = {});
bool doubleClickThroughWindow(QWidget *widget, QPoint point, const std::function<void()> &betweenClicks = {});
// Presses the left button at `from` (in `widget`'s coordinates), moves it
// to `to` in `steps` even steps with the button held and releases it there,
// all at its window's coordinates. True when the press met the widget or one
// of its children.
bool dragThroughWindow(QWidget *widget, QPoint from, QPoint to, int steps = 8);
// Turns the wheel by `delta` (120 a notch, positive away from the user)
// over `point` of `widget`: the widget under the pointer gets it first and
// passes it on to its parents as a real wheel's. True when it was taken.
bool wheelThroughWindow(QWidget *widget, QPoint point, int delta);
// Types `text` into whatever has the keyboard focus in the active window,
// one key press and release per character, as a keyboard delivers them.
// A key pressed again comes at least a millisecond after its release, as a
// person's would (one at the same time stamp is the keyboard repeating it).
void typeThroughWindow(const QString &text);
// Presses and releases `key` in the active window (with `modifiers`).
void keyThroughWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Holds `key` down in the active window long enough for the keyboard to
// repeat it `repeats` times, then lets it go, as X11 delivers it to Qt:
// the press, then each repeat as a release and a press of one time stamp
// (660 ms after the press, then every 40 ms), of which Qt marks only some
// as auto-repeated (here every other one, the first not), then the release.
void holdKeyThroughWindow(Qt::Key key, int repeats, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Alerts.
[[nodiscard]] QList<ShownAlert> alerts();
[[nodiscard]] std::optional<ShownAlert> alertWithTag(int tag);
[[nodiscard]] std::optional<ShownAlert> topAlert();
// Presses button `index` of the topmost alert with `tag`.
bool pressAlertButton(int tag, int index);
// Presses the button titled `title` of the topmost alert that has one.
bool pressAlertButton(const QString &title);

// Moves the installed virtual clock forward and lets deferred deletions run.
void advance(qint64 ms);
// Runs pending deferred deletions and posted events.
void processEvents();

// The key window as an image, saved to `path` when given.
QImage screenshot(const QString &path = {});

// Empty when the focus mark of `stop`, which shows it now, shows whole;
// else what is wrong. The window's mark lies within what the stop's parents
// show; all along its line it changes what is seen there; and where the
// parents leave room around the stop, it leaves the stop's own drawing as it
// was (a ring over the stop's own edge cannot be told from it). A stop that
// paints its own mark (kit::paintKeyboardFocus) draws it within itself:
// that must be in sight and change something of the stop.
[[nodiscard]] QString focusMarkFault(QWidget *stop);

} // namespace kit::test
