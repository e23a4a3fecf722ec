// The rules of recharge and withdrawal without widgets: masked texts, the
// offered cards, both forms' checks in their order, the signed bank-card
// order and the payment-result texts.

#include "funds/recharge/recharge_rules.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace funds;

namespace {

// Builds a card for the tests from its number, bank name and status. The bank name is read as
// UTF-8 so that Chinese names survive, while the number and status are read as Latin-1.
VLKRechargeCardMode card(const char *number, const char *bank, const char *status)
{
    VLKRechargeCardMode c;
    c.setBankcard(QString::fromLatin1(number));
    c.setBankname(QString::fromUtf8(bank));
    c.setStatus(QString::fromLatin1(status));
    return c;
}

// Lets JSON be written with single quotes inside C++ literals by turning every ' into " before
// parsing. A text that fails to parse yields an empty object, so no literal may hold an apostrophe
// inside a value.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object();
}

// Gives the MD5 of the UTF-8 bytes as lowercase hex, the same form the signature is later matched
// against: 32 characters from 0-9 and a-f.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Builds a recharge form that passes every check, so each data row can spoil one field and see
// which message comes out. The braces fill RechargeForm's members by position, so reordering its
// members silently shifts these values.
RechargeForm completeForm()
{
    return {true, true, QStringLiteral("6222*********123  中国工商银行"), QStringLiteral("100"),
            QStringLiteral("110***********4321"), QStringLiteral("张三"), QStringLiteral("1")};
}

} // namespace

// Registers the form structs with QMetaType so that QTest data columns can carry them. Without it,
// addColumn and QFETCH on these types would not compile.
Q_DECLARE_METATYPE(funds::RechargeForm)
Q_DECLARE_METATYPE(funds::WithdrawForm)

class TestFundsRechargeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row computes the masked text while the data is built, and the slot only compares. An
    // 18-character identity keeps its first 3 and last 4 characters, and a 15-character one keeps
    // its first 3 and last 1. A 19-digit card keeps 4 and 3, with two spaces before the bank name,
    // and a 7-digit card shows only stars. The picker row shows the full number with one space.
    void maskedTexts_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("18-character identity") << maskedIdentity(QStringLiteral("11010119900101123X"))
                                               << QStringLiteral("110***********123X");
        QTest::newRow("15-character identity") << maskedIdentity(QStringLiteral("110101900101123"))
                                               << QStringLiteral("110***********3");
        QTest::newRow("identity too short to hide") << maskedIdentity(QStringLiteral("110"))
                                                    << QStringLiteral("***********");
        QTest::newRow("19-digit card") << maskedCardText(QStringLiteral("6222021234567890123"), QStringLiteral("工商银行"))
                                       << QStringLiteral("6222*********123  工商银行");
        QTest::newRow("card too short to hide") << maskedCardText(QStringLiteral("6222021"), QStringLiteral("工商银行"))
                                                << QStringLiteral("*********  工商银行");
        QTest::newRow("picker row") << pickerRowText(card("6222021234567890123", "工商银行", "1"))
                                    << QStringLiteral("6222021234567890123 工商银行");
    }
    void maskedTexts()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // The quick-pay card alone when there is one, else every card in order.
    void offeredCards()
    {
        // Two cards here carry status "2", and only the first of them, 5555…, is offered. A second
        // card of that kind is dropped rather than listed.
        const QList<VLKRechargeCardMode> withQuickPay{card("1111222233334444", "A", "1"),
                                                      card("5555666677778888", "B", "2"),
                                                      card("9999000011112222", "C", "2")};
        const QList<VLKRechargeCardMode> offered = offeredRechargeCards(withQuickPay);
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().bankcard(), QStringLiteral("5555666677778888"));

        // None of the statuses "1", "0" or empty triggers the single-card case, so all three cards
        // come back in their input order. An empty list yields an empty list.
        const QList<VLKRechargeCardMode> plain{card("1", "A", "1"), card("2", "B", "0"), card("3", "C", "")};
        QStringList numbers;
        for (const VLKRechargeCardMode &c : offeredRechargeCards(plain))
            numbers.append(c.bankcard());
        QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
        QVERIFY(offeredRechargeCards({}).isEmpty());
    }

    // The rows pin the order of the checks, since a form that fails several checks reports only
    // the first. A default RechargeForm fails everything yet gives the sign-in message. With no
    // card and an amount of 0, the incompleteness message wins over the amount message.
    void rechargeChecks_data()
    {
        QTest::addColumn<RechargeForm>("form");
        QTest::addColumn<QString>("message");
        RechargeForm signedOut;
        QTest::newRow("signed out, empty form") << signedOut << QStringLiteral("请先登录！");
        RechargeForm unticked = completeForm();
        unticked.agreed = false;
        QTest::newRow("agreement unticked") << unticked << QStringLiteral("你输入的信息不完整");
        RechargeForm noCard = completeForm();
        noCard.card.clear();
        noCard.amount = QStringLiteral("0");
        QTest::newRow("no card comes before the amount") << noCard << QStringLiteral("你输入的信息不完整");
        // All of these must be refused: zero, a negative, non-numeric text, NaN, infinity and zero
        // with decimals. So the amount check must reject non-finite values, not only compare
        // against zero.
        for (const char *amount : {"0", "-5", "abc", "nan", "inf", "0.00"}) {
            RechargeForm form = completeForm();
            form.amount = QString::fromLatin1(amount);
            QTest::addRow("amount %s", amount) << form << QStringLiteral("充值金额请大于0");
        }
        // "12abc" passes, so the amount is taken from its leading number and the trailing text is
        // ignored.
        RechargeForm leading = completeForm();
        leading.amount = QStringLiteral("12abc");
        QTest::newRow("leading number passes") << leading << QString();
        RechargeForm noChannel = completeForm();
        noChannel.channelId = QString();
        QTest::newRow("no channel") << noChannel << QStringLiteral("请选择支付方式");
        // Channel "2" is refused like an empty one, while "1" and "8" pass. The channel is
        // therefore checked against a fixed set, not merely for presence.
        RechargeForm unknownChannel = completeForm();
        unknownChannel.channelId = QStringLiteral("2");
        QTest::newRow("a channel this build cannot pay through") << unknownChannel << QStringLiteral("请选择支付方式");
        RechargeForm cashier = completeForm();
        cashier.channelId = QStringLiteral("8");
        QTest::newRow("web cashier") << cashier << QString();
    }
    void rechargeChecks()
    {
        QFETCH(RechargeForm, form);
        QFETCH(QString, message);
        // checkRecharge yields a result that rechargeCheckMessage turns into text, and an empty
        // QString means the form passed.
        QCOMPARE(rechargeCheckMessage(checkRecharge(form)), message);
    }

    void orderParameters()
    {
        // The positional arguments map through toMap onto the server keys payment_type,
        // recharge_money, realname, usercardid and bankcard, in that order.
        const auto bankCard = rechargeOrderParameters(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("张三"),
                                                      QStringLiteral("id"), QStringLiteral("6222"));
        QCOMPARE(bankCard.toMap(), (QMap<QString, QString>{{"payment_type", "1"},
                                                           {"recharge_money", "100"},
                                                           {"realname", QStringLiteral("张三")},
                                                           {"usercardid", "id"},
                                                           {"bankcard", "6222"}}));
        // Even with every other field empty, paymentType is the channel passed in.
        QCOMPARE(rechargeOrderParameters(QStringLiteral("8"), {}, {}, {}, {}).paymentType, QStringLiteral("8"));
    }

    // Only the fixed fields with a value are signed, in their fixed order
    // with the key last; every non-empty field is handed over as text.
    void signedOrder()
    {
        // Traced: name_goods is empty, so it is neither signed nor returned. user_id is outside
        // the signed set, so it is returned as "1001" but left out of the hash. risk_item is null
        // and is signed as the text <null>. money_order's number 100.5 becomes the text "100.5".
        // The signed fields are joined with &, key=K3y is appended last, and the result is hashed
        // with MD5.
        const QJsonObject parameter =
            json("{'money_order':100.5,'busi_partner':'101001','name_goods':'','user_id':1001,'risk_item':null}");
        const QMap<QString, QString> order = partnerSignDic(parameter, QStringLiteral("K3y"));
        const QString hashed = QStringLiteral("busi_partner=101001&money_order=100.5&risk_item=<null>&key=K3y");
        QCOMPARE(order.value("sign"), md5(hashed));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(order.value("sign")).hasMatch());
        QCOMPARE(order.value("key"), QStringLiteral("K3y"));
        QCOMPARE(order.value("money_order"), QStringLiteral("100.5"));
        QCOMPARE(order.value("user_id"), QStringLiteral("1001"));
        QVERIFY(!order.contains("name_goods"));
        // signString on an empty text equals the MD5 of an empty text.
        QCOMPARE(signString(QString()), md5(QString()));

        // A reply without its order or key cannot be signed.
        QVERIFY(readBankCardOrder(json("{'status':1,'content':{'parameter':{'a':'1'},'llpay_config':{'key':'k'}}}")).valid);
        QVERIFY(!readBankCardOrder(json("{'status':1,'content':{'parameter':{'a':'1'},'llpay_config':{}}}")).valid);
        QVERIFY(!readBankCardOrder(json("{'status':1,'content':{'parameter':'x','llpay_config':{'key':'k'}}}")).valid);
        QVERIFY(!readBankCardOrder(json("{'status':1,'content':'x'}")).valid);
    }

    // With code 0, result_pay decides the outcome: each known state has its own text, and a
    // missing result_pay counts as success. Codes 1 to 3 have fixed texts. Code 4 shows the
    // gateway's ret_msg but is always Refused. Any other code, including 7 and -1, is an Anomaly.
    void paymentResults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<PaymentOutcome>("outcome");
        using O = PaymentOutcome;
        // Builds a result map holding only result_pay, the one key read when the code is 0.
        const auto pay = [](const char *state) { return QVariantMap{{"result_pay", QString::fromLatin1(state)}}; };
        QTest::newRow("success") << 0 << pay("SUCCESS") << QStringLiteral("充值成功,是否去投资？") << O::Succeeded;
        QTest::newRow("processing") << 0 << pay("PROCESSING") << QStringLiteral("支付单处理中") << O::Processing;
        QTest::newRow("failure") << 0 << pay("FAILURE") << QStringLiteral("支付单失败") << O::OrderFailed;
        QTest::newRow("refund") << 0 << pay("REFUND") << QStringLiteral("支付单已退款") << O::Refunded;
        QTest::newRow("no result_pay") << 0 << QVariantMap() << QStringLiteral("充值成功,是否去投资？") << O::Succeeded;
        QTest::newRow("failed") << 1 << QVariantMap() << QStringLiteral("支付失败") << O::Failed;
        QTest::newRow("cancelled") << 2 << QVariantMap() << QStringLiteral("支付取消") << O::Cancelled;
        QTest::newRow("init") << 3 << QVariantMap() << QStringLiteral("钱包初始化异常") << O::WalletError;
        QTest::newRow("refused") << 4 << QVariantMap{{"ret_msg", QStringLiteral("签名验证失败")}}
                                 << QStringLiteral("签名验证失败") << O::Refused;
        // The gateway's words decide nothing.
        QTest::newRow("refused in the success's words")
            << 4 << QVariantMap{{"ret_msg", QStringLiteral("充值成功,是否去投资？")}}
            << QStringLiteral("充值成功,是否去投资？") << O::Refused;
        QTest::newRow("code 7") << 7 << QVariantMap() << QStringLiteral("支付异常") << O::Anomaly;
        QTest::newRow("code -1") << -1 << QVariantMap() << QStringLiteral("支付异常") << O::Anomaly;
    }
    // The message and the outcome are computed by two separate functions from the same inputs, so
    // the two must agree on every row.
    void paymentResults()
    {
        QFETCH(int, code);
        QFETCH(QVariantMap, result);
        QFETCH(QString, message);
        QFETCH(PaymentOutcome, outcome);
        QCOMPARE(paymentResultMessage(code, result), message);
        QCOMPARE(paymentOutcome(code, result), outcome);
    }

    void withdrawChecks_data()
    {
        QTest::addColumn<WithdrawForm>("form");
        QTest::addColumn<QString>("message");
        const WithdrawForm ok{QStringLiteral("50"), QStringLiteral("100.00"), QStringLiteral("123456"),
                              QStringLiteral("6222*********123  工商银行"), QStringLiteral("6222021234567890123")};
        // An amount of 150 against the 100.00 in the second field fails on balance even though the
        // code is also cleared. This shows balance is checked before completeness.
        WithdrawForm over = ok;
        over.amount = QStringLiteral("150");
        over.code.clear();
        QTest::newRow("balance comes first") << over << QStringLiteral("您的可用余额不足");
        WithdrawForm empty = ok;
        empty.amount.clear();
        QTest::newRow("empty amount") << empty << QStringLiteral("您输入的信息不完整");
        WithdrawForm noCard = ok;
        noCard.cardNumber = QString();
        QTest::newRow("no card chosen") << noCard << QStringLiteral("您输入的信息不完整");
        // An amount of 0.5 is complete and within balance, yet it falls under the one-yuan
        // minimum.
        WithdrawForm half = ok;
        half.amount = QStringLiteral("0.5");
        QTest::newRow("under one yuan") << half << QStringLiteral("提现金额不得小于1元");
        QTest::newRow("ok") << ok << QString();
    }
    void withdrawChecks()
    {
        QFETCH(WithdrawForm, form);
        QFETCH(QString, message);
        QCOMPARE(withdrawCheckMessage(checkWithdraw(form)), message);
    }

    // 59 down to 1, one a tick; the 60th tick is back at rest.
    void withdrawCountdown()
    {
        // A fresh countdown is at rest, and each tick takes off one second and returns true while
        // it is still counting.
        WithdrawCountdown countdown;
        QVERIFY(countdown.tick());
        QCOMPARE(countdown.labelText(), QStringLiteral("59秒"));
        // The loop runs i from 2 to 59, which is 58 more ticks and 59 in all, leaving the label at
        // 1秒. The next tick returns false and restores kSeconds.
        for (int i = 2; i < 60; ++i)
            QVERIFY(countdown.tick());
        QCOMPARE(countdown.labelText(), QStringLiteral("1秒"));
        QVERIFY(!countdown.tick());
        QCOMPARE(countdown.seconds(), WithdrawCountdown::kSeconds);
    }
};

// Builds a main on QCoreApplication, so the rules run without a display. The moc include is needed
// because the Q_OBJECT test class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFundsRechargeRules)
#include "tst_funds_recharge_rules.moc"
