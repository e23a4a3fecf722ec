#pragma once
// The application's toasts over the progress HUD.
//
// Icon toasts (success, error) show on the given view or else on the key
// window and hide after 0.7 s. The waiting toast shows a spinner over a
// dimmed host, on the given view or else on the LAST window of the window
// list, and hides after 10 s unless hideHUD hides it first. hideHUD hides the
// topmost HUD of the last window, whatever its kind. Toasts stack, none is
// queued or replaced, and each takes every touch in its host while shown.
// With no host nothing is shown. Delays run on platform::Scheduler.

#include "platform/services/toast_presenter.h"

#include <QString>

class QWidget;

namespace kit {
class ProgressHud;
}

class HudToast final
{
public:
    HudToast() = delete;

    static constexpr qint64 kIconToastMs = 700;
    static constexpr qint64 kWaitingToastMs = 10000;
    static inline constexpr char kSuccessIcon[] = "success.png";
    static inline constexpr char kErrorIcon[] = "error.png";

    static void showSuccess(const QString &text);
    static void showError(const QString &text);
    static void showSuccess_toView(const QString &text, QWidget *view);
    static void showError_toView(const QString &text, QWidget *view);
    static void show_icon_view(const QString &text, const QString &icon, QWidget *view);

    static kit::ProgressHud *showMessage(const QString &text);
    static kit::ProgressHud *showMessage_toView(const QString &text, QWidget *view);
    // A waiting toast on the key window that never hides itself.
    static kit::ProgressHud *showMessag_toView(const QString &text, QWidget *view);

    static void hideHUD();
    static void hideHUDForView(QWidget *view);
};

// The waiting toast as the session layer asks for it.
class HudToastPresenter final : public platform::ToastPresenter
{
public:
    void showMessage(const QString &text) override;
    void hideHUD() override;
};
