#pragma once
// A phone window: a top-level widget of the application's logical screen size
// holding the root view controller's view, the views of full-screen modal
// screens, and overlays that screens and toasts lay over everything. Alerts
// always stay above the rest.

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

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Esc closes the topmost overlay that closes on it (see closesOnEscape),
    // unless an alert is up (the alert answers Esc itself).
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillAll();
    void showRoot();

    QPointer<ViewController> m_root;
    QList<QPointer<QWidget>> m_fill;
    QList<QPointer<QWidget>> m_alerts;
    bool m_rootAppeared = false;
};

// An overlay that a tap outside its content closes also closes with Esc,
// the desktop's way out: `close` runs as that tap would. Lives as long as
// `overlay`.
void closesOnEscape(QWidget *overlay, std::function<void()> close);

} // namespace kit
