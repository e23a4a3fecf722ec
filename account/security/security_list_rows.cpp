/*
 * Turns the session user's flags into the security list's rows and tap outcomes. securityRow and
 * securityTap both switch on the section number. securityTap reuses securityRow's title as the
 * password screen's sender, so the row text and the chosen function cannot drift apart.
 * verificationRow and passwordRow fill the two repeated row shapes.
 */
#include "account/security/security_list_rows.h"

#include "app/forms/account_step_gate.h"
#include "account/security/security_names.h"
#include "account/security/security_rules.h"
#include "app/views/table_view_controller.h"
#include "platform/core/values.h"

namespace account::security {

namespace {

// Sections 0 to 4 always show. Sections 5 and 6, the trade-password rows, are added only at the
// complete step.
constexpr int kBaseSections = 5;
constexpr int kAllSections = 7;


// The real-name rows: the value once verified, else the way to verify.
SecurityRow verificationRow(const char *icon, const char *title, bool verified, const QString &value)
{
    SecurityRow row;
    row.icon = icon;
    row.title = QString::fromUtf8(title);
    // A verified row shows the value and cannot be selected. For example, an unverified user sees
    // "去认证" drawn as a link on a row that can be tapped.
    row.buttonTitle = verified ? value : QStringLiteral("去认证");
    row.buttonSelected = !verified;
    row.selectable = !verified;
    return row;
}

SecurityRow passwordRow(const char *icon, const char *title, const char *button)
{
    SecurityRow row;
    row.icon = icon;
    row.title = QString::fromUtf8(title);
    // Only the reset row passes a button title; the change rows hide their button.
    row.buttonShown = button != nullptr;
    row.buttonTitle = button ? QString::fromUtf8(button) : QString();
    return row;
}

} // namespace

bool hasPhone(const QJsonValue &phone)
{
    // An empty string still counts as a phone; only an undefined or null value does not.
    return !phone.isUndefined() && !phone.isNull();
}

int securitySectionCount(int step)
{
    return step == forms::AccountStepGate::kCompleteStep ? kAllSections : kBaseSections;
}

SecurityRow securityRow(int section, const SecurityListUser &user)
{
    switch (section) {
    case 0:
        return verificationRow("realName", "真实姓名", user.isShiming, user.name);
    case 1:
        return verificationRow("idNumber", "身份证号码", user.isShiming, maskedIdentity(user.identity));
    case 2: {
        SecurityRow row;
        row.icon = "myBankCardabc";
        row.title = QStringLiteral("我的银行卡");
        // A bound card shows no button text, and the row stays selectable either way.
        row.buttonTitle = user.isBank ? QString() : QStringLiteral("立即绑定");
        row.buttonSelected = !user.isBank;
        return row;
    }
    case kPhoneSection: {
        SecurityRow row;
        row.icon = "phoneNumber";
        row.title = QStringLiteral("手机号");
        const QString phone = platform::textValue(user.phone);
        row.detailShown = true;
        // For example, "13800138000" (11 characters) becomes "1380****000": the first 4, the
        // asterisks, then indices 8 to 10. An empty phone leaves the detail blank, though the
        // detail is still shown.
        row.detail = phone.isEmpty() ? QString() : maskedPhone(phone);
        row.buttonTitle = QStringLiteral("修改绑定手机号?");
        row.buttonSelected = true;
        row.buttonActs = true;
        row.selectable = false;
        return row;
    }
    case 4:
        return passwordRow("userPassword", kChangeLoginPassword, nullptr);
    case 5:
        return passwordRow("transCode", kChangeTradePassword, nullptr);
    case 6:
        return passwordRow("reset", kResetTradePassword, "忘记交易密码");
    default:
        return {};
    }
}

SecurityTap securityTap(int section, const SecurityListUser &user)
{
    switch (section) {
    case 0:
    case 1:
        if (user.isShiming)
            return {};
        return {SecurityTapKind::Segue, QString::fromUtf8(kAuthenticationSegue), {}};
    case 2:
        if (user.step == forms::AccountStepGate::kCompleteStep)
            return {SecurityTapKind::Segue, QString::fromUtf8(kBankSegue), {}};
        // Before the complete step, the bank row hands the tap to the step gate instead of opening
        // the card list.
        return {SecurityTapKind::Gate, {}, {}};
    case 4:
    case 5:
    case 6:
        // The sender is the row title, which is one of the three strings the password screen maps
        // to a function.
        return {SecurityTapKind::Segue, QString::fromUtf8(kPasswordSegue), securityRow(section, user).title};
    default:
        // Section 3 and any out-of-range section give Nothing. The phone row acts only through its
        // button.
        return {};
    }
}

} // namespace account::security
