/*
 * Keeps at most one progress HUD per screen in a named child object of the screen, and shows text
 * hints on the app's window. setHUD creates the holder on demand while HUD() only looks it up, so
 * reading never attaches anything. hideHud hides whichever HUD was recorded last.
 */
#include "chat/side/view_controller_hud.h"

#include "platform/kit/application.h"
#include "platform/kit/progress_hud.h"
#include "platform/kit/view_controller.h"
#include "platform/kit/window.h"

#include <QPointer>

namespace chat {

namespace {

constexpr char kHolderName[] = "chatHudHolder";

// The screen's attached HUD: a child object of the screen, so it goes with it.
class HudHolder final : public QObject
{
public:
    explicit HudHolder(QObject *parent) : QObject(parent) { setObjectName(QLatin1StringView(kHolderName)); }
    // A QPointer, so a HUD destroyed elsewhere reads as null instead of dangling.
    QPointer<kit::ProgressHud> hud;
};

HudHolder *holder(const kit::ViewController *controller, bool make)
{
    if (!controller)
        return nullptr;
    auto *found = controller->findChild<HudHolder *>(QLatin1StringView(kHolderName), Qt::FindDirectChildrenOnly);
    // Only direct children with this name count; the const cast is needed to parent the new
    // holder.
    if (!found && make)
        found = new HudHolder(const_cast<kit::ViewController *>(controller));
    return found;
}

} // namespace

kit::ProgressHud *HUD(const kit::ViewController *controller)
{
    HudHolder *h = holder(controller, false);
    return h ? h->hud.data() : nullptr;
}

void setHUD(kit::ViewController *controller, kit::ProgressHud *hud)
{
    if (HudHolder *h = holder(controller, true))
        h->hud = hud;
}

void showHudInView_hint(kit::ViewController *controller, QWidget *view, const QString &hint)
{
    // If no HUD is made, any earlier one stays recorded.
    kit::ProgressHud *hud = kit::ProgressHud::showHUDAddedTo_animated(view, true);
    if (!hud)
        return;
    hud->setLabelText(hint);
    hud->setRemoveFromSuperViewOnHide(true);
    setHUD(controller, hud);
}

void hideHud(kit::ViewController *controller)
{
    if (kit::ProgressHud *hud = HUD(controller))
        hud->hide_animated(true);
}

kit::ProgressHud *showHint(kit::ViewController *controller, const QString &hint)
{
    return showHint_yOffset(controller, hint, 0);
}

kit::ProgressHud *showHint_yOffset(kit::ViewController *controller, const QString &hint, double yOffset)
{
    Q_UNUSED(controller);
    kit::Application &application = kit::Application::shared();
    QWidget *window = application.keyWindow();
    // With no key window, the last window takes the hint; with neither, a null HUD makes this
    // return null.
    if (!window)
        window = application.lastWindow();
    kit::ProgressHud *hud = kit::ProgressHud::showHUDAddedTo_animated(window, true);
    if (!hud)
        return nullptr;
    hud->setPassesTouchesThrough(true);
    hud->setMode(kit::ProgressHud::Mode::Text);
    hud->setLabelText(hint);
    hud->setMargin(kHintMargin);
    // A screen 568 high gets 200 and any other gets 150, before yOffset is added: a yOffset of -20
    // gives 180 or 130.
    hud->setYOffset((application.screenSize().height() == 568 ? 200 : 150) + yOffset);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide_animated_afterDelay(true, kHintSeconds);
    return hud;
}

} // namespace chat
