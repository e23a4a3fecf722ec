// The session user, the sign-in road and the session-cookie archive.
#include "platform/core/settings_store.h"
#include "platform/core/values.h"
#include "platform/net/cookie_store.h"
#include "server/vlk_user.h"
#include "tests/support/server_fixture.h"

#include "server/notification_names.h"
#include "server/reply_stores.h"
#include "server/session_cookies.h"
#include "server/vlk_url_request.h"

#include <QUrl>

using devserver::Reply;
using devserver::Request;
using devserver::DevServer;

using test_support::ServerFixture;
using test_support::jsonReply;
using test_support::text;

namespace {

// 2016-06-04 00:26:40 UTC.
constexpr qint64 kNowMs = 1465000000000;

// Every check reads the persisted keys through this one shared store, so values written by the
// session code are seen here without any reload.
platform::SettingsStore &settings()
{
    return platform::SettingsStore::standard();
}

// All tests act on this single shared user, so within one test each call sees the state left by
// the calls before it.
VLKUser *user()
{
    return VLKUser::shareUser();
}

// The shared request manager: its methods send requests to the fixture's server, and the
// notifications that follow the replies are caught by the fixture's posted list.
VLKUrlRequest *catalogue()
{
    return VLKUrlRequest::sharedManager();
}

} // namespace

// A Qt Test class: each private slot is a test, and a slot ending in _data supplies the rows that
// QFETCH reads in the slot of the same name without that suffix.
class TestServerSession : public QObject
{
    Q_OBJECT

    ServerFixture f;

private slots:
    // Runs once before all tests and fixes the clock, so time-derived values are predictable; for
    // example "lastTime" becomes 1465000000000 / 1000 = "1465000000".
    void initTestCase() { f.useClock(kNowMs); }
    // Qt Test calls init before each test function, and before each row of a data-driven one, so
    // every row starts from the fixture's reset state.
    void init() { f.reset(); }
    void cleanup() { f.verifyServed(); }

