/*
 * Asks the manager for the signed-in user's cards by user id, with the loading toast up until the
 * answer. The toast is hidden on every answer. `arrived` runs only while `screen` still exists,
 * tracked by a QPointer, so a screen that has closed gets no callback.
 */
#include "funds/recharge/user_cards.h"

#include "app/shell/hud_toast.h"
#include "app/views/table_view_controller.h"
#include "funds/recharge/recharge_names.h"
#include "platform/core/values.h"
#include "server/record_model.h"
#include "server/request_managers.h"
#include "server/vlk_user.h"

#include <QPointer>

namespace funds {

void loadUserCards(const VLKRechargeModeManager &manager, QObject *screen,
                   std::function<void(const QList<VLKRechargeCardMode> &cards)> arrived)
{
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    QPointer<QObject> self(screen);
    manager.realInsertWithDic_success(
        {{QStringLiteral("user_id"), platform::textValue(VLKUser::shareUser()->user_id())}},
        [self, arrived = std::move(arrived)](const QList<VLKRechargeCardMode> &cards) {
            HudToast::hideHUD();
            if (self)
                arrived(cards);
        });
}

} // namespace funds
