#pragma once
// The security list without widgets: its rows for the session user as it is
// now, and what a tap on a row or on the phone button does.
//
// Sections, one row each: 0 real name, 1 identity number, 2 bank cards,
// 3 phone number, 4 login password, and at step 3 only 5 change and 6 reset
// of the trade password.

#include <QJsonValue>
#include <QString>

namespace account::security {

// What the list reads of the session user.
struct SecurityListUser
{
    QString name;        // the real name read when the screen loaded
    bool isShiming = false;
    QString identity;
    bool isBank = false;
    QJsonValue phone;    // Undefined or Null: no phone
    int step = 0;
};

struct SecurityRow
{
    const char *icon = "";
    QString title;
    bool detailShown = false;
    QString detail;
    bool buttonShown = true;
    QString buttonTitle;
    bool buttonSelected = false; // drawn as a link: something to do here
    bool buttonActs = false;     // the phone button; every other only shows text
    bool selectable = true;      // selection style and disclosure accessory
};

enum class SecurityTapKind { Nothing, Segue, Gate };

struct SecurityTap
{
    SecurityTapKind kind = SecurityTapKind::Nothing;
    QString segue;
    QString sender; // the password rows' title
    friend bool operator==(const SecurityTap &, const SecurityTap &) = default;
};

inline constexpr int kPhoneSection = 3;
inline constexpr char kNoPhoneText[] = "您暂无绑定手机号，请联系客服";

[[nodiscard]] int securitySectionCount(int step);
[[nodiscard]] SecurityRow securityRow(int section, const SecurityListUser &user);
[[nodiscard]] SecurityTap securityTap(int section, const SecurityListUser &user);
// The phone button acts for any phone the session holds, "" included.
[[nodiscard]] bool hasPhone(const QJsonValue &phone);

} // namespace account::security