    // Sign-in, then the account summary that the sign-in screen asks for.
    void signInRoad()
    {
        // Captured by reference so the hook can report the user's state at the moment the login
        // name is posted, not after the wait.
        bool userFilledWhenPosted = false;
        f.onPost = [&](const platform::Notification &n) {
            // Only the login notification is inspected; any other name posted on the way leaves
            // the flag as it is.
            if (n.name == QString::fromUtf8(kLoginNotification))
                userFilledWhenPosted = user()->isLoad() && user()->step() == 3;
        };
        // Sender 0 and no code is the plain sign-in, which posts kLoginNotification; sender 1 in
        // the next test takes the after-registration road.
        catalogue()->LoginUserName_password_code_sender(QStringLiteral("13800138000"), QStringLiteral("abc123"),
                                                        std::nullopt, 0);
        // Blocks until the reply has been handled; a false result fails the test instead of
        // checking half-done state.
        QVERIFY(f.waitIdle());

        // Exactly one name is posted, so the sign-in sends no second notification of its own.
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kLoginNotification)});
        // The user was already loaded and at step 3 when listeners were told, so a listener can
        // read the user in its handler.
        QVERIFY(userFilledWhenPosted);
        QCOMPARE(loginInformation::sharedManager()->status(), 1);
        // A cookie now exists for the session URL; the account summary below must carry it.
        QVERIFY(!platform::CookieStore::shared().cookiesForUrl(QUrl(SessionCookies::sessionCookieUrl())).isEmpty());

        QCOMPARE(user()->user_id(), text("1001"));
        QCOMPARE(user()->userName(), text("13800138000"));
        QCOMPARE(user()->realName(), text("张三"));
        QCOMPARE(user()->identity(), text("110101199001011234"));
        QVERIFY(user()->isShiming() && user()->isBank() && user()->needGes());
        // The hook compares step() with the literal 3, so both checks pass only when this enum
        // value is 3.
        QCOMPARE(user()->step(), int(AccountStep::TradePasswordSet));
        // The push service is given the typed user name as its account.
        QCOMPARE(f.push().accounts(), QStringList{QStringLiteral("13800138000")});

        QVERIFY(settings().boolForKey(QStringLiteral("load")));
        // Stored as text, not as a number: the clock's 1465000000000 ms cut to whole seconds gives
        // "1465000000".
        QCOMPARE(settings().objectForKey(QStringLiteral("lastTime")), QVariant(QStringLiteral("1465000000")));
        QCOMPARE(settings().stringForKey(QStringLiteral("userId")), QStringLiteral("1001"));
        QCOMPARE(settings().stringForKey(QStringLiteral("userName")), QStringLiteral("13800138000"));
        QCOMPARE(settings().stringForKey(QStringLiteral("card_num")), QStringLiteral("110101199001011234"));
        QCOMPARE(settings().stringForKey(QStringLiteral("bankcard")), QStringLiteral("6222021234567890123"));
        // The three flags seen on the user are also written to the store as true.
        for (const char *key : {"isShiming", "isBank", "needGes"})
            QVERIFY2(settings().boolForKey(QString::fromLatin1(key)), key);

        // Cleared so the summary's own notification is checked alone, without the login name from
        // above.
        f.clearPosted();
        catalogue()->GetUserAccountIndex();
        QVERIFY(f.waitIdle());
        // One summary request only, and it carries cookies: the session from the sign-in goes
        // along with it.
        const QList<Request> summaries = f.server().requestsTo(QStringLiteral("MyAccountApi/showMyAccount"));
        QCOMPARE(summaries.size(), 1);
        QVERIFY(!summaries.first().cookies.isEmpty());
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kUserInfoNotification)});
        // The summary fills the user from its reply; the store's "total" below comes from the same
        // reply.
        QCOMPARE(user()->ableCount(), text("12580.50"));
        QCOMPARE(user()->djj_mony_total(), text("88.00"));
        QCOMPARE(settings().stringForKey(QStringLiteral("total")), QStringLiteral("52580.50"));
    }

    // The automatic sign-in after registration posts only its own name.
    void autoSignInPostsOnlyItsOwnName()
    {
        // Sender 1 marks the sign-in that follows registration.
        catalogue()->LoginUserName_password_code_sender(QStringLiteral("13800138000"), QStringLiteral("abc123"),
                                                        std::nullopt, 1);
        QVERIFY(f.waitIdle());
        // Only the after-registration name is posted, not kLoginNotification as well.
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kAutoLoginAfterRegisterNotification)});
        QVERIFY(user()->isLoad());
    }

    // Each sign-in in flight keeps its own name and sender: both post, in the
    // order their replies arrive, and the last reply's name is signed in.
    void twoSignInsInFlight()
    {
        // Replies with a uid made of the name's last four characters, so "13800000001" gives
        // "0001" and shows whose reply was applied last.
        f.server().override(QStringLiteral("Sso/doLogin"), [](const Request &request, DevServer &) {
            const QString name = request.param(QStringLiteral("username"));
            Reply reply = Reply::json(QJsonObject{{QStringLiteral("status"), 1},
                                                  {QStringLiteral("content"), QStringLiteral("登录成功")},
                                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("uid"), name.right(4)}}}});
            // The first name's reply is held 300 ms, so the second sign-in's reply arrives and is
            // handled first.
            reply.delayMs = name == QLatin1String("13800000001") ? 300 : 0;
            return reply;
        });
        catalogue()->LoginUserName_password_code_sender(QStringLiteral("13800000001"), QStringLiteral("a"),
                                                        std::nullopt, 0);
        // Sent before the first one is answered; the two requests are in flight together.
        catalogue()->LoginUserName_password_code_sender(QStringLiteral("13800000002"), QStringLiteral("b"),
                                                        std::nullopt, 1);
        QVERIFY(f.waitIdle());
        // Posting follows arrival order, and each reply keeps its own sender: the second (sender
        // 1) posts the after-registration name first, then the first (sender 0) posts the login
        // name.
        QCOMPARE(f.postedNames(), (QStringList{QString::fromUtf8(kAutoLoginAfterRegisterNotification),
                                               QString::fromUtf8(kLoginNotification)}));
        // Push accounts are also added in arrival order.
        QCOMPARE(f.push().accounts(), (QStringList{QStringLiteral("13800000002"), QStringLiteral("13800000001")}));
        // The later reply overwrites the user: name "13800000001" and uid "0001" from the delayed
        // reply.
        QCOMPARE(user()->userName(), text("13800000001"));
        QCOMPARE(user()->user_id(), text("0001"));
    }

    // Rows of sign-in replies that do not sign the user in, with the status and failure count the
    // login store must end with.
    void failedSignIn_data()
    {
        QTest::addColumn<QByteArray>("reply");  // empty: the server's own answer
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("num");
        QTest::newRow("wrong password") << QByteArray() << 0 << 1;
        // The failure count is read from data.num of the reply.
        QTest::newRow("five failures") << QByteArray(R"({"status":0,"content":"用户名或密码错误","data":{"num":5}})") << 0 << 5;
        // A status of 1 alone is not enough: with an empty data object the user stays signed out
        // and the count reads 0.
        QTest::newRow("success without data") << QByteArray(R"({"status":1,"content":"登录成功","data":{}})") << 1 << 0;
        // A status given as the string "1" still reads as 1, and a null data counts like an empty
        // one.
        QTest::newRow("data not an object") << QByteArray(R"({"status":"1","content":"x","data":null})") << 1 << 0;
    }

    void failedSignIn()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(int, num);
        if (!reply.isEmpty())
            f.server().override(QStringLiteral("Sso/doLogin"), jsonReply(reply.constData()));
        // Seeded with 9 so each row shows the count is overwritten by the reply: 1 from the
        // server's own answer, 0 where the reply holds no count.
        loginInformation::sharedManager()->setNum(9);
        // This time a code is passed; it must reach the server as the form field "code".
        catalogue()->LoginUserName_password_code_sender(QStringLiteral("13800138000"), QStringLiteral("wrong"),
                                                        QStringLiteral("123456"), 0);
        QVERIFY(f.waitIdle());
        // value(0) yields an empty request when none was made, so a missing request fails the
        // comparison instead of crashing.
        QCOMPARE(f.server().requestsTo(QStringLiteral("Sso/doLogin")).value(0).form.value(QStringLiteral("code")),
                 QStringLiteral("123456"));
        QCOMPARE(loginInformation::sharedManager()->status(), status);
        QCOMPARE(loginInformation::sharedManager()->num(), num);
        // The login name is posted on every failure, so listeners can read the login store's
        // status and count.
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kLoginNotification)});
        QVERIFY(!user()->isLoad());
        QVERIFY(user()->user_id().isUndefined());
        QVERIFY(f.push().accounts().isEmpty());
        // "load" is never written on failure, not even as false.
        QVERIFY(!settings().contains(QStringLiteral("load")));
    }

    // What the completion values of a successful sign-in make of the step.
    void signInCompletionValues_data()
    {
        // Each row is the "data" object of a successful reply, with the step and flags it must
        // leave on the user.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("isShiming");
        QTest::addColumn<bool>("isBank");
        QTest::addColumn<bool>("needGes");
        // Real name and card number without bank card give step 1 and only isShiming.
        QTest::newRow("bankcard missing") << QByteArray(R"({"uid":"7","realname":"王五","card_num":"1101"})")
                                          << 1 << true << false << false;
        // Null values count as absent: nothing is raised and the step stays 0.
        QTest::newRow("all four null")
            << QByteArray(R"({"uid":"7","realname":null,"card_num":null,"bankcard":null,"pay_password":null})")
            << 0 << false << false << false;
        // An empty bank card is skipped like an absent one, so the step stays 1.
        QTest::newRow("empty card, null password")
            << QByteArray(R"({"uid":"7","realname":"王五","card_num":"1101","bankcard":"","pay_password":null})")
            << 1 << true << false << false;
        // A bank card alone gives step 2 and isBank without isShiming, and a numeric uid is
        // accepted.
        QTest::newRow("uid as number, card only") << QByteArray(R"({"uid":7,"bankcard":"6222"})")
                                                  << 2 << false << true << false;
    }

    void signInCompletionValues()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, step);
        QFETCH(bool, isShiming);
        QFETCH(bool, isBank);
        QFETCH(bool, needGes);
        // Wraps the row in a full success reply, so only the data part differs between rows.
        const QByteArray body = R"({"status":1,"content":"登录成功","data":)" + data + "}";
        f.server().override(QStringLiteral("Sso/doLogin"), jsonReply(body.constData()));
        // The reply carries no user name, so the push account can only come from the typed name.
        catalogue()->LoginUserName_password_code_sender(QStringLiteral("typed-name"), QStringLiteral("pw"),
                                                        std::nullopt, 0);
        QVERIFY(f.waitIdle());
        QCOMPARE(user()->step(), step);
        QCOMPARE(user()->isShiming(), isShiming);
        QCOMPARE(user()->isBank(), isBank);
        QCOMPARE(user()->needGes(), needGes);
        QVERIFY(user()->isLoad());
        // describe renders the numeric 7 and the text "7" alike, so both uid rows compare to "7".
        QCOMPARE(platform::describe(user()->user_id()), QStringLiteral("7"));
        QCOMPARE(f.push().accounts(), QStringList{QStringLiteral("typed-name")});
    }

    // Rows feed a dictionary straight to the user, bypassing the server; stepBefore is set first
    // so the rows show when the step is kept and when it is recomputed.
    void initUserByDic_data()
    {
        QTest::addColumn<QByteArray>("dic");
        QTest::addColumn<bool>("sender");
        QTest::addColumn<int>("stepBefore");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("isShiming");
        QTest::addColumn<bool>("isBank");
        QTest::addColumn<bool>("isLoad");
        // A pay password alone gives step 3 while isShiming and isBank stay false: the step
        // follows the values present, not the flags.
        QTest::newRow("pay password only") << QByteArray(R"({"pay_password":"x"})") << true << 1 << 3 << false << false << false;
        // With sender false and step 2 already set, a real name with number (worth 1) leaves the
        // step at 2.
        QTest::newRow("real name, sender NO keeps step")
            << QByteArray(R"({"realname":"李四","card_num":"1101"})") << false << 2 << 2 << true << false << false;
        // With sender true the same dictionary sets the step to 1, lower than before.
        QTest::newRow("real name, sender YES") << QByteArray(R"({"realname":"李四","card_num":"1101"})") << true << 2 << 1
                                               << true << false << false;
        // A real name without a card number raises nothing, and with sender true the step drops to
        // 0.
        QTest::newRow("real name without number") << QByteArray(R"({"realname":"李四"})") << true << 2 << 0 << false
                                                  << false << false;
        // With sender false a bank card still raises the step from 1 to 2.
        QTest::newRow("bank card, sender NO") << QByteArray(R"({"bankcard":"6222"})") << false << 1 << 2 << false << true
                                              << false;
        // Empty texts count as absent, and a card number without a real name raises nothing.
        QTest::newRow("empty texts skipped")
            << QByteArray(R"({"realname":"","card_num":"1","bankcard":"","pay_password":""})") << false << 1 << 1
            << false << false << false;
        // A user name with an id marks the user loaded and writes "lastTime"; with sender true and
        // no other values the step falls from 3 to 0.
        QTest::newRow("user name and id") << QByteArray(R"({"userName":"u","userId":"9"})") << true << 3 << 0 << false
                                          << false << true;
        // A null id leaves the user unloaded, and "lastTime" is not written.
        QTest::newRow("null user id") << QByteArray(R"({"userName":"u","userId":null})") << false << 0 << 0 << false
                                      << false << false;
    }

    void initUserByDic()
    {
        QFETCH(QByteArray, dic);
        QFETCH(bool, sender);
        QFETCH(int, stepBefore);
        QFETCH(int, step);
        QFETCH(bool, isShiming);
        QFETCH(bool, isBank);
        QFETCH(bool, isLoad);
        // Set before the call, since the rows show the incoming step is kept only with sender
        // false.
        user()->setStep(stepBefore);
        user()->initUserByDic_sender(test_support::json(dic.constData()), sender);
        QCOMPARE(user()->step(), step);
        QCOMPARE(user()->isShiming(), isShiming);
        QCOMPARE(user()->isBank(), isBank);
        QCOMPARE(user()->isLoad(), isLoad);
        // Flags are only ever raised here, and keys of absent values stay unwritten.
        QCOMPARE(settings().boolForKey(QStringLiteral("isShiming")), isShiming);
        QCOMPARE(settings().boolForKey(QStringLiteral("isBank")), isBank);
        // "lastTime" is written only when the dictionary makes the user loaded.
        QCOMPARE(settings().contains(QStringLiteral("lastTime")), isLoad);
        // The real name is persisted under "realname" together with the isShiming flag.
        if (isShiming)
            QCOMPARE(settings().stringForKey(QStringLiteral("realname")), QStringLiteral("李四"));
    }

    // "lastTime" is whole seconds as plain decimal digits, also after 2038.
    void lastTimeIsSixtyFourBitDigits()
    {
        // 4102444800123 ms is 4102444800 whole seconds, beyond the 2147483647 a 32-bit signed
        // count can hold; the 123 ms do not show in the stored text.
        f.clock().setNowMs(4102444800123); // 2100-01-01 00:00:00.123 UTC
        // A user name with an id is what makes initUserByDic_sender write "lastTime".
        user()->initUserByDic_sender(test_support::json(R"({"userName":"u","userId":"9"})"), true);
        QCOMPARE(settings().objectForKey(QStringLiteral("lastTime")), QVariant(QStringLiteral("4102444800")));
    }

    void accountSummaryValues()
    {
        f.signIn();
        // setObject takes the value first and the key second: "5" is stored under "vouchers".
        settings().setObject(QStringLiteral("5"), QStringLiteral("vouchers"));
        // A successful summary leaves the store's content as it was.
        getUserAccountInformation::sharedManager()->setContent(text("上次的消息"));
        // "total" is a JSON number here, while red_package and phone are null and vouchers is
        // absent.
        f.server().override(QStringLiteral("MyAccountApi/showMyAccount"),
                          jsonReply(R"({"status":1,"content":{"use_money":"10","total":1000,"earned":"1",)"
                                    R"("red_package":null,"phone":null}})"));
        catalogue()->GetUserAccountIndex();
        QVERIFY(f.waitIdle());
        // A null red_package becomes the text "0" on the user and in the store.
        QCOMPARE(user()->djj_mony_total(), text("0"));
        QCOMPARE(user()->phone(), text("0"));
        // A numeric total is kept as the number 1000, not turned into text.
        QCOMPARE(user()->sumAcount(), QJsonValue(1000));
        // An absent vouchers clears both the user's value and the stored "5".
        QVERIFY(user()->vouchers().isUndefined());
        QCOMPARE(settings().stringForKey(QStringLiteral("red_package")), QStringLiteral("0"));
        QCOMPARE(settings().stringForKey(QStringLiteral("phone")), QStringLiteral("0"));
        QVERIFY(!settings().contains(QStringLiteral("vouchers")));
        QCOMPARE(getUserAccountInformation::sharedManager()->status(), 1);
        QCOMPARE(getUserAccountInformation::sharedManager()->content(), text("上次的消息"));
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kUserInfoNotification)});
    }

    // A successful account summary or invite code whose "content" is no
    // object leaves the session user and its settings keys as they were:
    // the summary still posts "用户信息", the invite code posts nothing.
    void malformedContentLeavesTheUser_data()
    {
        // Each row is the JSON of "content"; an empty row means the key is left out of the reply.
        QTest::addColumn<QByteArray>("content"); // JSON of "content"; empty: absent
        QTest::newRow("text") << QByteArray(R"("成功")");
        QTest::newRow("list") << QByteArray("[1,2]");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("number") << QByteArray("5");
        QTest::newRow("absent") << QByteArray();
    }

    void malformedContentLeavesTheUser()
    {
        QFETCH(QByteArray, content);
        f.signIn();
        // Seeds every summary value, so any write by a malformed reply would show.
        user()->initUserInfoByDic(test_support::json(R"({"use_money":"1","total":"2","earned":"3","red_package":"4",)"
                                         R"("phone":"138","vouchers":"5"})"));
        // Seeds the staff values that the invite-code reply could otherwise change.
        user()->initEmployeeNumber(test_support::json(R"({"is_staff":1,"staff_id":"S9"})"));
        // Both the summary keys and the staff keys written by the seed calls above.
        const QStringList keys{"use_money", "total", "earned", "red_package", "phone", "vouchers", "staffID", "isStaff"};
        // Snapshot of the stored values taken before either request is sent.
        QVariantList before;
        for (const QString &key : keys)
            before << settings().objectForKey(key);
        f.clearPosted();
        // An absent row yields a reply holding only the status.
        const QByteArray reply = content.isEmpty() ? QByteArray(R"({"status":1})")
                                                   : R"({"status":1,"content":)" + content + "}";
        f.server().override(QStringLiteral("MyAccountApi/showMyAccount"), jsonReply(reply.constData()));
        // The same malformed reply is served to the invite-code request.
        f.server().override(QStringLiteral("InviteFriendsInfoApi/getInviteCode"), jsonReply(reply.constData()));

        catalogue()->GetUserAccountIndex();
        QVERIFY(f.waitIdle());
        // The summary still posts its name although it had nothing to apply.
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kUserInfoNotification)});
        // The seeded values hold: use_money feeds ableCount, total feeds sumAcount, earned feeds
        // waitAccount and red_package feeds djj_mony_total.
        QCOMPARE(user()->ableCount(), text("1"));
        QCOMPARE(user()->sumAcount(), text("2"));
        QCOMPARE(user()->waitAccount(), text("3"));
        QCOMPARE(user()->djj_mony_total(), text("4"));
        QCOMPARE(user()->phone(), text("138"));
        QCOMPARE(user()->vouchers(), text("5"));
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(settings().objectForKey(keys.at(i)), before.at(i));

        catalogue()->getInviteCode();
        QVERIFY(f.waitIdle());
        // The staff values seeded before are unchanged by the malformed invite-code reply.
        QVERIFY(user()->isStaff());
        QCOMPARE(user()->staffID(), text("S9"));
        for (qsizetype i = 0; i < keys.size(); ++i)
            QCOMPARE(settings().objectForKey(keys.at(i)), before.at(i));
        // The list was not cleared after the summary, so this single name shows the invite code
        // posted nothing.
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kUserInfoNotification)});
    }

    // "请先登录" signs out locally and posts nothing; another failure posts.
    void accountSummaryFailure_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("no session") << QStringLiteral("请先登录") << true;
        QTest::newRow("other message") << QStringLiteral("系统繁忙") << false;
    }

    void accountSummaryFailure()
    {
        QFETCH(QString, message);
        QFETCH(bool, signsOut);
        // A real sign-in, so a session cookie exists to be archived.
        catalogue()->LoginUserName_password_code_sender(QStringLiteral("13800138000"), QStringLiteral("abc123"),
                                                        std::nullopt, 0);
        QVERIFY(f.waitIdle());
        // One session cookie is archived, which writes the "cookies" key checked below.
        QCOMPARE(SessionCookies::archiveSessionCookies(), 1);
        f.clearPosted();
        // A failure reply whose content is the row's message.
        f.server().override(QStringLiteral("MyAccountApi/showMyAccount"), Reply::envelope(0, message));
        catalogue()->GetUserAccountIndex();
        QVERIFY(f.waitIdle());

        // The account store keeps the failure message in both rows.
        QCOMPARE(getUserAccountInformation::sharedManager()->content(), QJsonValue(message));
        QCOMPARE(user()->isLoad(), !signsOut);
        QCOMPARE(settings().boolForKey(QStringLiteral("load")), !signsOut);
        // Signing out also drops the cookie archive; any other message keeps it.
        QCOMPARE(settings().contains(QStringLiteral("cookies")), !signsOut);
        QCOMPARE(f.postedNames(), signsOut ? QStringList() : QStringList{QString::fromUtf8(kUserInfoNotification)});
        // The user name stays in the store for the next sign-in.
        QCOMPARE(settings().stringForKey(QStringLiteral("userName")), QStringLiteral("13800138000"));
    }

    void logOut()
    {
        // Fills every identity field, including the bank card and pay password that raise step and
        // flags.
        user()->initUserByDic_sender(test_support::json(R"({"userName":"u","userId":"9","realname":"李四","card_num":"1",)"
                                            R"("bankcard":"6222","pay_password":"p"})"),
                                     true);
        user()->initUserInfoByDic(test_support::json(R"({"use_money":"1","total":"2","earned":"3","red_package":"4",)"
                                         R"("phone":"138","vouchers":"5"})"));
        user()->setTyj_mony_total(3);
        // Value first, key second: a byte archive is stored under "cookies" for logOut to remove.
        settings().setObject(QByteArray("archive"), QStringLiteral("cookies"));
        settings().setObject(QStringLiteral("S9"), QStringLiteral("staffID"));

        // Called directly, with no server involved.
        user()->logOut();
        // Identity and summary values, including staffID, are reset to undefined.
        for (const QJsonValue &v : {user()->user_id(), user()->userName(), user()->ableCount(), user()->phone(),
                                    user()->vouchers(), user()->djj_mony_total(), user()->staffID()})
            QVERIFY(v.isUndefined());
        QVERIFY(!user()->isLoad() && !user()->isBank() && !user()->isShiming());
        QCOMPARE(user()->step(), 0);
        QCOMPARE(user()->tyj_mony_total(), 0);
        // Kept in memory; their flags say they no longer hold.
        QCOMPARE(user()->realName(), text("李四"));
        // These stay set in memory, while isShiming and isBank above are lowered.
        QCOMPARE(user()->bankcard(), text("6222"));

        // Each flag must still exist and read false: logOut writes false instead of removing the
        // key.
        for (const char *key : {"load", "isTyj", "isBank", "isShiming", "needGes"}) {
            QVERIFY2(settings().contains(QString::fromLatin1(key)), key);
            QVERIFY2(!settings().boolForKey(QString::fromLatin1(key)), key);
        }
        // "lastTime" is reset to "0", not removed.
        QCOMPARE(settings().stringForKey(QStringLiteral("lastTime")), QStringLiteral("0"));
        QVERIFY(!settings().contains(QStringLiteral("cookies")));
        // Personal data leaves the file with the user; the name stays for the
        // push account.
        QCOMPARE(settings().stringForKey(QStringLiteral("userName")), QStringLiteral("u"));
        // Each of these keys is removed from the store.
        for (const char *key : {"userId", "use_money", "total", "earned", "red_package", "phone", "vouchers", "realname",
                                "card_num", "bankcard", "staffID"})
            QVERIFY2(!settings().contains(QString::fromLatin1(key)), key);
        // logOut posts nothing.
        QVERIFY(f.posted().isEmpty());
    }

    // Invite-code contents, with the staff state they must leave behind.
    void initEmployeeNumber_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("isStaff");
        QTest::addColumn<QString>("staffID");
        QTest::newRow("staff") << QByteArray(R"({"is_staff":1,"staff_id":"S9"})") << true << QStringLiteral("S9");
        // A false is_staff keeps the earlier staff id "OLD" even though the reply carries one.
        QTest::newRow("not staff") << QByteArray(R"({"is_staff":false,"staff_id":"S9"})") << false
                                   << QStringLiteral("OLD");
    }

    void initEmployeeNumber()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, isStaff);
        QFETCH(QString, staffID);
        f.signIn();
        // A known earlier value, so the non-staff row can show it is left untouched.
        user()->setStaffID(QStringLiteral("OLD"));
        f.server().override(QStringLiteral("InviteFriendsInfoApi/getInviteCode"),
                          Reply::envelope(1, test_support::json(content.constData())));
        catalogue()->getInviteCode();
        QVERIFY(f.waitIdle());
        QCOMPARE(user()->isStaff(), isStaff);
        QCOMPARE(user()->staffID(), QJsonValue(staffID));
        QCOMPARE(settings().boolForKey(QStringLiteral("isStaff")), isStaff);
        // The staff id is persisted only for staff; setStaffID alone evidently leaves the key
        // unwritten, since the non-staff row finds it absent.
        QCOMPARE(settings().contains(QStringLiteral("staffID")), isStaff);
        // A successful invite code posts this name whether the user is staff or not.
        QCOMPARE(f.postedNames(), QStringList{QString::fromUtf8(kResetStaffChannelNotification)});

        // A failed invite-code reply changes and posts nothing.
        f.clearPosted();
        // A status 0 reply; the staff state from the first request must survive it.
        f.server().override(QStringLiteral("InviteFriendsInfoApi/getInviteCode"), Reply::envelope(0, QStringLiteral("x")));
        catalogue()->getInviteCode();
        QVERIFY(f.waitIdle());
        QVERIFY(f.posted().isEmpty());
        QCOMPARE(user()->isStaff(), isStaff);
    }

    // The staff binding posts before it hands the real name to the user.
    void staffBinding_data()
    {
        // Rows of staff bindings with the sender used, the step before and after, and the names
        // posted in order.
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("sender");
        QTest::addColumn<int>("stepBefore");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("names");
        const QString change = QString::fromUtf8(kChangeStaffNumberNotification);
        const QString channel = QString::fromUtf8(kStaffChannelNotification);
        // With sender 1 the change-of-number name is posted, and a step of 2 is kept.
        QTest::newRow("change of number at step 2") << true << 1 << 2 << 2 << QStringList{change};
        // From step 0 a successful binding raises the step to 1.
        QTest::newRow("change of number at step 0") << true << 1 << 0 << 1 << QStringList{change};
        // Sender 0 posts the staff-channel name instead.
        QTest::newRow("staff-only screen") << true << 0 << 0 << 1 << QStringList{channel};
        // A failure with sender 1 posts both names, channel first, and leaves the step at 2.
        QTest::newRow("failure") << false << 1 << 2 << 2 << QStringList{channel, change};
    }

    void staffBinding()
    {
        QFETCH(bool, succeeds);
        QFETCH(int, sender);
        QFETCH(int, stepBefore);
        QFETCH(int, step);
        QFETCH(QStringList, names);
        f.signIn();
        user()->setStep(stepBefore);
        bool nameSetBeforePost = false;
        // Records whether the real name was already set at any post, which must never happen.
        f.onPost = [&](const platform::Notification &) { nameSetBeforePost |= !user()->realName().isUndefined(); };
        // "S001" is a staff id the server accepts, "NONE" one it rejects.
        catalogue()->getStaff_staff_id_sender(QStringLiteral("1001"), succeeds ? QStringLiteral("S001") : QStringLiteral("NONE"),
                                              sender);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.postedNames(), names);
        QVERIFY(!nameSetBeforePost);
        QCOMPARE(user()->step(), step);
        auto *store = GetStaffInformation::sharedManager();
        if (succeeds) {
            QCOMPARE(user()->realName(), text("李四"));
            QCOMPARE(store->card_id(), text("7"));
            QCOMPARE(store->staff_id(), text("S001"));
            // The binding request carries the user id as the form field "user_id".
            QVERIFY(f.server().requestsTo(QStringLiteral("Staff/getStaff")).value(0).form.contains(QStringLiteral("user_id")));
        } else {
            // The server's failure message is kept as the store's content, and no real name is
            // set.
            QCOMPARE(store->content(), text("员工编号不存在"));
            QVERIFY(user()->realName().isUndefined());
        }
    }

    // The query posts its result as the notification's object, "1" when a staff id is found and
    // "0" when not.
    void employeeNumberQuery_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QJsonValue>("staffID");
        QTest::newRow("found") << QStringLiteral("110101198501015678") << QStringLiteral("1") << text("S001");
        QTest::newRow("not found") << QStringLiteral("1") << QStringLiteral("0") << QJsonValue(QJsonValue::Undefined);
    }

    void employeeNumberQuery()
    {
        QFETCH(QString, number);
        QFETCH(QString, object);
        QFETCH(QJsonValue, staffID);
        // No sign-in first: the query works without a session.
        catalogue()->getEmployeeNumber_number(QStringLiteral("李四"), number);
        QVERIFY(f.waitIdle());
        QCOMPARE(f.posted().size(), 1);
        QCOMPARE(f.posted().first().name, QString::fromUtf8(kQueryStaffChannelNotification));
        QCOMPARE(f.posted().first().object, QVariant(object));
        QCOMPARE(user()->staffID(), staffID);
        // A found staff id goes to the user only and is not persisted.
        QVERIFY(!settings().contains(QStringLiteral("staffID")));
    }

    // The archive holds the session cookies with every attribute and puts
    // them back in order.
    void cookieArchive()
    {
        // Before any sign-in nothing is archived, and the "cookies" key is not written.
        QCOMPARE(SessionCookies::archiveSessionCookies(), 0);
        QVERIFY(!settings().contains(QStringLiteral("cookies")));

        catalogue()->LoginUserName_password_code_sender(QStringLiteral("13800138000"), QStringLiteral("abc123"),
                                                        std::nullopt, 0);
        QVERIFY(f.waitIdle());
        // A second session cookie with an explicit expiry, so the round trip must keep
        // expirationDate as well.
        platform::NetCookie extra = test_support::cookie("second", "v2", QStringLiteral("127.0.0.1"), QStringLiteral("/Vlk/"));
        extra.expirationDate = QDateTime::fromSecsSinceEpoch(4102444800);
        platform::CookieStore::shared().setCookie(extra);
        // Cookies of another host, and of another path on this host, are no
        // part of the session: they stay out of the archive.
        const platform::NetCookie otherHost = test_support::cookie("elsewhere", "x1", QStringLiteral("m.vlicai.example"), QStringLiteral("/"));
        platform::CookieStore::shared().setCookie(otherHost);
        const platform::NetCookie otherPath = test_support::cookie("otherPath", "x2", QStringLiteral("127.0.0.1"), QStringLiteral("/Front/"));
        platform::CookieStore::shared().setCookie(otherPath);
        // Taken after all three cookies are set, so it holds only those the session URL matches.
        const QList<platform::NetCookie> before =
            platform::CookieStore::shared().cookiesForUrl(QUrl(SessionCookies::sessionCookieUrl()));
        // Two are archived: the sign-in cookie and "second", without the other host or path.
        QCOMPARE(SessionCookies::archiveSessionCookies(), 2);

        // Empties the whole store, so anything present afterwards came from the archive.
        platform::CookieStore::shared().removeAll();
        QCOMPARE(SessionCookies::restoreSessionCookies(), 2);
        const QList<platform::NetCookie> after =
            platform::CookieStore::shared().cookiesForUrl(QUrl(SessionCookies::sessionCookieUrl()));
        // The same number of cookies matches the session URL after the restore.
        QCOMPARE(after.size(), before.size());
        QStringList restored;
        // Lists every cookie in the store, so the other host and path are shown to stay out.
        for (const platform::NetCookie &cookie : platform::CookieStore::shared().allCookies())
            restored << QString::fromLatin1(cookie.name);
        restored.sort();
        QStringList expected;
        for (const platform::NetCookie &cookie : before)
            expected << QString::fromLatin1(cookie.name);
        expected.sort();
        QCOMPARE(restored, expected);
        // Compared in order and with every attribute.
        QCOMPARE(after, before);

        // The restored cookie carries the session again.
        catalogue()->GetUserAccountIndex();
        QVERIFY(f.waitIdle());
        // Status 1 shows the server accepted the restored cookie as the session.
        QCOMPARE(getUserAccountInformation::sharedManager()->status(), 1);

        // A "cookies" that reads as true is never overwritten.
        settings().setBool(true, QStringLiteral("cookies"));
        // Returns 0 and leaves the true value in place.
        QCOMPARE(SessionCookies::archiveSessionCookies(), 0);
        QCOMPARE(settings().objectForKey(QStringLiteral("cookies")), QVariant(true));
    }
};

// Generates a main that runs the tests without a GUI application; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestServerSession)
#include "tst_server_session.moc"
