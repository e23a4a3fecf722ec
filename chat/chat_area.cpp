/*
 * Creates the chat set-up and the More tab's chat entry once, keeps them in a holder that is never
 * destroyed, and registers them as the instances platform::ChatSetup and CustomerServiceChat hand
 * out. uninstallServices clears both registrations before destroying the objects; shutDown resets
 * the shared messaging client for its data folder.
 */
#include "chat/chat_area.h"

#include "app/more/customer_service_chat.h"
#include "chat/core/app_delegate_parleo.h"
#include "chat/core/parleo_customer_service_chat.h"
#include "chat/screen/chat_view_controller.h"
#include "platform/services/im/im_client.h"

#include <memory>

namespace chat {

namespace {
struct Installed
{
    std::unique_ptr<AppDelegateParleo> setup;
    std::unique_ptr<ParleoCustomerServiceChat> entry;
};
// Kept to the end of the process: the launch's observers point at them.
Installed &installed()
{
    // Made with new and never deleted, so no static destructor runs on it at exit.
    static auto *services = new Installed;
    return *services;
}
} // namespace

void installServices()
{
    Installed &services = installed();
    // A repeated call keeps the objects it already has and only registers them again.
    if (!services.setup) {
        services.setup = std::make_unique<AppDelegateParleo>();
        // The entry gets a factory that builds the chat screen for a chatter and a conversation
        // type.
        services.entry = std::make_unique<ParleoCustomerServiceChat>(
            [](const QString &chatter, int type) { return ChatViewController::initWithChatter_type(chatter, type); });
    }
    platform::ChatSetup::setInstance(services.setup.get());
    CustomerServiceChat::setInstance(services.entry.get());
}

void shutDown()
{
    platform::ImClient::resetShared(platform::ImClient::sharedDataFolder());
}

void uninstallServices()
{
    platform::ChatSetup::setInstance(nullptr);
    CustomerServiceChat::setInstance(nullptr);
    // Reset only after both registrations are cleared, so neither ever points at a freed object; a
    // later installServices makes new ones.
    installed().setup.reset();
    installed().entry.reset();
}

} // namespace chat
