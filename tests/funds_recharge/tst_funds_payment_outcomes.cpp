// What the recharge screen shows for the ends of a payment that the local
// gateway does not lead to by itself: result codes of the bank-card client
// given through a recording stand-in of its flow, answers the gateway
// garbles or loses, and a payer who cancels or presses Esc while the
// gateway has not answered yet. The balance at the fake server says what
// really happened; the alert must never contradict it.

#include "funds_test_support.h"

#include "devserver/payment_gateway.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/vlk_recharge_view_controller.h"
#include "platform/kit/alert.h"
#include "platform/services/bank_card_payment_client.h"
#include "platform/services/payment_sheet.h"
#include "platform/services/web_cashier_view_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace funds_test;
using test_support::AppFixture;

Q_DECLARE_METATYPE(devserver::Reply)

namespace {

constexpr char kBalance[] = "12580.50";
constexpr char kBalancePaid[] = "12680.50";

VLKRechargeViewController *openRecharge(AppFixture &phone)
{
    signInLocally(phone);
    return open<VLKRechargeViewController>(phone, funds::kRechargeSegue);
}

// Types the amount, picks the channel (0 bank card, 1 web cashier) and
// commits.
void commit(VLKRechargeViewController *screen, const QString &amount, int channelRow)
{
    screen->rechargeMoneyLabel()->setText(amount);
    screen->choosePayMethodNameAction(VLKRechargeViewController::kChannelButtonTagBase + channelRow);
    screen->comitButton(screen->comitButton());
}

// The payment page on screen, of either client.
platform::PaymentSheet *shownSheet(AppFixture &phone)
{
    kit::ViewController *presented = phone.root()->presentedViewController();
    if (auto *card = qobject_cast<platform::BankCardPaymentViewController *>(presented))
        return card->sheet();
    if (auto *cashier = qobject_cast<platform::WebCashierViewController *>(presented))
        return cashier->sheet();
    return nullptr;
}

QStringList labelTexts(QWidget *widget)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// The bank-card flow replaced by a stand-in that records what the client
// was asked to present and ends only when the test says so.
struct RecordingFlow
{
    struct Shown
    {
        kit::ViewController *over = nullptr;
        platform::PaymentOrder order;
        platform::BankCardPaymentViewController::Finished end;
    };
    QList<Shown> shown;

    RecordingFlow()
    {
        platform::BankCardPaymentClient::setFlowStandIn(
            [this](kit::ViewController *over, const platform::PaymentOrder &order,
                   platform::BankCardPaymentViewController::Finished end) {
                shown.append({over, order, std::move(end)});
            });
    }
    ~RecordingFlow() { platform::BankCardPaymentClient::setFlowStandIn({}); }
    Q_DISABLE_COPY_MOVE(RecordingFlow)
};

// The gateway's own handler of `action`, answering `delayMs` late; with
// `lost` its answer never arrives (the connection closes), whatever the
// gateway did.
devserver::Handler lateGateway(const char *action, int delayMs, bool lost)
{
    devserver::Handler real = devserver::paymentGatewayHandler(QString::fromLatin1(action));
    return [real, delayMs, lost](const devserver::Request &request, devserver::DevServer &server) {
        devserver::Reply reply = real(request, server);
        if (lost)
            reply = devserver::Reply::dropped();
        reply.delayMs = delayMs;
        return reply;
    };
}

} // namespace

