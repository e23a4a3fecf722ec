/*
 * Holds the chat's configuration and the visitor's credentials, and signs the visitor in. Each
 * setting is read from the settings store; when a setting is missing, its default is written back
 * so that later reads find it. A single shared helper lives in a function-local pointer until
 * resetForTests destroys it. Sign-in either logs in with the held credentials or registers a
 * visitor account asynchronously. Only in the second case does the registration callback store the
 * credentials and then log in.
 */
#include "chat/core/em_im_helper.h"

#include "platform/core/log.h"
#include "platform/core/settings_store.h"
#include "platform/services/device_info.h"
#include "platform/services/im/im_client.h"
#include "platform/services/service_keys.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QUuid>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The only owner of the shared helper; resetting it deletes the helper, which the registration
// callback's QPointer detects.
std::unique_ptr<EMIMHelper> &sharedHelper()
{
    static std::unique_ptr<EMIMHelper> helper;
    return helper;
}

QString settingsText(const char *key)
{
    return platform::SettingsStore::standard().stringForKey(QString::fromLatin1(key));
}

void writeSetting(const char *key, const QString &value)
{
    platform::SettingsStore::standard().setObject(value, QString::fromLatin1(key));
}

// The value in the settings store, or `fallback` written back there.
QString settingOrDefault(const char *key, const QString &fallback)
{
    // An empty stored value counts as missing. For example, stored "" with fallback "abc" writes
    // "abc" and returns it, while an empty fallback is returned without being written.
    const QString stored = settingsText(key);
    if (!stored.isEmpty())
        return stored;
    if (!fallback.isEmpty())
        writeSetting(key, fallback);
    return fallback;
}

void logMissingKeyOnce()
{
    // A process-wide flag: the missing-key message is logged at most once, however often sign-in
    // is tried.
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    VLK_DLOG(QStringLiteral("the chat has no application key: the visitor is not signed in"));
}

QString randomPassword()
{
    // Four 32-bit words from the system generator make 16 bytes, which become 32 hex characters.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

} // namespace

EMIMHelper::EMIMHelper()
{
    // Passing false means an empty stored nickname is replaced by the default.
    readSettings(false);
    m_username = settingsText(ChatSettingsKeys::kUsername);
    m_password = settingsText(ChatSettingsKeys::kPassword);
}

EMIMHelper *EMIMHelper::defaultHelper()
{
    std::unique_ptr<EMIMHelper> &helper = sharedHelper();
    if (!helper)
        helper.reset(new EMIMHelper);
    return helper.get();
}

void EMIMHelper::resetForTests()
{
    sharedHelper().reset();
}

void EMIMHelper::readSettings(bool keepEmptyNickname)
{
    m_appkey = settingOrDefault(ChatSettingsKeys::kAppKey, platform::ServiceKeys::current().chatAppKey);
    m_cname = settingOrDefault(ChatSettingsKeys::kName, QString::fromLatin1(kDefaultChatServiceAccount));
    // When keepEmptyNickname is true, an absent nickname becomes an empty, non-null string and is
    // written back, rather than taking the default.
    if (keepEmptyNickname) {
        m_nickname = settingsText(ChatSettingsKeys::kNickname);
        if (m_nickname.isNull())
            m_nickname = u""_s;
        writeSetting(ChatSettingsKeys::kNickname, m_nickname);
    } else {
        m_nickname = settingOrDefault(ChatSettingsKeys::kNickname, QString::fromUtf8(kDefaultChatNickname));
    }
}

void EMIMHelper::setCname(const QString &cname)
{
    // Empty or unchanged values are ignored, so nothing is written to the store for them.
    if (cname.isEmpty() || cname == m_cname)
        return;
    writeSetting(ChatSettingsKeys::kName, cname);
    m_cname = cname;
}

void EMIMHelper::setNickname(const QString &nickname)
{
    if (nickname.isEmpty() || nickname == m_nickname)
        return;
    writeSetting(ChatSettingsKeys::kNickname, nickname);
    m_nickname = nickname;
}

void EMIMHelper::refreshHelperData()
{
    readSettings(true);
    platform::SettingsStore &settings = platform::SettingsStore::standard();
    // The stored credentials are removed along with the in-memory ones, so the next sign-in cannot
    // find an old account.
    settings.removeObjectForKey(QString::fromLatin1(ChatSettingsKeys::kUsername));
    settings.removeObjectForKey(QString::fromLatin1(ChatSettingsKeys::kPassword));
    m_username.clear();
    m_password.clear();
}

void EMIMHelper::loginParleoSDK()
{
    if (m_appkey.isEmpty()) {
        logMissingKeyOnce();
        return;
    }
    // One registration at a time: its answer signs the visitor in.
    if (m_registering)
        return;
    platform::ImClient &client = platform::ImClient::shared();
    // Both the name and the password must be held; either one alone leads to a new registration.
    const bool known = !m_username.isEmpty() && !m_password.isEmpty();
    // Already signed in with known credentials: nothing to do.
    if (known && client.isLoggedIn())
        return;
    if (known) {
        client.asyncLoginWithUsername_password(m_username, m_password);
        return;
    }
    registerVisitor();
}

void EMIMHelper::registerVisitor()
{
    QString identifier = platform::identifierForVendor();
    QString password = platform::vendorVisitorPassword();
    if (identifier.isEmpty()) {
        // No identifier can be kept: this installation gets a random visitor.
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        password = randomPassword();
    }
    // The dashes are removed in place and the result is upper-cased, so "ab-12" becomes "AB12".
    m_username = identifier.remove(u'-').toUpper();
    m_password = password;
    m_registering = true;
    // If the helper is destroyed before the answer comes, the callback does nothing.
    QPointer<EMIMHelper> self(this);
    platform::ImClient::shared().asyncRegisterNewAccount_password(
        m_username, m_password, [self](const platform::ImResult &error) {
            if (!self)
                return;
            self->m_registering = false;
            // "Account exists" is treated as success: an earlier registration made the account, so
            // the same credentials are stored and used to log in.
            if (error && error->code != platform::ImError::kAccountExists) {
                // An account that was never made is not kept in memory
                // either: the next loginParleoSDK registers again.
                self->m_username.clear();
                self->m_password.clear();
                return;
            }
            // The credentials are stored before the login is attempted.
            writeSetting(ChatSettingsKeys::kUsername, self->m_username);
            writeSetting(ChatSettingsKeys::kPassword, self->m_password);
            platform::ImClient::shared().asyncLoginWithUsername_password(self->m_username, self->m_password);
        });
}
