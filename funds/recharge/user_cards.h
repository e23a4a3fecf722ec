#pragma once
// The signed-in user's bank cards, as the recharge and withdrawal screens
// load them: the loading toast while the request is out, hidden at the
// answer, and the cards handed to the screen only while it lives.

#include <QList>
#include <QObject>
#include <functional>

class VLKRechargeCardMode;
class VLKRechargeModeManager;

namespace funds {

void loadUserCards(const VLKRechargeModeManager &manager, QObject *screen,
                   std::function<void(const QList<VLKRechargeCardMode> &cards)> arrived);

} // namespace funds
