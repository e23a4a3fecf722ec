#include "server/record_model.h"

#include "platform/core/values.h"

#include <QJsonArray>
#include <functional>

namespace {

// Assigns a reply value to a text field the way the mapper does: a number
// arrives as its text; a missing key, null or a nested object or list assigns
// nothing, so the field's setter does not run.
template <typename Model>
void assign(Model &model, const QJsonObject &object, const char *key, void (Model::*setter)(const QString &))
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isString() || value.isDouble() || value.isBool())
        std::invoke(setter, model, platform::describe(value));
}

template <typename Model>
QList<Model> mapList(const QJsonValue &list)
{
    QList<Model> models;
    if (!list.isArray())
        return models;
    const QJsonArray array = list.toArray();
    models.reserve(array.size());
    for (const QJsonValue &element : array) {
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
    VLKRecordMode record;
    assign(record, object, "remark", &VLKRecordMode::setRemark);
    assign(record, object, "addtime", &VLKRecordMode::setAddtime);
    assign(record, object, "payment_status", &VLKRecordMode::setPayment_status);
    assign(record, object, "recharge_money", &VLKRecordMode::setRecharge_money);
    assign(record, object, "total", &VLKRecordMode::setTotal);
    assign(record, object, "finance_status", &VLKRecordMode::setFinance_status);
    assign(record, object, "bankname", &VLKRecordMode::setBankname);
    assign(record, object, "typename", &VLKRecordMode::setTypeName);
    assign(record, object, "money", &VLKRecordMode::setMoney);
    assign(record, object, "created_time", &VLKRecordMode::setCreated_time);
    assign(record, object, "status", &VLKRecordMode::setStatus);
    return record;
}

void VLKRecordMode::setPayment_status(const QString &code)
{
    m_payment_status = code == QLatin1String("1") ? QStringLiteral("到账") : QStringLiteral("充值未到账");
}

void VLKRecordMode::setFinance_status(const QString &code)
{
    if (code == QLatin1String("1"))
        m_finance_status = QStringLiteral("待审核");
    else if (code == QLatin1String("2"))
        m_finance_status = QStringLiteral("通过");
}

void VLKRecordMode::setStatus(const QString &code)
{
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
    VLKRechargeCardMode card;
    assign(card, object, "ID", &VLKRechargeCardMode::setID);
    assign(card, object, "user_id", &VLKRechargeCardMode::setUser_id);
    assign(card, object, "bankcard", &VLKRechargeCardMode::setBankcard);
    assign(card, object, "bank", &VLKRechargeCardMode::setBank);
    assign(card, object, "status", &VLKRechargeCardMode::setStatus);
    assign(card, object, "bankname", &VLKRechargeCardMode::setBankname);
    return card;
}
