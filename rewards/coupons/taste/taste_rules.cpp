/*
 * Fills in the taste records' key tables, picks an item's button from its numeric status, works
 * out the header inset, reads a reply content that may arrive as JSON text, and turns a usage
 * record into the texts of its row. Each fields() table pairs a reply key with a member pointer.
 * ReplyRecord's takeFields and fromJson walk that table to fill the record. forStatus and
 * ExperienceUsedRow::of read their numbers from text through platform helpers, so a value outside
 * the listed cases falls to a default.
 */
#include "rewards/coupons/taste/taste_rules.h"

#include "platform/core/format.h"
#include "platform/core/sent_text.h"
#include "platform/core/values.h"
#include "platform/kit/theme.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <cmath>

std::span<const ReplyField<TasteHeaderInformation>> TasteHeaderInformation::fields()
{
    using H = TasteHeaderInformation;
    // Static storage outlives the call, so the span returned below stays valid for the whole
    // program.
    static constexpr ReplyField<H> kFields[] = {
        {"total", &H::total},
        {"avaliable_money", &H::avaliable_money},
        {"getted_interest", &H::getted_interest},
        {"will_interest", &H::will_interest},
    };
    return kFields;
}

std::span<const ReplyField<TasteCashListInformation>> TasteCashListInformation::fields()
{
    using T = TasteCashListInformation;
    static constexpr ReplyField<T> kFields[] = {
        {"taste_id", &T::taste_id},
        {"title", &T::title},
        {"time_limit", &T::time_limit},
        {"money", &T::money},
        {"rate", &T::rate},
        {"interest", &T::interest},
        {"taste_status", &T::taste_status},
    };
    return kFields;
}

QString TasteCashListInformation::moneyText() const
{
    // Only the integer the money text reads as is shown, with no decimal places.
    return platform::format(QStringLiteral("%d"), platform::intValueOfText(money));
}

TasteButton TasteButton::forStatus(const QString &tasteStatus)
{
    using A = Action;
    // Statuses 0 and 7 share a title and colour but differ in action (Use against Locked). Only
    // status 3 ignores touches, and only 5 gives an invalid colour.
    switch (platform::intValueOfText(tasteStatus)) {
    case 0: return {QStringLiteral("立即使用"), kit::theme::kAccent, A::Use, false};
    case 1: return {QStringLiteral("计息中"), kit::theme::kIdleButton, A::None, false};
    case 2: return {QStringLiteral("领取收益"), kit::theme::kAmount, A::Collect, false};
    case 3: return {QStringLiteral("已领取"), kit::theme::kIdleButton, A::None, true};
    case 4: return {QStringLiteral("已过期"), kit::theme::kIdleButton, A::None, false};
    case 5: return {QStringLiteral("不存在"), QColor(), A::None, false};
    case 6: return {QStringLiteral("分享体验金"), kit::theme::kAccent, A::Share, false};
    case 7: return {QStringLiteral("立即使用"), kit::theme::kAccent, A::Locked, false};
    // A default button has an empty title, an invalid colour and Action::None, so the row keeps
    // its own look and nothing happens on a tap.
    default: return {};
    }
}

std::optional<int> tasteHeaderInset(int y)
{
    // A negative y is a pull past the top, so the caller gets no value and keeps its current
    // inset.
    if (y < 0)
        return std::nullopt;
    // Example: y = 120 gives -120, and y = 350 gives -200 (the header is fully scrolled away).
    return y <= 200 ? -y : -200;
}

QJsonObject contentObject(const QJsonValue &content)
{
    if (content.isObject())
        return content.toObject();
    if (content.isString())
        return QJsonDocument::fromJson(content.toString().toUtf8()).object();
    // Numbers, booleans, arrays, null and undefined all give an empty object.
    return {};
}

std::span<const ReplyField<ExperienceCashUsedInfoModel>> ExperienceCashUsedInfoModel::fields()
{
    using M = ExperienceCashUsedInfoModel;
    static constexpr ReplyField<M> kFields[] = {
        {"title", &M::title},
        {"amount", &M::amount},
        {"img_url", &M::img_url},
        {"time", &M::time},
        {"date", &M::date},
    };
    return kFields;
}

ExperienceUsedRow ExperienceUsedRow::of(const ExperienceCashUsedInfoModel &model)
{
    // The server sends whole seconds as text; any fraction is dropped before the conversion to 64
    // bits.
    const double seconds = std::trunc(platform::doubleValueOfText(model.time));
    // A fixed +8 hour offset, not the device zone, so every device shows the same labels. Example:
    // time "0" gives 1970-01-01 08:00.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(platform::truncateToInt64(seconds), QTimeZone(8 * 3600));
    // After the split, part 0 is the date and part 1 the clock; value() returns an empty string if
    // a part is missing.
    const QStringList parts = moment.toString(QStringLiteral("yyyy-MM-dd/HH:mm")).split(QLatin1Char('/'));
    ExperienceUsedRow row;
    // The day label comes from the separate date field, not from the timestamp.
    row.dayLabel = platform::asSentText(model.date, QString());
    row.timeLabel = parts.value(1);
    // The date is followed directly by the title with no separator, e.g. "1970-01-01" + title.
    row.useCashDescription = parts.value(0) + model.title;
    row.changeCashCount = platform::asSentText(model.amount, QString());
    // img_url carries a kind code here, not an address: 1 means received, 0 means used, and
    // anything else (including text that is not a number) means Other.
    switch (platform::intValueOfText(model.img_url)) {
    case 1: row.kind = Kind::Received; break;
    case 0: row.kind = Kind::Used; break;
    default: row.kind = Kind::Other; break;
    }
    return row;
}
