#include "app/more/customer_service_chat.h"

#include "app/more/table_view_controller.h"
#include "platform/kit/view_controller.h"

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
    return content::makePlaceholderScreen({}, QStringLiteral("ChatViewController"));
}
