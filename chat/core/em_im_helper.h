#pragma once
// The chat's configuration and visitor identity: the messaging service's
// application key, the service account to chat with, the nickname shown to
// agents and the visitor's account, all mirrored in the settings store under
// the ChatSettingsKeys; and the visitor's sign-in (`loginParleoSDK`).
//
// The visitor account is the device's vendor identifier without its "-"
// (a random one when the device gives none); its password is the one made
// with that identifier and kept beside it (platform/services/device_info.h),
// so a reinstall that keeps the identifier logs in again. The application
// key comes from the service keys file. Neither the key nor the password is
// ever logged; without a key nothing is registered.

#include <QObject>
#include <QString>

namespace ChatSettingsKeys {
inline constexpr char kAppKey[] = "CSEM_appkey";
inline constexpr char kName[] = "CSEM_name";
inline constexpr char kNickname[] = "CSEM_nickname";
inline constexpr char kUsername[] = "username";
inline constexpr char kPassword[] = "password";
} // namespace ChatSettingsKeys

// The service account and nickname a fresh install uses; every voice
// message goes to that account too (chat/input/message_tool_bar.h).
inline constexpr char kDefaultChatServiceAccount[] = "yllgiaxk6";
inline constexpr char kDefaultChatNickname[] = "客户";

class EMIMHelper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EMIMHelper)
public:
    // The shared instance, made on first use from the settings store.
    static EMIMHelper *defaultHelper();
    // Tests: the next defaultHelper() makes a new one.
    static void resetForTests();

    // Makes sure the visitor is signed in; returns at once, reports nothing.
    // While a registration is out it does nothing; a registration refused
    // (other than "the account exists") leaves no account behind, so the
    // next call registers again.
    void loginParleoSDK();

    [[nodiscard]] QString appkey() const { return m_appkey; }
    [[nodiscard]] QString cname() const { return m_cname; }
    [[nodiscard]] QString nickname() const { return m_nickname; }
    [[nodiscard]] QString username() const { return m_username; }
    [[nodiscard]] QString password() const { return m_password; }

    // In memory only.
    void setAppkey(const QString &appkey) { m_appkey = appkey; }
    void setUsername(const QString &username) { m_username = username; }
    void setPassword(const QString &password) { m_password = password; }
    // A non-empty new value is written to the settings store and held.
    void setCname(const QString &cname);
    void setNickname(const QString &nickname);
    // Re-reads the CSEM keys (an empty nickname stays empty) and forgets the
    // visitor account, so that the next loginParleoSDK registers anew.
    void refreshHelperData();

private:
    EMIMHelper();
    void readSettings(bool keepEmptyNickname);
    void registerVisitor();

    QString m_appkey;
    QString m_cname;
    QString m_nickname;
    QString m_username;
    QString m_password;
    // A registration is out; its answer has not come.
    bool m_registering = false;
};
