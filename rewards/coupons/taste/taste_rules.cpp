#include "rewards/coupons/taste/taste_rules.h"

#include "platform/core/format.h"
#include "platform/core/values.h"
#include "platform/kit/theme.h"
#include "rewards/coupons/reply_fields.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <cmath>

using rewards::fieldText;

TasteHeaderInformation TasteHeaderInformation::fromJson(const QJsonObject &content)
{
    TasteHeaderInformation header;
    header.total = content.value(QLatin1StringView("total"));
    header.avaliable_money = content.value(QLatin1StringView("avaliable_money"));
    header.getted_interest = content.value(QLatin1StringView("getted_interest"));
    header.will_interest = content.value(QLatin1StringView("will_interest"));
    return header;
}

namespace {

// The keys an item reads, in the order `itemOf` takes them.
const std::vector<std::string_view> kItemKeys{"taste_id", "title",    "time_limit",  "money",
                                              "rate",     "interest", "taste_status"};

// An item from the text of each key, textOf(k) reading kItemKeys[k].
template <typename TextOf>
TasteCashListInformation itemOf(TextOf &&textOf)
{
    TasteCashListInformation item;
    item.taste_id = textOf(0);
    item.title = textOf(1);
    item.time_limit = textOf(2);
    item.money = textOf(3);
    item.rate = textOf(4);
    item.interest = textOf(5);
    item.taste_status = textOf(6);
    return item;
}

// The keys a movement reads, in the order `movementOf` takes them.
const std::vector<std::string_view> kMovementKeys{"title", "amount", "img_url", "time", "date"};

template <typename TextOf>
ExperienceCashUsedInfoModel movementOf(TextOf &&textOf)
{
    return {textOf(0), textOf(1), textOf(2), textOf(3), textOf(4)};
}

} // namespace

TasteCashListInformation TasteCashListInformation::fromJson(const QJsonObject &element)
{
    return itemOf([&](int k) { return fieldText(element, kItemKeys[size_t(k)]); });
}

ReplyRows TasteCashListInformation::emptyRows()
{
    return rewards::listRows(kItemKeys);
}

TasteCashListInformation TasteCashListInformation::fromRow(const ReplyRows &rows, qsizetype row)
{
    return itemOf([&](int k) { return rows.text(row, k); });
}

QList<TasteCashListInformation> TasteCashListInformation::listFromJson(const QJsonValue &content)
{
    return rewards::recordsFromJson<TasteCashListInformation>(content);
}

QString TasteCashListInformation::moneyText() const
{
    return platform::format(QStringLiteral("%d"), platform::intValueOfText(money));
}

TasteButton TasteButton::forStatus(const QString &tasteStatus)
{
    using A = Action;
    switch (platform::intValueOfText(tasteStatus)) {
    case 0: return {QStringLiteral("立即使用"), kit::theme::kAccent, A::Use, false};
    case 1: return {QStringLiteral("计息中"), kit::theme::kIdleButton, A::None, false};
    case 2: return {QStringLiteral("领取收益"), kit::theme::kAmount, A::Collect, false};
    case 3: return {QStringLiteral("已领取"), kit::theme::kIdleButton, A::None, true};
    case 4: return {QStringLiteral("已过期"), kit::theme::kIdleButton, A::None, false};
    case 5: return {QStringLiteral("不存在"), QColor(), A::None, false};
    case 6: return {QStringLiteral("分享体验金"), kit::theme::kAccent, A::Share, false};
    case 7: return {QStringLiteral("立即使用"), kit::theme::kAccent, A::Locked, false};
    default: return {};
    }
}

std::optional<int> tasteHeaderInset(int y)
{
    if (y < 0)
        return std::nullopt;
    return y <= 200 ? -y : -200;
}

QJsonObject contentObject(const QJsonValue &content)
{
    if (content.isObject())
        return content.toObject();
    if (content.isString())
        return QJsonDocument::fromJson(content.toString().toUtf8()).object();
    return {};
}

ExperienceCashUsedInfoModel ExperienceCashUsedInfoModel::fromJson(const QJsonObject &element)
{
    return movementOf([&](int k) { return fieldText(element, kMovementKeys[size_t(k)]); });
}

ReplyRows ExperienceCashUsedInfoModel::emptyRows()
{
    return rewards::listRows(kMovementKeys);
}

ExperienceCashUsedInfoModel ExperienceCashUsedInfoModel::fromRow(const ReplyRows &rows, qsizetype row)
{
    return movementOf([&](int k) { return rows.text(row, k); });
}

QList<ExperienceCashUsedInfoModel> ExperienceCashUsedInfoModel::listFromJson(const QJsonValue &content)
{
    return rewards::recordsFromJson<ExperienceCashUsedInfoModel>(content);
}

ExperienceUsedRow ExperienceUsedRow::of(const ExperienceCashUsedInfoModel &model)
{
    const double seconds = std::trunc(platform::doubleValueOfText(model.time));
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(platform::truncateToInt64(seconds), QTimeZone(8 * 3600));
    const QStringList parts = moment.toString(QStringLiteral("yyyy-MM-dd/HH:mm")).split(QLatin1Char('/'));
    ExperienceUsedRow row;
    row.dayLabel = model.date;
    row.timeLabel = parts.value(1);
    row.useCashDescription = parts.value(0) + model.title;
    row.changeCashCount = model.amount;
    switch (platform::intValueOfText(model.img_url)) {
    case 1: row.kind = Kind::Received; break;
    case 0: row.kind = Kind::Used; break;
    default: row.kind = Kind::Other; break;
    }
    return row;
}
