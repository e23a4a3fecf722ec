/*
 * Maps fund records and bank cards from reply data through one table per model, which pairs each
 * reply key with the setter of a text field. fromJson reads a QJsonObject and fromRow reads one
 * row of ReplyRows, and both go through mapped, so the two paths call the same setters in table
 * order and skip the same values. emptyRows builds ReplyRows from the table's keys in the same
 * order, which is why fromRow can ask for column k for field k. listFromJson walks a JSON list and
 * maps each object element with fromJson.
 */
#include "server/record_model.h"

#include "platform/core/values.h"

#include <QJsonArray>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// A text field of a model and the reply key that fills it.
template <typename Model>
struct Field
{
    // A view of a string literal, so the table can stay constexpr.
    std::string_view key;
    // A pointer to a member function; mapped calls it through std::invoke on the model it is
    // building.
    void (Model::*setter)(const QString &);
};

// Entry order matters: fromRow reads column k for entry k, and emptyRows names its columns in this
// same order, so an entry is added or moved as a whole.
constexpr Field<VLKRecordMode> kRecordFields[] = {
    {"remark", &VLKRecordMode::setRemark},
    {"addtime", &VLKRecordMode::setAddtime},
    {"payment_status", &VLKRecordMode::setPayment_status},
    {"recharge_money", &VLKRecordMode::setRecharge_money},
    {"total", &VLKRecordMode::setTotal},
    {"finance_status", &VLKRecordMode::setFinance_status},
    {"bankname", &VLKRecordMode::setBankname},
    {"typename", &VLKRecordMode::setTypeName},
    {"money", &VLKRecordMode::setMoney},
    {"created_time", &VLKRecordMode::setCreated_time},
    {"status", &VLKRecordMode::setStatus},
};

// The same shape for bank cards; here "status" reaches a plain setter that stores the code as it
// is, with no status-text mapping.
constexpr Field<VLKRechargeCardMode> kCardFields[] = {
    {"ID", &VLKRechargeCardMode::setID},
    {"user_id", &VLKRechargeCardMode::setUser_id},
    {"bankcard", &VLKRechargeCardMode::setBankcard},
    {"bank", &VLKRechargeCardMode::setBank},
    {"status", &VLKRechargeCardMode::setStatus},
    {"bankname", &VLKRechargeCardMode::setBankname},
};

// The key list takes N from the array type, so it always holds one key per field, in table order.
template <typename Model, size_t N>
std::vector<std::string_view> keysOf(const Field<Model> (&fields)[N])
{
    std::vector<std::string_view> keys;
    keys.reserve(N);
    for (const Field<Model> &field : fields)
        keys.push_back(field.key);
    return keys;
}

// Fills a model the way the mapper does: a text, number or boolean arrives
// as its text (platform::describe); a missing key, null or a nested object
// or list assigns nothing, so the field's setter does not run. `textOf(k)`
// reads the value of field number k.
template <typename Model, size_t N, typename TextOf>
Model mapped(const Field<Model> (&fields)[N], TextOf &&textOf)
{
    Model model;
    // Fields are visited once each, in table order, and textOf decides for each one whether its
    // setter runs.
    for (size_t k = 0; k < N; ++k) {
        // An empty optional skips the setter, so the field keeps the default of a freshly made
        // model.
        if (const std::optional<QString> text = textOf(k))
            std::invoke(fields[k].setter, model, *text);
    }
    return model;
}

template <typename Model, size_t N>
Model fromObject(const Field<Model> (&fields)[N], const QJsonObject &object)
{
    return mapped(fields, [&](size_t k) -> std::optional<QString> {
        const std::string_view key = fields[k].key;
        // The key is passed with its explicit length, so the lookup does not depend on a
        // terminator.
        const QJsonValue value = object.value(QLatin1StringView(key.data(), qsizetype(key.size())));
        // This is the same rule as ReplyColumn::scalarTextAt, so a record read from JSON and one
        // read from a row agree: strings, numbers and booleans become texts, while {"a":1} or []
        // leave the field untouched.
        if (value.isString() || value.isDouble() || value.isBool())
            return platform::describe(value);
        return std::nullopt;
    });
}

template <typename Model>
QList<Model> mapList(const QJsonValue &list)
{
    QList<Model> models;
    // Anything but a JSON list, null and undefined included, gives an empty list rather than an
    // error.
    if (!list.isArray())
        return models;
    const QJsonArray array = list.toArray();
    models.reserve(array.size());
    for (const QJsonValue &element : array) {
        // Elements that are not objects are dropped, so [ {..}, 3, {..} ] gives two models.
        if (element.isObject())
            models.append(Model::fromJson(element.toObject()));
    }
    return models;
}

} // namespace

QList<VLKRecordMode> VLKRecordMode::listFromJson(const QJsonValue &list)
{
    return mapList<VLKRecordMode>(list);
}

VLKRecordMode VLKRecordMode::fromJson(const QJsonObject &object)
{
    return fromObject(kRecordFields, object);
}

ReplyRows VLKRecordMode::emptyRows()
{
    // The columns are named by kRecordFields' keys in table order, the layout fromRow relies on.
    return ReplyRows(keysOf(kRecordFields));
}

VLKRecordMode VLKRecordMode::fromRow(const ReplyRows &rows, qsizetype row)
{
    // Column index k matches kRecordFields[k] because emptyRows built the rows from the same
    // table.
    return mapped(kRecordFields, [&](size_t k) { return rows.scalarText(row, int(k)); });
}

void VLKRecordMode::setPayment_status(const QString &code)
{
    // Only the exact text "1" gives the first text; anything else, the empty string included,
    // gives the second, so the field is always written once the setter runs.
    m_payment_status = code == QLatin1String("1") ? QStringLiteral("到账") : QStringLiteral("充值未到账");
}

void VLKRecordMode::setFinance_status(const QString &code)
{
    // An unknown code writes nothing here, so the field keeps whatever it held before.
    if (code == QLatin1String("1"))
        m_finance_status = QStringLiteral("待审核");
    else if (code == QLatin1String("2"))
        m_finance_status = QStringLiteral("通过");
}

void VLKRecordMode::setStatus(const QString &code)
{
    // Every code other than "0", "1" and "2" falls to the last branch, so the field is always
    // overwritten.
    if (code == QLatin1String("1"))
        m_status = QStringLiteral("提现成功");
    else if (code == QLatin1String("0"))
        m_status = QStringLiteral("审核中，24小时之内到账");
    else if (code == QLatin1String("2"))
        m_status = QStringLiteral("提现失败");
    else
        m_status = QStringLiteral("提现复审中");
}

QList<VLKRechargeCardMode> VLKRechargeCardMode::listFromJson(const QJsonValue &list)
{
    return mapList<VLKRechargeCardMode>(list);
}

VLKRechargeCardMode VLKRechargeCardMode::fromJson(const QJsonObject &object)
{
    return fromObject(kCardFields, object);
}

ReplyRows VLKRechargeCardMode::emptyRows()
{
    return ReplyRows(keysOf(kCardFields));
}

VLKRechargeCardMode VLKRechargeCardMode::fromRow(const ReplyRows &rows, qsizetype row)
{
    // As for records, column k is kCardFields[k] because emptyRows used the same table.
    return mapped(kCardFields, [&](size_t k) { return rows.scalarText(row, int(k)); });
}
