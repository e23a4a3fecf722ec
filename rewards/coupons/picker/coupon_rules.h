#pragma once
// The coupon picker's rules without widgets: the voucher record of the list
// reply, the voucher cap of an amount, the ticked selection with the choice
// it reports, and the red-packet amount check.

#include "server/reply_record.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class QRegularExpression;

// One voucher of the list reply; every field is text as the reply gives it.
// Same-named keys fill their fields, "id" fills award_id, others are ignored
// (ReplyRecord: fromJson, listFromJson and, for InvestCouponList, emptyRows
// and fromRow).
struct InvestCouponInformation : ReplyRecord<InvestCouponInformation>
{
    QString award_id; // the reply key "id"
    QString award_value;
    QString content;
    QString voucher_remark;
    QString addtime;
    QString endtime;
    QString activity_id;
    QString deltime;
    QString status;
    QString user_id;
    QString userfriend_id;

    [[nodiscard]] static std::span<const ReplyField<InvestCouponInformation>> fields();

    // "%d" of the face value.
    [[nodiscard]] QString faceValueText() const;
    // "yyyy.MM.dd-yyyy.MM.dd" of the issue and expiry times, each read as
    // whole Unix seconds, in the device's time zone.
    [[nodiscard]] QString validityText() const;
};

// The vouchers of one or more list replies, each made when its row is read.
using InvestCouponList = ReplyModelList<InvestCouponInformation>;

// How many yuan of vouchers one investment of `investMoney` may use: the
// amount read as a 32-bit float, / 1000 * 20 in float arithmetic, printed
// "%.f".
class VoucherCap final
{
public:
    explicit VoucherCap(const QString &investMoney);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] int limit() const { return m_limit; }

private:
    QString m_text;
    int m_limit = 0;
};

// The dictionary of the notification "代金券", keys "couponID", "coupon",
// "selFlags", "userCoupon", "uploadDataArr".
struct CouponChoiceInfo
{
    QString couponID;
    QString coupon;
    QVariantList selFlags;
    QStringList userCoupon;
    QStringList uploadDataArr;

    [[nodiscard]] QVariantMap toMap() const;
};

// The voucher selection: one flag per listed voucher by row, the ticked ids
// in the order ticked and their face values.
class CouponSelection final
{
public:
    enum class Tick { Ticked, Unticked, OverCap, NoRow };

    QVariantList selFlags;
    QStringList uploadDataArr;
    QStringList userCoupon;

    // A new list reply: one flag per listed voucher, ticked when its id is
    // among the chosen ids. Chosen ids that the list no longer holds (a
    // voucher spent or expired since) leave the choice with their values,
    // so that the flags, ids and values always describe the same vouchers.
    void takeList(const QList<InvestCouponInformation> &vouchers);

    [[nodiscard]] bool isTicked(int row) const;
    // Ticks or unticks row `row` of `vouchers` within the cap.
    Tick toggle(const QList<InvestCouponInformation> &vouchers, int row, const VoucherCap &cap);

    // What "代金券" reports: ids each followed by ",", the sum of the face
    // values of the chosen ids still listed.
    [[nodiscard]] CouponChoiceInfo choice(const QList<InvestCouponInformation> &vouchers) const;
};

// The red-packet amount typed against the balance: the text the screen keeps
// and whether the balance was exceeded (then the balance's whole yuan).
struct RedPacketAmount
{
    QString money;
    bool overBalance = false;

    // What the amount field takes: ASCII digits with at most one decimal
    // point and two decimals ("", "5", "5.", "5.25"), so that the order and
    // every reader of the amount see one and the same number.
    [[nodiscard]] static const QRegularExpression &pattern();
    [[nodiscard]] static bool isAmountText(const QString &text);
    // The amount as the order carries it: a point with no digit after it is
    // dropped and one with none before it gets a "0" ("5." -> "5",
    // ".5" -> "0.5", "." -> ""), so that what is confirmed is a plain number
    // wherever the typing stopped. Other texts are kept as they are.
    [[nodiscard]] static QString plainText(const QString &amount);

    [[nodiscard]] static RedPacketAmount check(const QString &typed, const QJsonValue &balance);
};

// "<br>" replaced by `lineBreak`.
[[nodiscard]] QString rulesText(const QJsonValue &content, const QString &lineBreak);
