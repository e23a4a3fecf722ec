// The withdrawal screen against the fake server: the card list and picker,
// the SMS-code countdown on the virtual clock, the checks after the fee
// notice, and a withdrawal that lowers the balance and opens the records.

#include "funds_test_support.h"

#include "app/forms/filled_button.h"
#include "devserver/route_support.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/vlk_withdraw_view_controller.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/plain_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace funds_test;
using test_support::AppFixture;

namespace {

VLKWithdrawViewController *openWithdraw(AppFixture &phone, int step = 3)
{
    signInLocally(phone, step);
    return open<VLKWithdrawViewController>(phone, funds::kWithdrawSegue);
}

void fill(VLKWithdrawViewController *screen, const QString &amount, const QString &code)
{
    screen->withdrawCashTextField()->setText(amount);
    screen->identifyCodeTextField()->setText(code);
}

// The fee notice, then "确定".
void commit(VLKWithdrawViewController *screen)
{
    screen->confirm(screen->comitButton());
    QVERIFY(kit::test::pressAlertButton(funds::kResultAlertTag, 1));
}

} // namespace

class TestFundsWithdraw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The balance of the session, the first card (of all bound cards, in
    // reply order) and a code button covered until an amount is typed.
    void loadsBalanceAndCards()
    {
        AppFixture phone;
        phone.fx.server().override(
            QStringLiteral("UserBank/bankList"),
            test_support::jsonReply("{'status':1,'data':[{'bankcard':'6222000011112222333','bankname':'工商银行','status':'1'},"
                                    "{'bankcard':'6228000011112222444','bankname':'农业银行','status':'2'},"
                                    "{'bankcard':'6217000011112222555','bankname':'建设银行','status':'1'}]}"));
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("提现"));
        QCOMPARE(screen->usedMoneyLabel()->text(), QStringLiteral("12580.50"));
        QCOMPARE(screen->cardNumberTextField()->text(), QStringLiteral("6222*********333  工商银行"));
        QCOMPARE(requests(phone, "UserBank/bankList").value(0).param("user_id"), QStringLiteral("1001"));
        QVERIFY(screen->cardTableView()->isHidden());
        QVERIFY(screen->scendLabel()->isVisible());
        QCOMPARE(screen->scendLabel()->text(), QStringLiteral("获取验证码"));
        QVERIFY(!screen->identifyCodeButton()->isEnabled());

        QVERIFY(kit::test::tap(screen->chooseCardButton()));
        QCOMPARE(screen->pickView()->picker()->count(), 3);
        screen->pickView()->picker()->setCurrentRow(1);
        QVERIFY(kit::test::tap(screen->pickView()->confirmButton()));
        QCOMPARE(screen->cardNumber(), QStringLiteral("6228000011112222444"));
        QCOMPARE(screen->cardNumberTextField()->text(), QStringLiteral("6228*********444  农业银行"));
        // The wheel opens at the card shown; a row moved to and cancelled is
        // not taken by the next "完成".
        QVERIFY(kit::test::tap(screen->chooseCardButton()));
        QCOMPARE(screen->pickView()->picker()->currentRow(), 1);
        screen->pickView()->picker()->setCurrentRow(2);
        QVERIFY(kit::test::tap(screen->pickView()->cancelButton()));
        QVERIFY(kit::test::tap(screen->chooseCardButton()));
        QCOMPARE(screen->pickView()->picker()->currentRow(), 1);
        QVERIFY(kit::test::tap(screen->pickView()->confirmButton()));
        QCOMPARE(screen->cardNumber(), QStringLiteral("6228000011112222444"));
    }

    // Without cards the picker does not open and a commit says the form is
    // incomplete.
    void noCardsNoPicker()
    {
        AppFixture phone;
        phone.fx.server().override(QStringLiteral("UserBank/bankList"), test_support::jsonReply("{'status':1,'data':[]}"));
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        QVERIFY(!screen->chooseCardButton()->isEnabled());
        screen->chooseCard(screen->chooseCardButton());
        QVERIFY(!screen->pickView());
        QVERIFY(screen->cardNumberTextField()->text().isEmpty());
        fill(screen, QStringLiteral("100"), QStringLiteral("123456"));
        commit(screen);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("结果|您输入的信息不完整")});
    }

    // The code button follows the amount while no countdown runs; its tap
    // asks for a code and counts 59 ... 1 once a second, whatever the
    // server answers, with amount edits ignored until the 60th tick.
    void codeCountdown()
    {
        AppFixture phone;
        phone.fx.server().override(QStringLiteral("Cash/sendCashSms"), devserver::Reply::dropped());
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        forms::FilledButton *button = screen->identifyCodeButton();
        QLabel *label = screen->scendLabel();
        screen->withdrawCashTextField()->setText(QStringLiteral("100"));
        QVERIFY(label->isHidden());
        QVERIFY(button->isEnabled());
        screen->withdrawCashTextField()->clear();
        QVERIFY(label->isVisible());
        QVERIFY(!button->isEnabled());
        screen->withdrawCashTextField()->setText(QStringLiteral("100"));

        QVERIFY(kit::test::tap(button));
        QVERIFY(settle(phone));
        QCOMPARE(requests(phone, "Cash/sendCashSms").size(), 1);
        QVERIFY(!button->isEnabled());
        kit::test::advance(1000);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QStringLiteral("59秒"));
        QVERIFY(!screen->ButtonClickIsOK());
        QCOMPARE(kit::buttonTitle(button), QString());

        screen->withdrawCashTextField()->clear();
        screen->withdrawCashTextField()->setText(QStringLiteral("5"));
        QVERIFY(!button->isEnabled());
        QVERIFY(label->isVisible());
        kit::test::advance(58000);
        QCOMPARE(label->text(), QStringLiteral("1秒"));
        kit::test::advance(1000);
        QVERIFY(label->isHidden());
        QVERIFY(button->isEnabled());
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
        QVERIFY(screen->ButtonClickIsOK());
        QCOMPARE(screen->scend(), 60);
        QVERIFY(!screen->timerRuns());

        // A screen popped and deleted during a countdown gets no further
        // tick (under the sanitizers a late tick would be a use after free).
        QVERIFY(kit::test::tap(button));
        kit::test::advance(1000);
        QPointer<VLKWithdrawViewController> gone(screen);
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        kit::test::processEvents();
        QVERIFY(gone.isNull());
        kit::test::advance(60000);
    }

    // A refused code request ends the countdown at once, as its 60th tick
    // would, and says so; an accepted one counts on.
    void codeRefusedEndsTheCountdown()
    {
        AppFixture phone;
        phone.fx.server().override(QStringLiteral("Cash/sendCashSms"),
                                   test_support::jsonReply("{'status':0,'content':'发送失败'}"));
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        forms::FilledButton *button = screen->identifyCodeButton();
        screen->withdrawCashTextField()->setText(QStringLiteral("100"));
        QVERIFY(kit::test::tap(button));
        QVERIFY(settle(phone));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("获取验证码失败")});
        QVERIFY(screen->scendLabel()->isHidden());
        QVERIFY(button->isEnabled());
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("获取验证码"));
        QVERIFY(screen->ButtonClickIsOK());
        QCOMPARE(screen->scend(), 60);
        QVERIFY(!screen->timerRuns());

        // Asked again and accepted, the countdown runs its 60 seconds.
        phone.fx.server().clearOverrides();
        kit::test::advance(1000);
        QVERIFY(kit::test::tap(button));
        QVERIFY(settle(phone));
        kit::test::advance(1000);
        QCOMPARE(screen->scendLabel()->text(), QStringLiteral("59秒"));
        QVERIFY(!button->isEnabled());
        QVERIFY(screen->timerRuns());
    }

    void checks_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("over the balance, no code") << "20000" << QString() << QStringLiteral("您的可用余额不足");
        QTest::newRow("no amount") << QString() << "123456" << QStringLiteral("您输入的信息不完整");
        QTest::newRow("under one yuan") << "0.5" << "123456" << QStringLiteral("提现金额不得小于1元");
    }
    // After the fee notice, the first failed check shows in "结果" and
    // nothing is sent; "取消" on the notice does nothing.
    void checks()
    {
        QFETCH(QString, amount);
        QFETCH(QString, code);
        QFETCH(QString, message);
        AppFixture phone;
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        fill(screen, amount, code);
        screen->confirm(screen->comitButton());
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|【若您未进行投资，该次提现将收取0.5%的手续费】")});
        QVERIFY(kit::test::pressAlertButton(funds::kResultAlertTag, 0));
        QVERIFY(alertTexts().isEmpty());
        commit(screen);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("结果|") + message});
        QVERIFY(settle(phone));
        QVERIFY(requests(phone, "Cash/cashAction").isEmpty());
    }

    // A withdrawal goes out with the full card number, lowers the balance
    // at the server, refreshes the account summary and offers the records;
    // the commit button rests until the reply.
    void withdrawalSubmitted()
    {
        AppFixture phone;
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        fill(screen, QStringLiteral("200"), QStringLiteral("123456"));
        phone.fx.sendSmsCode(devserver::sms::kWithdrawal);
        const int summaries = int(requests(phone, "MyAccountApi/showMyAccount").size());
        commit(screen);
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在提交,请稍后")});
        QVERIFY(!screen->comitButton()->isEnabled());
        QVERIFY(settle(phone));
        const QList<devserver::Request> sent = requests(phone, "Cash/cashAction");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().form, (QMap<QString, QString>{{"cash_money", "200"},
                                                            {"phonecode", "123456"},
                                                            {"bank", "6222021234567890123"}}));
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12380.50"));
        QCOMPARE(requests(phone, "MyAccountApi/showMyAccount").size(), summaries + 1);
        const auto alert = kit::test::alertWithTag(funds::kWithdrawSubmittedAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title + QLatin1Char('|') + alert->message, QStringLiteral("提示|提现申请已提交成功，是否去投资列表？"));
        QCOMPARE(alert->buttonTitles, (QStringList{QStringLiteral("提现记录"), QStringLiteral("确定")}));
        QVERIFY(screen->comitButton()->isEnabled());
        // Esc leaves the alert alone: its cancel button opens the records.
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(settle(phone));
        QVERIFY(kit::test::alertWithTag(funds::kWithdrawSubmittedAlertTag));
        QCOMPARE(topOfAccountTab(phone), screen);

        QVERIFY(kit::test::pressAlertButton(funds::kWithdrawSubmittedAlertTag, 0));
        kit::ViewController *records = topOfAccountTab(phone);
        QCOMPARE(records->className(), QStringLiteral("VLKRechargeRecordTableViewController"));
        QCOMPARE(records->property("from").toString(), QStringLiteral("提现记录"));

        // "确定" returns to the root and shows the product list.
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        kit::test::processEvents();
        phone.fx.sendSmsCode(devserver::sms::kWithdrawal);
        commit(screen);
        QVERIFY(settle(phone));
        phone.fx.clearPosted();
        QVERIFY(kit::test::pressAlertButton(funds::kWithdrawSubmittedAlertTag, 1));
        QCOMPARE(phone.tab(kAccountTab)->viewControllers().size(), 1);
        QVERIFY(phone.fx.postedNames().contains(QStringLiteral("先去逛逛")));
        QCOMPARE(phone.root()->selectedIndex(), 1);
    }

    // A double click on the fee notice's "确定": the first click withdraws
    // and the success alert opens with its own "确定" under the pointer;
    // the second click does not take it (it would leave for the product
    // list unseen). A click of its own does.
    void doubleClickOnTheNoticeLeavesTheSuccessShown()
    {
        AppFixture phone;
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        fill(screen, QStringLiteral("200"), QStringLiteral("123456"));
        phone.fx.sendSmsCode(devserver::sms::kWithdrawal);
        QVERIFY(kit::test::clickThroughWindow(screen->comitButton()));
        const auto confirmButton = [] {
            const auto overlays = kit::Application::shared().keyWindow()->findChildren<QWidget *>(QStringLiteral("alertOverlay"));
            QAbstractButton *found = nullptr;
            for (QAbstractButton *button : overlays.isEmpty() ? QList<QAbstractButton *>()
                                                             : overlays.last()->findChildren<QAbstractButton *>()) {
                if (kit::buttonTitle(button) == QStringLiteral("确定"))
                    found = button;
            }
            return found;
        };
        QAbstractButton *noticeConfirm = confirmButton();
        QVERIFY(noticeConfirm);
        QWidget *window = noticeConfirm->window();
        const QPoint at = noticeConfirm->mapTo(window, noticeConfirm->rect().center());
        bool successUnderPointer = false;
        QVERIFY(kit::test::doubleClickThroughWindow(noticeConfirm, [&] {
            settle(phone);
            successUnderPointer = kit::test::alertWithTag(funds::kWithdrawSubmittedAlertTag)
                                  && window->childAt(at) == confirmButton();
        }));
        QVERIFY(successUnderPointer);
        QCOMPARE(requests(phone, "Cash/cashAction").size(), 1);
        QVERIFY(kit::test::alertWithTag(funds::kWithdrawSubmittedAlertTag));
        QCOMPARE(topOfAccountTab(phone), screen);

        QVERIFY(kit::test::clickThroughWindow(confirmButton()));
        QVERIFY(!kit::test::alertWithTag(funds::kWithdrawSubmittedAlertTag));
        QCOMPARE(phone.tab(kAccountTab)->viewControllers().size(), 1);
        QCOMPARE(phone.root()->selectedIndex(), 1);
    }

    // A reply slower than the waiting toast: the commit button stays
    // without touches until it arrives, so one tap sends one withdrawal;
    // the late reply still shows its alert and refreshes the summary. A
    // transport failure gives the button back.
    void oneWithdrawalPerTap()
    {
        AppFixture phone;
        phone.fx.server().override(QStringLiteral("Cash/cashAction"), [](const devserver::Request &, devserver::DevServer &) {
            devserver::Reply slow = test_support::jsonReply("{'status':1,'content':'提现申请已提交'}");
            slow.delayMs = 700;
            return slow;
        });
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        fill(screen, QStringLiteral("200"), QStringLiteral("123456"));
        const int summaries = int(requests(phone, "MyAccountApi/showMyAccount").size());
        // Two taps, two fee notices: only the first "确定" sends.
        QVERIFY(kit::test::tap(screen->comitButton()));
        screen->confirm(screen->comitButton());
        QVERIFY(kit::test::pressAlertButton(funds::kResultAlertTag, 1));
        QVERIFY(kit::test::pressAlertButton(funds::kResultAlertTag, 1));
        kit::test::advance(10000);
        QVERIFY(toastTexts(phone).isEmpty());
        QVERIFY(!screen->comitButton()->isEnabled());
        kit::test::tap(screen->comitButton());
        QVERIFY(alertTexts().isEmpty());
        QVERIFY(settle(phone));
        QCOMPARE(requests(phone, "Cash/cashAction").size(), 1);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|提现申请已提交成功，是否去投资列表？")});
        QCOMPARE(requests(phone, "MyAccountApi/showMyAccount").size(), summaries + 1);
        QVERIFY(screen->comitButton()->isEnabled());
        kit::AlertPresenter::instance().dismissAll();

        phone.fx.server().override(QStringLiteral("Cash/cashAction"), devserver::Reply::dropped());
        commit(screen);
        QVERIFY(!screen->comitButton()->isEnabled());
        QVERIFY(settle(phone));
        QVERIFY(screen->comitButton()->isEnabled());
        QVERIFY(toastTexts(phone).isEmpty());
        QVERIFY(alertTexts().isEmpty());
    }

    // Typed without ending the edit, the amount and the code go out as shown.
    void typedTextWithoutReturn()
    {
        AppFixture phone;
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        kit::test::typeText(screen->withdrawCashTextField(), QStringLiteral("150"));
        kit::test::typeText(screen->identifyCodeTextField(), QStringLiteral("123456"));
        QVERIFY(screen->identifyCodeTextField()->hasFocus());
        QVERIFY(kit::test::tap(screen->comitButton()));
        QVERIFY(kit::test::pressAlertButton(funds::kResultAlertTag, 1));
        QVERIFY(settle(phone));
        const QList<devserver::Request> sent = requests(phone, "Cash/cashAction");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().param(QStringLiteral("cash_money")), QStringLiteral("150"));
        QCOMPARE(sent.first().param(QStringLiteral("phonecode")), QStringLiteral("123456"));
    }

    // A refused withdrawal shows the server's message; the form stays.
    void withdrawalRefused()
    {
        AppFixture phone;
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        fill(screen, QStringLiteral("200"), QStringLiteral("000000"));
        commit(screen);
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts().size(), 1);
        QVERIFY(alertTexts().first().startsWith(QStringLiteral("提示|")));
        QVERIFY(!kit::test::alerts().first().tag.value_or(0));
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12580.50"));
        QCOMPARE(screen->withdrawCashTextField()->text(), QStringLiteral("200"));
    }

    // The server's refusals of a code show as its own words: a code not
    // asked for, the fifth wrong one, which voids the code, and an ended
    // session.
    void codeRefusalsAreTold()
    {
        AppFixture phone;
        VLKWithdrawViewController *screen = openWithdraw(phone);
        QVERIFY(screen);
        const auto submitted = [&](const QString &code) {
            kit::AlertPresenter::instance().dismissAll();
            fill(screen, QStringLiteral("200"), code);
            commit(screen);
            return settle(phone) ? alertTexts() : QStringList{QStringLiteral("(not settled)")};
        };
        QCOMPARE(submitted(QStringLiteral("123456")), QStringList{QStringLiteral("提示|验证码已失效，请重新获取")});
        phone.fx.sendSmsCode(devserver::sms::kWithdrawal);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(submitted(QStringLiteral("000000")), QStringList{QStringLiteral("提示|验证码错误")});
        QCOMPARE(submitted(QStringLiteral("000000")), QStringList{QStringLiteral("提示|验证码错误次数过多，请重新获取")});
        QCOMPARE(submitted(QStringLiteral("123456")), QStringList{QStringLiteral("提示|验证码已失效，请重新获取")});

        phone.fx.sendSmsCode(devserver::sms::kWithdrawal);
        phone.fx.server().clock().advanceSecs(30 * 60);
        QCOMPARE(submitted(QStringLiteral("123456")), QStringList{QStringLiteral("提示|请先登录")});
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12580.50"));
    }

    // Below step 3 the gate asks at every appearance; "确定" opens the
    // missing step, "取消" returns to the root.
    void completionGate()
    {
        AppFixture phone;
        VLKWithdrawViewController *screen = openWithdraw(phone, 2);
        QVERIFY(screen);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|您的信息还未填写完整,现在去填写吧？")});
        QVERIFY(kit::test::pressAlertButton(20001, 1));
        QCOMPARE(topOfAccountTab(phone)->className(), QStringLiteral("VLKSetTradePasswordTableViewController"));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(kit::test::alertWithTag(20001));
        QVERIFY(kit::test::pressAlertButton(20001, 0));
        QCOMPARE(phone.tab(kAccountTab)->viewControllers().size(), 1);
    }
};

QTEST_MAIN(TestFundsWithdraw)
#include "tst_funds_recharge_withdraw.moc"
