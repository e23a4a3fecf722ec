// The account area's rules without its screens: the input rules, the SMS-code
// countdown on the virtual clock, the completion gate of all five screens,
// the sign-in and registration checks and the fund overview's rows.

#include "account/cash/cash_detail_rows.h"
#include "account/login/login_rules.h"
#include "account/regist/regist_rules.h"
#include "app/forms/account_step_gate.h"
#include "app/forms/regular.h"
#include "app/forms/sms_code_countdown.h"
#include "platform/core/settings_store.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "tests/support/server_fixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace account;
using namespace forms;

// Registering GateSite and RegistCheck as metatypes lets QTest::addColumn and QFETCH carry them in
// the data-driven tests below; the columns of those types would not compile without it.
Q_DECLARE_METATYPE(forms::GateSite)
Q_DECLARE_METATYPE(account::RegistCheck)

class TestAccountRules : public QObject
{
    Q_OBJECT

    static QString title(const FilledButton &button) { return kit::buttonTitle(&button); }

private Q_SLOTS:
    // The rows probe each edge of the phone rule: exactly eleven characters, a leading 1, ASCII
    // digits only (one full-width digit fails), and nothing after the last digit. A trailing
    // newline fails, so the match must cover the whole string.
    void phoneRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("eleven digits from 1") << "13800138000" << true;
        QTest::newRow("ten digits") << "1380013800" << false;
        QTest::newRow("twelve digits") << "138001380001" << false;
        QTest::newRow("first digit 2") << "23800138000" << false;
        QTest::newRow("a letter among eleven") << "1380013800a" << false;
        QTest::newRow("full-width digit") << QString::fromUtf8("1380013800０") << false;
        QTest::newRow("trailing newline") << "13800138000\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The rule is called on a default-constructed Regular, so it needs no prepared state.
    void phoneRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(Regular().isValidatePhone(text), valid);
    }

    // Both static rules run on every row. The trade-password rule accepts 6 to 20 ASCII letters or
    // digits: five characters, twenty-one, a space or a Chinese character fail. The identity rule
    // accepts only the eighteen-character row, so the 17- and 19-character rows pass as trade
    // passwords yet fail as identities.
    void tradePasswordAndIdentityRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tradePassword");
        QTest::addColumn<bool>("identity");
        QTest::newRow("five") << "abc12" << false << false;
        QTest::newRow("six digits") << "123456" << true << false;
        QTest::newRow("twenty") << QString(20, QLatin1Char('a')) << true << false;
        QTest::newRow("twenty-one") << QString(21, QLatin1Char('a')) << false << false;
        QTest::newRow("space") << "abc 123" << false << false;
        QTest::newRow("chinese") << QString::fromUtf8("abc中123") << false << false;
        QTest::newRow("18 with X") << "11010119900101123X" << true << true;
        QTest::newRow("17") << "11010119900101123" << true << false;
        QTest::newRow("19") << "110101199001011234X" << true << false;
    }
    void tradePasswordAndIdentityRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, tradePassword);
        QFETCH(bool, identity);
        QCOMPARE(Regular::checkPassWord(text), tradePassword);
        QCOMPARE(Regular::isValidateIdentity(text), identity);
    }

    // Email needs a dotted domain and nothing after it. The account rule accepts a five-character
    // mix of Chinese letters, underscore and digits, but rejects three letters, sixteen letters
    // and a hyphen.
    void emailAndAccountRules()
    {
        const Regular rule;
        QVERIFY(rule.isValidateEmail(QStringLiteral("user.name@vlicai.com")));
        QVERIFY(!rule.isValidateEmail(QStringLiteral("user@vlicai")));
        QVERIFY(!rule.isValidateEmail(QStringLiteral("a@b.com extra")));
        QVERIFY(rule.isValidateAccount(QString::fromUtf8("张三_01")));
        QVERIFY(!rule.isValidateAccount(QStringLiteral("abc")));
        QVERIFY(!rule.isValidateAccount(QString(16, QLatin1Char('a'))));
        QVERIFY(!rule.isValidateAccount(QStringLiteral("ab-cd")));
    }

    // Without a button: 59 ticks one second apart, the first at once, the end
    // 59 seconds after the start.
    void countdownTicks()
    {
        // The fixture supplies the virtual clock that advance() drives, so the countdown's timer
        // fires without real time passing.
        kit::test::KitFixture kit;
        SmsCodeCountdown countdown(SmsCodeCountdown::Form::ReplyDriven);
        QSignalSpy ticks(&countdown, &SmsCodeCountdown::ticked);
        QSignalSpy finished(&countdown, &SmsCodeCountdown::finished);
        // start() emits the first tick synchronously, which is why one tick with 59 is already
        // recorded before any time passes.
        countdown.start();
        QCOMPARE(ticks.size(), 1);
        QCOMPARE(ticks.at(0).at(0).toInt(), 59);
        // Worked: the tick at zero shows 59 and each second lowers it by one, so 58 seconds add
        // ticks 58 down to 1, giving 59 ticks with 1 last.
        kit.clock().advance(58 * 1000);
        QCOMPARE(ticks.size(), 59);
        QCOMPARE(ticks.last().at(0).toInt(), 1);
        QCOMPARE(finished.size(), 0);
        // The fifty-ninth second emits finished instead of a tick showing 0, and the countdown
        // reports it is no longer running.
        kit.clock().advance(1000);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!countdown.isRunning());
        // Five more seconds add no tick, so finishing stops the timer rather than leaving it
        // firing.
        kit.clock().advance(5000);
        QCOMPARE(ticks.size(), 59);
        // The title pads the seconds to two digits, so 5 becomes 05秒.
        QCOMPARE(SmsCodeCountdown::titleForSeconds(5), QStringLiteral("05秒"));
        QCOMPARE(SmsCodeCountdown::titleForSeconds(59), QStringLiteral("59秒"));
    }

    // On a button: the titles, the looks while counting and at the end, and
    // the screen's flag.
    void countdownOnButton_data()
    {
        // The caller chooses the colour the button gets at the end: the reply-driven row uses the
        // sign-in screen's ready colour, the ButtonTimer row the general one.
        QTest::addColumn<bool>("replyDriven");
        QTest::addColumn<QColor>("endColour");
        QTest::newRow("sign-in reply") << true << kit::theme::kSignInCodeButtonReady;
        QTest::newRow("buttonTimer") << false << kit::theme::kCodeButtonReady;
    }
    void countdownOnButton()
    {
        QFETCH(bool, replyDriven);
        QFETCH(QColor, endColour);
        kit::test::KitFixture kit;
        QObject screen;
        FilledButton button;
        // ready starts true so that the later check proves startOnButton itself reports false
        // through the callback.
        bool ready = true;
        // setWaiting runs first, as the screens do when they send a code request, before the
        // countdown takes the button over.
        sms_code::setWaiting(&button);
        // startOnButton at once titles the button 59秒, disables it, paints it kInactive and calls
        // the callback with false. The screen object is passed along with the callback.
        SmsCodeCountdown::startOnButton(&button,
                                        replyDriven ? SmsCodeCountdown::Form::ReplyDriven
                                                    : SmsCodeCountdown::Form::ButtonTimer,
                                        endColour, &screen, [&ready](bool value) { ready = value; });
        QCOMPARE(title(button), QStringLiteral("59秒"));
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.backgroundColor(), kit::theme::kInactive);
        QVERIFY(!ready);

        // The field-edit rule leaves a counting button alone, even for a
        // valid form.
        sms_code::followRule(&button, ready, true);
        QVERIFY(!button.isEnabled());

        // Something else enables it: only the reply-driven form disables it
        // again at its next tick.
        button.setEnabled(true);
        // One virtual second produces the next tick and the title 58秒.
        kit.clock().advance(1000);
        QCOMPARE(title(button), QStringLiteral("58秒"));
        // Worked: with replyDriven true the tick disables the button again, so isEnabled is false;
        // in the ButtonTimer form it stays enabled as set.
        QCOMPARE(button.isEnabled(), !replyDriven);

        // 57 more seconds make 58 in all, so the title reads 01秒 and the flag is still false.
        kit.clock().advance(57 * 1000);
        QCOMPARE(title(button), QStringLiteral("01秒"));
        QVERIFY(!ready);
        // The last second restores the 获取验证码 title, enables the button, paints it in endColour and
        // reports true through the callback.
        kit.clock().advance(1000);
        QCOMPARE(title(button), QStringLiteral("获取验证码"));
        QVERIFY(button.isEnabled());
        QCOMPARE(button.backgroundColor(), endColour);
        QVERIFY(ready);
    }

    // A refused request makes the button ready at once in the screen's
    // colour; the flag is not touched.
    void refusedCodeRequest()
    {
        kit::test::KitFixture kit;
        QObject screen;
        FilledButton button;
        bool ready = true;
        sms_code::setWaiting(&button);
        // A false result ends the waiting state without starting a countdown. The button is left
        // enabled in the colour passed in, with the default title.
        sms_code::answerCodeRequest(false, QStringLiteral("发送失败"), &button, kit::theme::kSignInCodeButtonReady,
                                    &screen, [&ready](bool value) { ready = value; });
        QVERIFY(button.isEnabled());
        QCOMPARE(button.backgroundColor(), kit::theme::kSignInCodeButtonReady);
        QCOMPARE(title(button), QStringLiteral("获取验证码"));
        QVERIFY(ready);
        // followRule then repaints by the form's validity alone. False gives kInactive; true gives
        // kCodeButtonReady even though the refusal used the sign-in colour.
        sms_code::followRule(&button, ready, false);
        QCOMPARE(button.backgroundColor(), kit::theme::kInactive);
        sms_code::followRule(&button, ready, true);
        QCOMPARE(button.backgroundColor(), kit::theme::kCodeButtonReady);
    }

    // A screen deleted in the middle of a countdown is no longer told, and a
    // deleted button ends its countdown.
    void countdownOutlivesItsScreen()
    {
        kit::test::KitFixture kit;
        // Both objects are on the heap so the test can delete them mid-countdown. The returned
        // countdown is held in a QPointer to observe its own deletion.
        auto *screen = new QObject;
        auto *button = new FilledButton;
        int calls = 0;
        QPointer<SmsCodeCountdown> countdown = SmsCodeCountdown::startOnButton(
            button, SmsCodeCountdown::Form::ReplyDriven, kit::theme::kCodeButtonReady, screen,
            [&calls](bool) { ++calls; });
        // The single call is the false reported at start.
        QCOMPARE(calls, 1);
        delete screen;
        // Two ticks pass after the screen is gone: the callback stays at one call, yet the button
        // keeps counting 59, 58, 57.
        kit.clock().advance(2000);
        QCOMPARE(calls, 1);
        QCOMPARE(kit::buttonTitle(button), QStringLiteral("57秒"));
        // Deleting the button deletes its countdown too, so the QPointer becomes null. The
        // following minute of virtual time must then touch neither object.
        delete button;
        QVERIFY(countdown.isNull());
        kit.clock().advance(60 * 1000);
    }

    void gateDecisions_data()
    {
        // Each row gives a site's three step segues, returned for 确定 at steps 0 to 2, whether a
        // call with the second argument false asks to sign in, and whether cancel pops to the
        // root.
        QTest::addColumn<GateSite>("site");
        QTest::addColumn<QStringList>("stepSegues");
        QTest::addColumn<bool>("signInFirst");
        QTest::addColumn<bool>("cancelPopsToRoot");
        QTest::newRow("account tab") << GateSite::AccountTab
                                     << QStringList{"firstStep", "secondStep", "thirdStep"} << true << false;
        QTest::newRow("fund overview") << GateSite::FundOverview
                                       << QStringList{"rechargeFirst", "rechargeSecond", "rechargeThird"} << false
                                       << false;
        QTest::newRow("security list") << GateSite::SecurityList
                                       << QStringList{"authentication", "bankCardFirst", "transCodeThird"} << false
                                       << false;
        QTest::newRow("recharge") << GateSite::Recharge
                                  << QStringList{"rechargeFirst", "rechargeSecond", "rechargeThird"} << false << false;
        QTest::newRow("withdrawal") << GateSite::Withdrawal
                                    << QStringList{"withdrawFirst", "withdrawSecond", "withdrawThrid"} << false
                                    << true;
    }
    void gateDecisions()
    {
        QFETCH(GateSite, site);
        QFETCH(QStringList, stepSegues);
        QFETCH(bool, signInFirst);
        QFETCH(bool, cancelPopsToRoot);
        // With the second argument true, step 3 proceeds at every site, while steps 0 to 2 ask the
        // user to complete the missing step.
        QCOMPARE(AccountStepGate::decide(site, true, 3), GateDecision::Proceed);
        for (int step = 0; step < 3; ++step) {
            QCOMPARE(AccountStepGate::decide(site, true, step), GateDecision::AskToComplete);
            // Answer 1 (确定) yields the segue for that step without popping. Answer 0 yields no
            // segue, and pops to the root only where the row says so, which among these rows is
            // only withdrawal.
            QCOMPARE(AccountStepGate::answerFor(site, 1, step), (GateAnswer{stepSegues.at(step), false}));
            QCOMPARE(AccountStepGate::answerFor(site, 0, step), (GateAnswer{{}, cancelPopsToRoot}));
        }
        // "确定" at a step outside 0 to 2 does nothing.
        QVERIFY(AccountStepGate::answerFor(site, 1, 3).isEmpty());
        // With the second argument false, only the account tab answers SignIn and names the login
        // segue; every other site proceeds with an empty segue.
        QCOMPARE(AccountStepGate::decide(site, false, 3),
                 signInFirst ? GateDecision::SignIn : GateDecision::Proceed);
        QCOMPARE(AccountStepGate::signInSegue(site), signInFirst ? QStringLiteral("login") : QString());
    }

    // Arguments are name, password, whether the code row shows, and the code. An empty name or
    // password gives AskForAccount before the code is looked at. With the row shown an empty code
    // gives AskForCode; without the row the code is ignored.
    void loginForm()
    {
        QCOMPARE(checkLoginForm({}, QStringLiteral("p"), true, {}), LoginCheck::AskForAccount);
        QCOMPARE(checkLoginForm(QStringLiteral("n"), {}, false, {}), LoginCheck::AskForAccount);
        QCOMPARE(checkLoginForm(QStringLiteral("n"), QStringLiteral("p"), true, {}), LoginCheck::AskForCode);
        QCOMPARE(checkLoginForm(QStringLiteral("n"), QStringLiteral("p"), false, {}), LoginCheck::Send);
        QCOMPARE(checkLoginForm(QStringLiteral("n"), QStringLiteral("p"), true, QStringLiteral("1")), LoginCheck::Send);
    }

    // "faulse" is written "%d" and read as the text's integer value; absent
    // is 0.
    void storedFailureCount()
    {
        // An in-memory store keeps the test away from any settings on disk.
        const auto settings = platform::SettingsStore::inMemory();
        QCOMPARE(storedFaulse(*settings), 0);
        storeFaulse(*settings, 5);
        QCOMPARE(settings->objectForKey(QStringLiteral("faulse")).toString(), QStringLiteral("5"));
        QCOMPARE(storedFaulse(*settings), 5);
        // The code row appears from five stored failures upward; four is still below the
        // threshold.
        QVERIFY(needsCodeRow(5));
        QVERIFY(!needsCodeRow(4));
        // setObject takes the value first, then the key. The text 7x is read by its leading
        // integer, giving 7.
        settings->setObject(QStringLiteral("7x"), QStringLiteral("faulse"));
        QCOMPARE(storedFaulse(*settings), 7);
        // Forgetting removes the key rather than storing 0, so a later read falls back to the
        // absent case.
        forgetFaulse(*settings);
        QVERIFY(!settings->contains(QStringLiteral("faulse")));
    }

    // The first failing check wins, in the order agreement, code, fields,
    // passwords.
    void registCheckOrder_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::addColumn<int>("codeStatus");
        QTest::addColumn<QStringList>("fields"); // name, password, code, again
        QTest::addColumn<RegistCheck>("check");
        // A form whose name, password, code and repeat all pass, used where only the agreement or
        // code status varies.
        const QStringList full{"13900001111", "abc123", "123456", "abc123"};
        QTest::newRow("unticked, empty form") << false << 0 << QStringList{"", "", "", ""} << RegistCheck::Agreement;
        QTest::newRow("no code asked, empty form") << true << 0 << QStringList{"", "", "", ""}
                                                   << RegistCheck::CodeNotRequested;
        // Even a full form fails with CodeNotRequested while the code status is 0, so that check
        // comes before the fields are examined.
        QTest::newRow("code refused") << true << 0 << full << RegistCheck::CodeNotRequested;
        QTest::newRow("code never typed") << true << 1 << QStringList{"13900001111", "abc123", "", "abc123"}
                                          << RegistCheck::Incomplete;
        // An empty repeat is Incomplete, not PasswordsDiffer, since the field check runs before
        // the comparison.
        QTest::newRow("no repeat") << true << 1 << QStringList{"13900001111", "abc123", "123456", ""}
                                   << RegistCheck::Incomplete;
        QTest::newRow("passwords differ") << true << 1 << QStringList{"13900001111", "abc123", "123456", "abc124"}
                                          << RegistCheck::PasswordsDiffer;
        QTest::newRow("complete") << true << 1 << full << RegistCheck::Send;
    }
    void registCheckOrder()
    {
        QFETCH(bool, agreed);
        QFETCH(int, codeStatus);
        QFETCH(QStringList, fields);
        QFETCH(RegistCheck, check);
        // RegistForm is built in the order agreement, code status, name, password, code, repeat,
        // which must match the fields column.
        const RegistForm form{agreed, codeStatus, fields.at(0), fields.at(1), fields.at(2), fields.at(3)};
        QCOMPARE(checkRegistForm(form), check);
    }

    void registCodeButtonRule()
    {
        const QString phone = QStringLiteral("13900001111");
        const QString a = QStringLiteral("abc123");
        const QString b = QStringLiteral("abc124");
        // Editing the name with two different passwords enables the button;
        // editing a password does not.
        QVERIFY(registCodeButtonValid(phone, a, b, false));
        // The fourth argument true marks a password edit, which requires the two passwords to
        // match. False accepts differing passwords but still rejects an empty repeat. A ten-digit
        // name fails even with matching passwords.
        QVERIFY(!registCodeButtonValid(phone, a, b, true));
        QVERIFY(registCodeButtonValid(phone, a, a, true));
        QVERIFY(!registCodeButtonValid(phone, a, {}, false));
        QVERIFY(!registCodeButtonValid(QStringLiteral("1390000111"), a, a, true));
    }

    void userDicAndGrantText()
    {
        // The dictionary copies name and password and takes userId as the given value.
        const QJsonObject dic = registUserDic(QStringLiteral("139"), QStringLiteral("pw"), QJsonValue(QStringLiteral("1002")));
        QCOMPARE(dic, test_support::json("{'userName':'139','userPassword':'pw','userId':'1002'}"));
        // An undefined userId leaves the key out instead of storing a null.
        QVERIFY(!registUserDic(QStringLiteral("139"), QStringLiteral("pw"), QJsonValue(QJsonValue::Undefined))
                     .contains(QStringLiteral("userId")));
        // On success the grant's description is shown. On failure plain-text content is shown as
        // is, while object content gives the fixed failure message.
        QCOMPARE(grantDescription(true, test_support::json("{'money':'5000','description':'恭喜'}")),
                 QString::fromUtf8("恭喜"));
        QCOMPARE(grantDescription(false, test_support::text("活动已结束")), QString::fromUtf8("活动已结束"));
        // A grant without a description shows no message, not "(null)"; only
        // a refused one says that the request failed.
        QCOMPARE(grantDescription(true, test_support::json("{'money':'5000'}")), QString());
        QCOMPARE(grantDescription(false, test_support::json("{'money':'5000'}")), QString::fromUtf8("请求失败，请稍后重试"));
        // An empty first password gives Nothing whatever the second holds; otherwise the two are
        // compared.
        QCOMPARE(checkTradePasswords({}, QStringLiteral("a")), TradePasswordCheck::Nothing);
        QCOMPARE(checkTradePasswords(QStringLiteral("a"), QStringLiteral("b")), TradePasswordCheck::PasswordsDiffer);
        QCOMPARE(checkTradePasswords(QStringLiteral("a"), QStringLiteral("a")), TradePasswordCheck::Send);
    }

    void cashDetailRows_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value");
        // The content is single-quoted JSON as test_support::json accepts. It mixes string
        // amounts, a bare number and a null, and leaves out earning and the taste income.
        const QString full = QStringLiteral("{'total':'10000.00','use_money':8000,'no_use_money':'2000.00',"
                                            "'red_package':'12.50','total_invest':null,'earned':'120.50'}");
        QTest::newRow("header") << full << 0 << 0 << "账户资产" << "";
        // String amounts keep their received text plus 元. The number 8000 prints without decimals,
        // red_package 12.50 is cut to 12, and the voucher count comes from the fourth argument,
        // not the dictionary.
        QTest::newRow("total as received") << full << 0 << 1 << "账户总资产" << "10000.00元";
        QTest::newRow("number as printed") << full << 0 << 2 << "可用现金" << "8000元";
        QTest::newRow("red packets whole") << full << 0 << 4 << "红包" << "12元";
        QTest::newRow("voucher count at load") << full << 0 << 5 << "可用代金券" << "3张";
        QTest::newRow("income header") << full << 1 << 0 << "投资收益" << "";
        // A null total_invest reads as 0.00元, while a missing or null amount in the other rows
        // reads as 0元.
        QTest::newRow("null invested") << full << 1 << 1 << "累计投资总计" << "0.00元";
        QTest::newRow("earned") << full << 1 << 2 << "已收收益总计" << "120.50元";
        QTest::newRow("missing earning") << full << 1 << 3 << "待收收益总计" << "0元";
        QTest::newRow("missing taste") << full << 1 << 4 << "体验金收益总计" << "0元";
        // A null amount reads as none, never as "<null>".
        QTest::newRow("null earning") << "{'earning':null}" << 1 << 3 << "待收收益总计" << "0元";
        QTest::newRow("null total") << "{'total':null}" << 0 << 1 << "账户总资产" << "0元";
        QTest::newRow("missing cash") << "{'total':'1'}" << 0 << 2 << "可用现金" << "0元";
    }
    void cashDetailRows()
    {
        QFETCH(QString, content);
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, title);
        QFETCH(QString, value);
        const QJsonObject dic = test_support::json(content.toUtf8().constData());
        // The voucher count is passed separately as the value known when the screen loaded; here
        // it is the text 3.
        const CashDetailRow shown = cashDetailRow(section, row, dic, QJsonValue(QStringLiteral("3")));
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.value, value);
        // The header flag is set exactly on row 0 of each section, whose value is empty.
        QCOMPARE(shown.header, row == 0);
        // Any non-empty dictionary yields two sections, while an empty one yields none.
        QCOMPARE(cashDetailSectionCount(dic), 2);
    }

    void cashDetailShape()
    {
        QCOMPARE(cashDetailSectionCount({}), 0);
        // Section 0 holds a header and five amounts, section 1 a header and four.
        QCOMPARE(cashDetailRowCount(0), 6);
        QCOMPARE(cashDetailRowCount(1), 5);
        // Header images depend on the section alone, so an empty dictionary and count still give
        // house and bigs.
        QCOMPARE(cashDetailRow(0, 0, {}, {}).image, QStringLiteral("house"));
        QCOMPARE(cashDetailRow(1, 0, {}, {}).image, QStringLiteral("bigs"));
        // A voucher count the session never learned reads as none.
        for (const QJsonValue &unknown : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null)})
            QCOMPARE(cashDetailRow(0, 5, {}, unknown).value, QStringLiteral("0张"));
    }
};

// QTEST_MAIN supplies main and runs each private slot in order, feeding every test from its _data
// slot. The moc include provides the meta-object for this in-file Q_OBJECT class.
QTEST_MAIN(TestAccountRules)
#include "tst_account_rules.moc"
