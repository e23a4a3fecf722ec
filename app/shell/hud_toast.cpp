/*
 * Shows toasts through the progress HUD. Icon toasts put a picture in a custom-view HUD and hide
 * after kIconToastMs. Waiting toasts show a dimmed, labelled HUD that either hides after
 * kWaitingToastMs or stays until hidden. A null view means a default host: the key window for icon
 * toasts and showMessag_toView, and the last window for showMessage_toView and hideHUDForView.
 */
#include "app/shell/hud_toast.h"

#include "platform/kit/application.h"
#include "platform/kit/image_named.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/window.h"

#include <QPainter>

namespace {
QWidget *keyWindow()
{
    return kit::Application::shared().keyWindow();
}

QWidget *lastWindow()
{
    return kit::Application::shared().lastWindow();
}

// Drawn when the resources bring no picture for the icon.
QPixmap drawnIcon(bool success)
{
    // A 37×37 transparent square with a 3-pixel, round-capped white stroke: a check mark for
    // success, a cross for error.
    QPixmap pixmap(37, 37);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (success) {
        painter.drawPolyline(QPolygonF({QPointF(7, 19), QPointF(15, 27), QPointF(30, 10)}));
    } else {
        painter.drawLine(QPointF(9, 9), QPointF(28, 28));
        painter.drawLine(QPointF(28, 9), QPointF(9, 28));
    }
    return pixmap;
}

QPixmap iconImage(const QString &icon)
{
    // A picture from the resources wins; the drawn icon is used only for the two known names, and
    // any other missing name gives a null pixmap.
    const QPixmap image = kit::imageNamed(icon);
    if (!image.isNull())
        return image;
    if (icon == QLatin1String(HudToast::kSuccessIcon))
        return drawnIcon(true);
    if (icon == QLatin1String(HudToast::kErrorIcon))
        return drawnIcon(false);
    return {};
}

kit::ProgressHud *showWaiting(const QString &text, QWidget *host)
{
    kit::ProgressHud *hud = kit::ProgressHud::showHUDAddedTo_animated(host, true);
    if (!hud)
        return nullptr;
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setDimBackground(true);
    return hud;
}
} // namespace

void HudToast::showSuccess(const QString &text)
{
    showSuccess_toView(text, nullptr);
}

void HudToast::showError(const QString &text)
{
    showError_toView(text, nullptr);
}

void HudToast::showSuccess_toView(const QString &text, QWidget *view)
{
    show_icon_view(text, QString::fromLatin1(kSuccessIcon), view);
}

void HudToast::showError_toView(const QString &text, QWidget *view)
{
    show_icon_view(text, QString::fromLatin1(kErrorIcon), view);
}

void HudToast::show_icon_view(const QString &text, const QString &icon, QWidget *view)
{
    QWidget *host = view ? view : keyWindow();
    kit::ProgressHud *hud = kit::ProgressHud::showHUDAddedTo_animated(host, true);
    if (!hud)
        return;
    hud->setLabelText(text);
    hud->setCustomImage(iconImage(icon));
    hud->setMode(kit::ProgressHud::Mode::CustomView);
    hud->setRemoveFromSuperViewOnHide(true);
    // The delay is in seconds: 700 ms / 1000.0 = 0.7 s.
    hud->hide_animated_afterDelay(true, kIconToastMs / 1000.0);
}

kit::ProgressHud *HudToast::showMessage(const QString &text)
{
    return showMessage_toView(text, nullptr);
}

kit::ProgressHud *HudToast::showMessage_toView(const QString &text, QWidget *view)
{
    // Hides itself after 10000 / 1000.0 = 10 s; the HUD is also returned so a caller can hide it
    // sooner.
    kit::ProgressHud *hud = showWaiting(text, view ? view : lastWindow());
    if (hud)
        hud->hide_animated_afterDelay(true, kWaitingToastMs / 1000.0);
    return hud;
}

kit::ProgressHud *HudToast::showMessag_toView(const QString &text, QWidget *view)
{
    // The same waiting HUD without the delayed hide, so it stays until a caller hides it.
    return showWaiting(text, view ? view : keyWindow());
}

void HudToast::hideHUD()
{
    hideHUDForView(nullptr);
}

void HudToast::hideHUDForView(QWidget *view)
{
    QWidget *host = view ? view : lastWindow();
    kit::ProgressHud *hud = kit::ProgressHud::HUDForView(host);
    if (!hud)
        return;
    // The HUD found may have been shown by any caller, so removal on hide is set here as well
    // before hiding.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide_animated(true);
}

void HudToastPresenter::showMessage(const QString &text)
{
    HudToast::showMessage(text);
}

void HudToastPresenter::hideHUD()
{
    HudToast::hideHUD();
}