class TestFundsPaymentOutcomes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resultCodesThroughTheClient_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("7") << 7;
        QTest::newRow("-1") << -1;
    }
    // Codes outside the client's own list reach the screen through the
    // client as "支付异常" with the one button "确认", once however often
    // the flow reports; the order handed over is the signed one, and the
    // form can be committed again.
    void resultCodesThroughTheClient()
    {
        QFETCH(int, code);
        RecordingFlow flow;
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), 0);
        QVERIFY(settle(phone));

        QCOMPARE(flow.shown.size(), 1);
        const RecordingFlow::Shown &first = flow.shown.first();
        QCOMPARE(first.over, screen);
        QVERIFY(first.order.value(QStringLiteral("no_order")).startsWith(QStringLiteral("R1001")));
        QCOMPARE(first.order.value(QStringLiteral("money_order")), QStringLiteral("100"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first.order.value(QStringLiteral("sign"))).hasMatch());
        QVERIFY(alertTexts().isEmpty());

        first.end(code, {{QStringLiteral("ret_msg"), QStringLiteral("不应显示")}});
        first.end(0, {{QStringLiteral("result_pay"), QStringLiteral("SUCCESS")}});
        kit::test::processEvents();
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("结果|支付异常")});
        const auto alert = kit::test::alertWithTag(funds::kPaymentResultAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->buttonTitles, QStringList{QStringLiteral("确认")});
        QVERIFY(kit::test::pressAlertButton(funds::kPaymentResultAlertTag, 0));
        QCOMPARE(topOfAccountTab(phone), screen);
        QCOMPARE(recordField(phone, "use_money"), QString::fromLatin1(kBalance));
        QCOMPARE(lastRecharge(phone).value(QStringLiteral("payment_status")).toString(), QStringLiteral("0"));

        screen->comitButton(screen->comitButton());
        QVERIFY(settle(phone));
        QCOMPARE(flow.shown.size(), 2);
        QVERIFY(flow.shown.last().order.value(QStringLiteral("no_order")) != first.order.value(QStringLiteral("no_order")));
    }

    void gatewayAnswers_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<devserver::Reply>("answer");
        QTest::addColumn<QString>("shown");
        const auto json = [](const char *body) { return test_support::jsonReply(body); };
        const devserver::Reply notJson = devserver::Reply::raw(200, "text/html", "<html>busy</html>");
        const devserver::Reply serverError = devserver::Reply::raw(500, "application/json", "{}");
        QTest::newRow("card: empty answer") << 0 << json("{}") << QStringLiteral("结果|支付异常");
        QTest::newRow("card: not JSON") << 0 << notJson << QStringLiteral("结果|支付异常");
        QTest::newRow("card: server error") << 0 << serverError << QStringLiteral("结果|支付异常");
        QTest::newRow("card: lost") << 0 << devserver::Reply::dropped() << QStringLiteral("结果|支付异常");
        QTest::newRow("cashier: empty answer") << 1 << json("{}") << QStringLiteral("提示|支付结果:支付异常");
        QTest::newRow("cashier: a list") << 1 << devserver::Reply::json(QJsonArray{}) << QStringLiteral("提示|支付结果:支付异常");
        QTest::newRow("cashier: not JSON") << 1 << notJson << QStringLiteral("提示|支付结果:网络异常");
        QTest::newRow("cashier: server error") << 1 << serverError << QStringLiteral("提示|支付结果:网络异常");
        QTest::newRow("cashier: lost") << 1 << devserver::Reply::dropped() << QStringLiteral("提示|支付结果:网络异常");
        QTest::newRow("cashier: its own message")
            << 1 << json("{'retCode':'9999','retMsg':'系统繁忙'}") << QStringLiteral("提示|支付结果:系统繁忙");
    }
    // The pay request answered with something neither client understands,
    // or not at all: the anomaly or network text, never a success or a
    // cancel, and nothing paid.
    void gatewayAnswers()
    {
        QFETCH(int, channel);
        QFETCH(devserver::Reply, answer);
        QFETCH(QString, shown);
        AppFixture phone;
        phone.fx.server().override(channel == 0 ? QStringLiteral("paygate/card/pay") : QStringLiteral("paygate/cashier/pay"),
                                   answer);
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), channel);
        QVERIFY(settle(phone));
        platform::PaymentSheet *sheet = shownSheet(phone);
        QVERIFY(sheet);
        QVERIFY(kit::test::tap(sheet->payButton()));
        QVERIFY(settle(phone));
        QVERIFY(!phone.root()->presentedViewController());
        QCOMPARE(alertTexts(), QStringList{shown});
        QCOMPARE(recordField(phone, "use_money"), QString::fromLatin1(kBalance));
    }

    void cancelWhileTheAnswerIsOut_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("shown");
        QTest::newRow("card, answered late") << 0 << false << QStringLiteral("结果|充值成功,是否去投资？");
        QTest::newRow("card, paid but the answer lost") << 0 << true << QStringLiteral("结果|支付异常");
        QTest::newRow("cashier, answered late") << 1 << false << QStringLiteral("提示|支付结果:支付成功");
        QTest::newRow("cashier, paid but the answer lost") << 1 << true << QStringLiteral("提示|支付结果:网络异常");
    }
    // The gateway takes the payment and answers 1.5 s later, or never. In
    // the meantime the payer clicks pay again, cancel, and presses Esc: one
    // pay request goes out, the page stays with cancel disabled, and what is
    // shown at the end is the gateway's answer (or the lost-answer text),
    // never "cancelled", while the balance has risen.
    void cancelWhileTheAnswerIsOut()
    {
        QFETCH(int, channel);
        QFETCH(bool, lost);
        QFETCH(QString, shown);
        const char *action = channel == 0 ? "card/pay" : "cashier/pay";
        const QString path = QStringLiteral("paygate/") + QLatin1StringView(action);
        AppFixture phone;
        phone.fx.server().override(path, lateGateway(action, 1500, lost));
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), channel);
        QVERIFY(settle(phone));
        QPointer<platform::PaymentSheet> sheet = shownSheet(phone);
        QVERIFY(sheet);
        QVERIFY(sheet->cancelButton()->isEnabled());

        QVERIFY(kit::test::tap(sheet->payButton()));
        kit::test::tap(sheet->payButton());
        kit::test::tap(sheet->cancelButton());
        if (sheet)
            QTest::keyClick(sheet, Qt::Key_Escape);
        QTest::qWait(200);
        QVERIFY(sheet);
        QCOMPARE(shownSheet(phone), sheet.data());
        QVERIFY(!sheet->cancelButton()->isEnabled());
        QVERIFY(alertTexts().isEmpty());
        QCOMPARE(phone.fx.server().requestsTo(path).size(), 1);

        QVERIFY(settle(phone));
        QVERIFY(!phone.root()->presentedViewController());
        QCOMPARE(alertTexts(), QStringList{shown});
        QCOMPARE(recordField(phone, "use_money"), QString::fromLatin1(kBalancePaid));
        QCOMPARE(phone.fx.server().requestsTo(path).size(), 1);
    }

    // Both payment pages show the amount with two decimals, whether it
    // comes as the typed text or as a number from the gateway.
    void amountsWithTwoDecimals()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100.5"), 0);
        QVERIFY(settle(phone));
        QVERIFY(shownSheet(phone));
        QVERIFY(labelTexts(shownSheet(phone)).contains(QStringLiteral("100.50 元")));
        QVERIFY(kit::test::tap(shownSheet(phone)->cancelButton()));
        QVERIFY(settle(phone));
        QVERIFY(kit::test::pressAlertButton(funds::kPaymentResultAlertTag, 0));

        phone.fx.server().override(QStringLiteral("paygate/cashier/trade"),
                                   test_support::jsonReply("{'retCode':'0000','tradeNo':'BF1','amount':50,"
                                                           "'goods':'账户充值','token':'t'}"));
        commit(screen, QStringLiteral("50"), 1);
        QVERIFY(settle(phone));
        QVERIFY(shownSheet(phone));
        QVERIFY(labelTexts(shownSheet(phone)).contains(QStringLiteral("50.00 元")));
    }
};

QTEST_MAIN(TestFundsPaymentOutcomes)
#include "tst_funds_payment_outcomes.moc"
