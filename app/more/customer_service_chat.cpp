/*
 * Keeps the installed chat behind a file-level pointer. instance returns the installed chat when
 * one is set, and otherwise a function-local placeholder whose chat screen is an empty placeholder
 * controller.
 */
#include "app/more/customer_service_chat.h"

#include "platform/kit/storyboard.h"

namespace {
CustomerServiceChat *g_installed = nullptr;
}

CustomerServiceChat &CustomerServiceChat::instance()
{
    static PlaceholderCustomerServiceChat placeholder;
    return g_installed ? *g_installed : placeholder;
}

void CustomerServiceChat::setInstance(CustomerServiceChat *chat)
{
    g_installed = chat;
}

kit::ViewController *PlaceholderCustomerServiceChat::initWithChatter_type(const QString &, int)
{
    return new kit::PlaceholderViewController(QStringLiteral("ChatViewController"), {});
}
