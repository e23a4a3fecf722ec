#pragma once
// The push-notification client as the application sees it. The real client
// and the launch/registration hand-offs arrive with the application shell; the
// session layer only binds the push account to the signed-in user name.

#include <QString>
#include <QStringList>

namespace platform {

class PushClient
{
    Q_DISABLE_COPY_MOVE(PushClient)
public:
    PushClient() = default;
    virtual ~PushClient() = default;

    // The client in use; a recording one until the application installs its own.
    static PushClient &instance();
    static void setInstance(PushClient *client); // not owned; nullptr restores the default

    // Binds the device's push registration to an account name.
    virtual void setAccount(const QString &account) = 0;
};

// Records every call (tests, and the default where no push service exists).
class RecordingPushClient final : public PushClient
{
public:
    void setAccount(const QString &account) override { m_accounts.append(account); }
    [[nodiscard]] const QStringList &accounts() const { return m_accounts; }
    void clear() { m_accounts.clear(); }

private:
    QStringList m_accounts;
};

} // namespace platform
