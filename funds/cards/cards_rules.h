#pragma once
// The rules of the bank-card and records screens, without widgets: the
// limit texts of the bank limits, the columns of the fund records, the
// pictures and tail number of a card row, and the add-card form's checks.

#include "server/record_model.h"

#include <QString>
#include <QStringList>
#include <optional>

class QDateTime;
class QTimeZone;

namespace funds::cards {

// ---- Bank limits ----

// "%d" of the value's leading whole number (0 when it has none) below
// 10000, otherwise "%d万" of it divided by 10000, the remainder dropped.
[[nodiscard]] QString limitText(const QString &value);

// ---- Fund records ----

enum class RecordList { Recharge, Withdrawal, FundDetails, Unknown };

inline constexpr char kRechargeRecords[] = "充值记录";
inline constexpr char kWithdrawalRecords[] = "提现记录";
inline constexpr char kFundDetails[] = "资金明细";

[[nodiscard]] RecordList recordListFor(const QString &from);
// The four column titles, left to right; empty for Unknown.
[[nodiscard]] QStringList recordColumnTitles(RecordList list);
// The four texts of a record's row, left to right.
[[nodiscard]] QStringList recordRowTexts(RecordList list, const VLKRecordMode &record);
// Seconds since 1970 as text -> "yyyy-MM-dd\n   HH:mm:ss" in `zone`
// (the device's when not given).
[[nodiscard]] QString stringWithDateString(const QString &seconds);
[[nodiscard]] QString stringWithDateString(const QString &seconds, const QTimeZone &zone);

// ---- Bank-card list ----

struct BankCardImages
{
    QString cardPicture;
    QString logo;
    friend bool operator==(const BankCardImages &, const BankCardImages &) = default;
};

// The card picture and logo of a bank, by its exact name; none for a bank
// the table does not know.
[[nodiscard]] std::optional<BankCardImages> bankCardImages(const QString &bankName);
// The last four characters of the card number (all of a shorter one).
[[nodiscard]] QString tailNumber(const QString &cardNumber);
// The card status that marks the quick-pay card.
inline constexpr char kQuickPayStatus[] = "2";

// ---- Adding and changing a card ----

inline constexpr char kChooseBankTitle[] = "请选择开户银行";
inline constexpr char kChooseProvinceTitle[] = "请选择省份";
inline constexpr char kChooseCityTitle[] = "请选择城市";
inline constexpr char kChooseAreaTitle[] = "请选择区域";
inline constexpr int kCardNumberMaxLength = 20;

// What the form holds at a check: the field texts, the choice titles and
// the chosen area ids (0: none).
struct CardForm
{
    QString cardNumber;
    QString branch;
    QString code;
    QString bankTitle = QString::fromUtf8(kChooseBankTitle);
    QString provinceTitle = QString::fromUtf8(kChooseProvinceTitle);
    QString cityTitle = QString::fromUtf8(kChooseCityTitle);
    QString areaTitle = QString::fromUtf8(kChooseAreaTitle);
    qint64 pid = 0;
    qint64 cid = 0;
    qint64 aid = 0;
};

// The code button may be pressed: all three area ids, a branch, a bank and
// a card number (the titles of city and district are not looked at).
[[nodiscard]] bool codeButtonEnabled(const CardForm &form);
// Every field filled and every choice made (by its title).
[[nodiscard]] bool formComplete(const CardForm &form);
// Whether the card field takes an edit that replaces `replacedLength`
// characters of a text `currentLength` long by `replacementLength` ones.
[[nodiscard]] bool cardFieldAccepts(int currentLength, int replacedLength, int replacementLength);
// The text the card field shows after an edit that turns `before` into
// `after` (one range of `before` replaced), or nothing when the edit is
// refused whole. The field holds ASCII digits only: what is typed or pasted
// loses its blanks and has full-width digits made ASCII; any other
// character, or a result past 20 characters, refuses it. Deleting is always
// possible.
[[nodiscard]] std::optional<QString> cardFieldEdit(const QString &before, const QString &after);
// Whether the card field takes that edit.
[[nodiscard]] bool cardFieldAcceptsEdit(const QString &before, const QString &after);

} // namespace funds::cards
