/*
 * Implements the More tab's chat entry: the sign-in and the service account come from the shared
 * EMIMHelper, and the chat screen comes from the given maker or else a placeholder controller.
 */
#include "chat/core/parleo_customer_service_chat.h"

#include "chat/core/em_im_helper.h"
#include "platform/kit/storyboard.h"

void ParleoCustomerServiceChat::loginParleoSDK()
{
    EMIMHelper::defaultHelper()->loginParleoSDK();
}

QString ParleoCustomerServiceChat::cname() const
{
    return EMIMHelper::defaultHelper()->cname();
}

kit::ViewController *ParleoCustomerServiceChat::initWithChatter_type(const QString &chatter, int type)
{
    if (m_makeScreen)
        return m_makeScreen(chatter, type);
    return new kit::PlaceholderViewController(QStringLiteral("ChatViewController"), {});
}
