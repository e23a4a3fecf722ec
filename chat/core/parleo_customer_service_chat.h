#pragma once
// The More tab's way into the chat: the visitor's sign-in and the service
// account come from EMIMHelper; the chat screen is still a stand-in.

#include "app/more/customer_service_chat.h"

class ParleoCustomerServiceChat final : public CustomerServiceChat
{
public:
    void loginParleoSDK() override;
    [[nodiscard]] QString cname() const override;
    [[nodiscard]] kit::ViewController *initWithChatter_type(const QString &chatter, int type) override;
};
