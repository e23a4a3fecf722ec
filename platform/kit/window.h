#pragma once
// A phone window: a top-level widget of the application's logical screen size
// holding the root view controller's view, the views of full-screen modal
// screens, and overlays that screens and toasts lay over everything. Alerts
// always stay above the rest.
//
// The keyboard (see key_navigation.h; a held key is one press, input_guard.h):
// Tab walks what lies on top in reading order; Esc, Alt+Left and the Back
// key close the newest open panel (closesOnEscape), else go back from a
// pushed screen; Enter presses a focused button; the arrows never walk the
// window from a button. No widget has the keys when the window first shows:
// the window holds them, and takes them back when the widget holding them
// is hidden or switched off (a screen that appears starts with no button
// focused) or covered by an overlay laid over the whole window. Closing
// such an overlay (an alert, a sheet) gives them back to the field or the
// stop that held them: the button that opened it by the keys has them again.
// A stop switched off while it had them (a button waiting for its request)
// has them again once it is switched on, unless they went on meanwhile.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/kit/view_controller.h"

namespace kit {


class Window final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Window)
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    [[nodiscard]] ViewController *rootViewController() const { return m_root.data(); }
    // Takes ownership; the previous root (if any) disappears and is deleted.
    // The root's view loads when the window is (or becomes) key and visible.
    void setRootViewController(ViewController *controller);

    // Becomes the key window, is shown, and its root appears (once).
    void makeKeyAndVisible();
    [[nodiscard]] bool isKeyWindow() const;

    // Lays `overlay` over the window (it becomes a child, is shown and
    // raised); with `fill` it keeps covering the whole window.
    void addOverlay(QWidget *overlay, bool fill = true);
    // An alert's overlay: above every other overlay, including later ones.
    void addAlertOverlay(QWidget *overlay);
    // Keeps the alerts above anything added to the window since.
    void raiseAlerts();

    // The window that holds `widget`, if any.
    [[nodiscard]] static Window *of(const QWidget *widget);

    // Esc, Alt+Left and the Back key: the left bar button of the pushed
    // screen that a click could reach, pressed; true when there was one.
    bool goBack();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Esc closes the newest open panel (see closesOnEscape), unless an
    // alert is up (the alert answers Esc itself); with none, it goes back
    // (backKey). Enter presses the button that has the focus.
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab in reading order; Qt's own moves away from a hidden
    // or switched-off widget leave the keys with the window.
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Esc, Alt+Left and the Back key with no alert up: the newest open panel
    // closes, else the window goes back.
    void backKey();
    // Keys and clicks anywhere in the window, seen before their widget: a
    // click ends the keyboard's focus mark, an arrow on a button is noted.
    void noteInput(QObject *watched, QEvent *event);

    void fillAll();
    void showRoot();
    void returnKeyboardWhenGone(QWidget *overlay, QWidget *field);
    void returnKeyboard();

    // A field that had the keys when an overlay covered it.
    struct KeyboardReturn
    {
        QPointer<QWidget> overlay;
        QPointer<QWidget> field;
        QMetaObject::Connection gone;
    };

    QPointer<ViewController> m_root;
    QList<QPointer<QWidget>> m_fill;
    QList<QPointer<QWidget>> m_alerts;
    QList<KeyboardReturn> m_returns;
    bool m_rootAppeared = false;
    // The button an arrow key was last pressed on, while that key is
    // handled.
    QPointer<QWidget> m_buttonArrow;
    // The stop that had the keys when it was switched off (a button waiting
    // for the request it sent): it has them again once switched on, unless
    // they went on meanwhile (a click, another widget taking them).
    QPointer<QWidget> m_switchedOff;
    void returnSwitchedOn();
};

// How an open panel treats the keys.
enum class PanelKeys {
    // The panel has them while open: the focus moves into it when it opens
    // (to its first field or wheel, else to the panel itself; to the window
    // when the panel is a button, a dimmed background), Tab, Shift+Tab and
    // Enter stay within it, and when it closes they go back to what had
    // them (a field, or a button the keyboard had reached).
    Own,
    // They stay where they are (a panel beside a field that keeps typing).
    Leave,
};

// A panel (a picker, a wheel, a drop-down, a sheet, an overlay) that a tap
// outside its content closes also closes with Esc, the desktop's way out:
// `close` runs as that tap would. The panel may sit anywhere in its
// window; it is open while it is shown and lies within the window (a panel
// moved out of view is closed). Esc, Alt+Left and the Back key close the
// open panels newest first, and only then go back. Lives as long as `panel`.
void closesOnEscape(QWidget *panel, std::function<void()> close, PanelKeys keys = PanelKeys::Own);

// The newest open panel under `window` that has the keys (PanelKeys::Own),
// or nullptr.
[[nodiscard]] QWidget *keyPanel(const QWidget *window);

} // namespace kit
