#pragma once
// The input rules the account screens share. Every rule matches the whole
// text, and letters and digits are ASCII only (a full-width "１" is no digit).
// The class has no state: any instance serves.

#include <QString>

class Regular final
{
public:
    // The message a broken trade-password rule shows.
    static inline constexpr char kTradePasswordRuleText[] = "必须由6-20位字母或数字组合";
    // The message an identity-card number of the wrong length shows.
    static inline constexpr char kIdentityRuleText[] = "您输入的证件号不合法";
    static constexpr int kIdentityLength = 18;

    // Eleven digits, the first being 1.
    [[nodiscard]] bool isValidatePhone(const QString &phone) const;
    // name@host.tld with a top-level domain of 2 to 4 letters.
    [[nodiscard]] bool isValidateEmail(const QString &email) const;
    // 4 to 15 letters, digits, underscores or CJK ideographs.
    [[nodiscard]] bool isValidateAccount(const QString &account) const;
    // 6 to 20 letters or digits ("checkPassWord:").
    [[nodiscard]] static bool checkPassWord(const QString &password);
    // Exactly 18 characters; nothing else is checked.
    [[nodiscard]] static bool isValidateIdentity(const QString &identity);
};
