#pragma once
// The More tab's way into the chat: the visitor's sign-in and the service
// account come from EMIMHelper; the chat screen comes from the maker the
// chat area gives (a stand-in without one).

#include "app/more/customer_service_chat.h"

#include <functional>

class ParleoCustomerServiceChat final : public CustomerServiceChat
{
public:
    using ScreenMaker = std::function<kit::ViewController *(const QString &chatter, int type)>;
    explicit ParleoCustomerServiceChat(ScreenMaker makeScreen = {}) : m_makeScreen(std::move(makeScreen)) {}

    void loginParleoSDK() override;
    [[nodiscard]] QString cname() const override;
    [[nodiscard]] kit::ViewController *initWithChatter_type(const QString &chatter, int type) override;

private:
    ScreenMaker m_makeScreen;
};
