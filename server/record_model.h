#pragma once
// The record models the request managers map replies into: a fund record,
// whose setters turn status codes into display texts, and a bank card of the
// recharge and withdrawal card list. A list of fund records keeps its reply's
// rows in the compact columns of the server's list reader
// (server/reply_rows.h) and makes a record when it is read.

#include "server/reply_rows.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// One fund record: a recharge, a withdrawal or a money-detail entry.
class VLKRecordMode final
{
public:
    // One record per object of a JSON list, in order; a value that is not a
    // list gives no records. A reply key the record lacks leaves its field
    // empty, and so does JSON null.
    [[nodiscard]] static QList<VLKRecordMode> listFromJson(const QJsonValue &list);
    [[nodiscard]] static VLKRecordMode fromJson(const QJsonObject &object);
    // For VLKRecordList: rows of the reply keys a record reads (elements that
    // are not objects are skipped), and the record of one row.
    [[nodiscard]] static ReplyRows emptyRows();
    [[nodiscard]] static VLKRecordMode fromRow(const ReplyRows &rows, qsizetype row);

    [[nodiscard]] QString remark() const { return m_remark; }
    [[nodiscard]] QString addtime() const { return m_addtime; }
    [[nodiscard]] QString payment_status() const { return m_payment_status; }
    [[nodiscard]] QString recharge_money() const { return m_recharge_money; }
    [[nodiscard]] QString total() const { return m_total; }
    [[nodiscard]] QString finance_status() const { return m_finance_status; }
    [[nodiscard]] QString bankname() const { return m_bankname; }
    [[nodiscard]] QString typeName() const { return m_typeName; }
    [[nodiscard]] QString money() const { return m_money; }
    [[nodiscard]] QString created_time() const { return m_created_time; }
    [[nodiscard]] QString status() const { return m_status; }

    void setRemark(const QString &value) { m_remark = value; }
    void setAddtime(const QString &value) { m_addtime = value; }
    // "1" gives "到账", any other code "充值未到账".
    void setPayment_status(const QString &code);
    void setRecharge_money(const QString &value) { m_recharge_money = value; }
    void setTotal(const QString &value) { m_total = value; }
    // "1" gives "待审核", "2" "通过"; any other code leaves the field as it was.
    void setFinance_status(const QString &code);
    void setBankname(const QString &value) { m_bankname = value; }
    void setTypeName(const QString &value) { m_typeName = value; }
    void setMoney(const QString &value) { m_money = value; }
    void setCreated_time(const QString &value) { m_created_time = value; }
    // "1" "提现成功", "0" "审核中，24小时之内到账", "2" "提现失败", else "提现复审中".
    void setStatus(const QString &code);

private:
    QString m_remark;
    QString m_addtime;
    QString m_payment_status;
    QString m_recharge_money;
    QString m_total;
    QString m_finance_status;
    QString m_bankname;
    QString m_typeName;
    QString m_money;
    QString m_created_time;
    QString m_status;
};

// The fund records of one or more list replies, in order, each made when
// its row is read exactly as fromJson maps the row's object.
using VLKRecordList = ReplyModelList<VLKRecordMode>;

// One bank card. Every field comes from the key of its own name, so ID only
// from a key "ID" and not from "id".
class VLKRechargeCardMode final
{
public:
    [[nodiscard]] static QList<VLKRechargeCardMode> listFromJson(const QJsonValue &list);
    [[nodiscard]] static VLKRechargeCardMode fromJson(const QJsonObject &object);
    // For VLKRechargeCardList, as VLKRecordMode's.
    [[nodiscard]] static ReplyRows emptyRows();
    [[nodiscard]] static VLKRechargeCardMode fromRow(const ReplyRows &rows, qsizetype row);

    [[nodiscard]] QString ID() const { return m_ID; }
    [[nodiscard]] QString user_id() const { return m_user_id; }
    [[nodiscard]] QString bankcard() const { return m_bankcard; }
    [[nodiscard]] QString bank() const { return m_bank; }
    // "2" marks the quick-pay card.
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] QString bankname() const { return m_bankname; }

    void setID(const QString &value) { m_ID = value; }
    void setUser_id(const QString &value) { m_user_id = value; }
    void setBankcard(const QString &value) { m_bankcard = value; }
    void setBank(const QString &value) { m_bank = value; }
    void setStatus(const QString &value) { m_status = value; }
    void setBankname(const QString &value) { m_bankname = value; }

private:
    QString m_ID;
    QString m_user_id;
    QString m_bankcard;
    QString m_bank;
    QString m_status;
    QString m_bankname;
};

// The cards of a card-list reply, each made when its row is read.
using VLKRechargeCardList = ReplyModelList<VLKRechargeCardMode>;
