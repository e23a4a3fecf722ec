#pragma once
// The customer-service chat's set-up that the launch runs second: it
// registers for remote notifications, starts the messaging client, forwards
// the application's lifecycle to it and signs the chat visitor in. The chat
// area installs the real one; until then nothing is set up.

#include "platform/services/service_call_log.h"

#include <QList>
#include <QVariantMap>

namespace platform {

class ChatSetup
{
    Q_DISABLE_COPY_MOVE(ChatSetup)
public:
    ChatSetup() = default;
    virtual ~ChatSetup() = default;

    static ChatSetup &instance();
    static void setInstance(ChatSetup *setup); // not owned; nullptr restores the default

    // Reports no failure to its caller.
    virtual void parleoApplication_didFinishLaunchingWithOptions(const QVariantMap &launchOptions) = 0;
};

class RecordingChatSetup final : public ChatSetup, public RecordingService
{
public:
    void parleoApplication_didFinishLaunchingWithOptions(const QVariantMap &launchOptions) override
    {
        m_launchOptions.append(launchOptions);
        record(QStringLiteral("chat.setup"));
    }
    [[nodiscard]] const QList<QVariantMap> &launchOptions() const { return m_launchOptions; }

private:
    QList<QVariantMap> m_launchOptions;
};

} // namespace platform
