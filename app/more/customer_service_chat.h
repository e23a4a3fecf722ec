#pragma once
// The customer-service chat as the More tab opens it: sign the chat visitor
// in, name the service account to chat with, make the chat screen. The chat
// area installs the real one; until then the chat screen is an empty one.

#include <QString>

namespace kit {
class ViewController;
}

class CustomerServiceChat
{
    Q_DISABLE_COPY_MOVE(CustomerServiceChat)
public:
    CustomerServiceChat() = default;
    virtual ~CustomerServiceChat() = default;

    static CustomerServiceChat &instance();
    static void setInstance(CustomerServiceChat *chat); // not owned; nullptr restores the default

    // Signs the device's visitor in, asynchronously; reports nothing.
    virtual void loginParleoSDK() = 0;
    // The customer-service account to chat with.
    [[nodiscard]] virtual QString cname() const = 0;
    // A new chat screen for a one-to-one conversation with `chatter`; the
    // caller titles and pushes it.
    [[nodiscard]] virtual kit::ViewController *initWithChatter_type(const QString &chatter, int type) = 0;
};

// Until the chat exists: no sign-in, an empty screen.
class PlaceholderCustomerServiceChat final : public CustomerServiceChat
{
public:
    void loginParleoSDK() override {}
    [[nodiscard]] QString cname() const override { return {}; }
    [[nodiscard]] kit::ViewController *initWithChatter_type(const QString &chatter, int type) override;
};
