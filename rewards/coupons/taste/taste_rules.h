#pragma once
// Experience gold ("taste" on the server) without widgets: the summary and
// item records, the item button by TasteStatus, the header's scrolling, the
// replies whose content may come as JSON text, and the usage records with
// their row texts.

#include "server/reply_record.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// The summary; values as the reply gives them, each from the key of its name
// (ReplyRecord: fromJson / initWithDictionary set the fields whose keys the
// content has, the others stay absent).
struct TasteHeaderInformation : ReplyRecord<TasteHeaderInformation>
{
    QJsonValue total{QJsonValue::Undefined};
    QJsonValue avaliable_money{QJsonValue::Undefined};
    QJsonValue getted_interest{QJsonValue::Undefined};
    QJsonValue will_interest{QJsonValue::Undefined};

    void initWithDictionary(const QJsonObject &dic) { takeFields(dic); }
    [[nodiscard]] static TasteHeaderInformation newsWithDictionary(const QJsonObject &dic) { return fromJson(dic); }
    [[nodiscard]] static std::span<const ReplyField<TasteHeaderInformation>> fields();
};

// One item of the list; each field from the key of its name (ReplyRecord,
// TasteCashList).
struct TasteCashListInformation : ReplyRecord<TasteCashListInformation>
{
    QString taste_id;
    QString title;
    QString time_limit;
    QString money;
    QString rate;
    QString interest;
    QString taste_status;

    void initWithDictionary(const QJsonObject &dic) { takeFields(dic); }
    [[nodiscard]] static TasteCashListInformation newsWithDictionary(const QJsonObject &dic) { return fromJson(dic); }
    [[nodiscard]] static std::span<const ReplyField<TasteCashListInformation>> fields();

    [[nodiscard]] QString titleText() const { return title; }
    [[nodiscard]] QString termText() const { return time_limit + QStringLiteral("天"); }
    [[nodiscard]] QString moneyText() const;
};
using TasteCashList = ReplyModelList<TasteCashListInformation>;

// What an item's button shows and does, by the integer value of its
// "taste_status" (missing or not a number reads 0).
struct TasteButton
{
    enum class Action { None, Use, Collect, Share, Locked };

    // Empty title / invalid colour: the row's own stays.
    QString title;
    QColor background;
    Action action = Action::None;
    bool ignoresTouches = false;

    [[nodiscard]] static TasteButton forStatus(const QString &tasteStatus);
};

// The list's top inset for a scroll of `y` points under the 200-high header:
// -y within it, -200 beyond, nothing for a pull beyond the top.
[[nodiscard]] std::optional<int> tasteHeaderInset(int y);

// A reply content that is one object, or the JSON text of one.
[[nodiscard]] QJsonObject contentObject(const QJsonValue &content);

// One experience-gold movement; each field from the key of its name
// (ReplyRecord, ExperienceCashUsedList).
struct ExperienceCashUsedInfoModel : ReplyRecord<ExperienceCashUsedInfoModel>
{
    QString title;
    QString amount;
    QString img_url; // "1" received, "0" used
    QString time;    // Unix seconds
    QString date;

    [[nodiscard]] static std::span<const ReplyField<ExperienceCashUsedInfoModel>> fields();
};
using ExperienceCashUsedList = ReplyModelList<ExperienceCashUsedInfoModel>;

// What a movement's row shows: the moment in UTC+8 whatever the device's time
// zone, split into day and clock parts.
struct ExperienceUsedRow
{
    enum class Kind { Received, Used, Other };

    QString dayLabel;
    QString timeLabel;
    QString useCashDescription;
    QString changeCashCount;
    Kind kind = Kind::Other;

    [[nodiscard]] static ExperienceUsedRow of(const ExperienceCashUsedInfoModel &model);
};
