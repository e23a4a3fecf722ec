#include "platform/services/push_client.h"

namespace platform {

namespace {
PushClient *g_client = nullptr;

PushClient &fallback()
{
    static RecordingPushClient client;
    return client;
}
} // namespace

PushClient &PushClient::instance()
{
    return g_client ? *g_client : fallback();
}

void PushClient::setInstance(PushClient *client)
{
    g_client = client;
}

} // namespace platform
