// The invitation rules without widgets: the invite code and registration
// link, the three posts, the rules text, counters and rows, the referrer
// check, the share page's address and interception, and the QR code.

#include "rewards/invite/invite_records.h"
#include "rewards/invite/invite_rules.h"
#include "rewards/invite/qr_code.h"
#include "server/reply_stores_account.h"
#include "server/vlk_user.h"

#include <QJsonObject>
#include <QTest>

using namespace rewards::invite;
using platform::ShareTarget;

class TestInviteRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init() before every test function, so the shared user and the reply stores
    // start empty each time; otherwise a staff flag or a counter set in one test would change what
    // the next test reads.
    void init()
    {
        VLKUser::resetForTests();
        ReplyStores::resetAll();
    }

    // Both rows use the same staff id; only the flag decides the code, so the row without the flag
    // must fall back to the user id "1001" that the test sets.
    void inviteCodeFollowsStaffFlag_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QString>("staffID");
        QTest::addColumn<QString>("code");
        QTest::newRow("staff") << true << "8001" << "8001";
        QTest::newRow("not staff") << false << "8001" << "1001";
    }

    // The code, the link and the post text all follow the staff flag.
    void inviteCodeFollowsStaffFlag()
    {
        QFETCH(bool, staff);
        QFETCH(QString, staffID);
        QFETCH(QString, code);
        // shareUser() returns the single shared user, which init() has reset, so the setters below
        // are the whole of its state.
        VLKUser *user = VLKUser::shareUser();
        user->setUser_id(QStringLiteral("1001"));
        user->setIsStaff(staff);
        user->setStaffID(staffID);
        // Worked example: with staff true the code is the staff id "8001"; with staff false it is
        // the user id "1001", even though the staff id is still set.
        QCOMPARE(InviteCode::current(), code);
        // The post is built from the code just computed, so the link and the text must carry the
        // same value as the check above.
        const InvitationPost post = invitationPost(ShareTarget::WechatSession, InviteCode::current());
        QCOMPARE(post.url, QStringLiteral("https://www.vlicai.example/WebSpread/wapRegister?code=") + code);
        QCOMPARE(post.content, QStringLiteral("我的邀请码是") + code);
    }

    // A code that holds the link's own delimiters cannot change the link.
    void registrationLinkEncodesTheCode_data()
    {
        // The "delimiters" row turns &, = and # into %26, %3D and %23, so the code stays one query
        // value. The "letters kept" row leaves the unreserved characters - _ . ~ as they are. A
        // blank becomes %20, not '+'.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("query");
        QTest::newRow("digits") << "8001" << "code=8001";
        QTest::newRow("letters kept") << "A1b-2_c.~" << "code=A1b-2_c.~";
        QTest::newRow("delimiters") << "1&invite=2#x" << "code=1%26invite%3D2%23x";
        QTest::newRow("blank") << "a b" << "code=a%20b";
    }

    void registrationLinkEncodesTheCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, query);
        const QString link = registrationLink(code);
        QCOMPARE(link, QStringLiteral("https://www.vlicai.example/WebSpread/wapRegister?") + query);
        // Decoding the query and dropping the five characters of "code=" must give back the exact
        // code. For example, "code=1%26invite%3D2%23x" decodes to "code=1&invite=2#x", and mid(5)
        // gives "1&invite=2#x".
        QCOMPARE(QUrl(link).query(QUrl::FullyDecoded).mid(5), code);
    }

    // The target is stored as an int so the column needs no registered enum type. Only the
    // timeline post has an empty title: the title, then " \n ", then the code text all go into its
    // content, and it is flagged as a timeline message.
    void posts_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("timeline");
        const QString title = QStringLiteral("岚舟汇 稳健理财，收益看得见");
        QTest::newRow("QQ") << int(ShareTarget::QQ) << title << "我的邀请码是8001" << false;
        QTest::newRow("WeChat friend") << int(ShareTarget::WechatSession) << title << "我的邀请码是8001" << false;
        QTest::newRow("moments") << int(ShareTarget::WechatTimeline) << QString()
                                 << title + QStringLiteral(" \n 我的邀请码是8001") << true;
    }

    void posts()
    {
        QFETCH(int, target);
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(bool, timeline);
        const InvitationPost post = invitationPost(ShareTarget(target), QStringLiteral("8001"));
        QCOMPARE(post.title, title);
        QCOMPARE(post.content, content);
        QCOMPARE(post.timelineMessage, timeline);
        // Every target links to the same registration link for the code, whatever the title or
        // content layout.
        QCOMPARE(post.url, registrationLink(QStringLiteral("8001")));
    }

    void rulesText()
    {
        // Each "<br>" becomes a blank line ("\n\n"), and a null JSON value gives an empty string
        // rather than "null".
        QCOMPARE(rewards::invite::rulesText(QStringLiteral("a<br>b")), QStringLiteral("a\n\nb"));
        QCOMPARE(rewards::invite::rulesText(QJsonValue::Null), QString());
    }

    // With no friends the counters read zero whatever the store says; the
    // integer values of vouchers and cash; a count the store lacks reads as
    // the friends listed.
    void counters()
    {
        // sharedManager() is the store that init() cleared through ReplyStores::resetAll, so count
        // is unset here.
        getCountDataInformation *store = getCountDataInformation::sharedManager();
        store->setVouchers(QStringLiteral("2"));
        store->setInvest_award(QStringLiteral("15.8"));
        // With no count in the store, friends reads as the listed number 2. Cash "15.8" is cut to
        // 15, not rounded to 16.
        QCOMPARE(friendCounters(*store, 2), (FriendCounters{"好友:2人", "代金券:2张", "现金:15元"}));
        store->setCount(QStringLiteral("3"));
        QCOMPARE(friendCounters(*store, 3), (FriendCounters{"好友:3人", "代金券:2张", "现金:15元"}));
        // With zero friends, the store's vouchers 2 and cash 15.8 are ignored and all three
        // counters read zero.
        QCOMPARE(friendCounters(*store, 0), (FriendCounters{"好友:0人", "代金券:0张", "现金:0元"}));
        // The count as received ("1,024"); one no screen may show reads as
        // the friends listed.
        for (const auto &[sent, shown] : {std::pair{QJsonValue(QStringLiteral("1,024")), "好友:1,024人"},
                                          {QJsonValue(12), "好友:12人"},
                                          {QJsonValue(QStringLiteral("nan")), "好友:3人"},
                                          {QJsonValue(QStringLiteral("(null)")), "好友:3人"},
                                          {QJsonValue(QString()), "好友:3人"}}) {
            store->setCount(sent);
            QCOMPARE(friendCounters(*store, 3).friends, QString::fromUtf8(shown));
        }
        // Count is set back to a valid value so the vouchers check below depends only on the null
        // vouchers.
        store->setCount(QStringLiteral("3"));
        store->setVouchers(QJsonValue::Null);
        QCOMPARE(friendCounters(*store, 3).vouchers, QStringLiteral("代金券:0张"));
        // wholeNumber drops the fraction ("12.5" gives "12"), and a null value gives "0" rather
        // than an empty string.
        QCOMPARE(wholeNumber(QStringLiteral("12.5")), QStringLiteral("12"));
        QCOMPARE(wholeNumber(QJsonValue::Null), QStringLiteral("0"));
    }

    // The user's own identity is the invite code "A1B2C3" and the user id "1001". The "other case"
    // row shows that the match is case-sensitive, so "a1b2c3" is sent.
    void referrerCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        QTest::newRow("empty") << "" << int(ReferrerCheck::Empty);
        QTest::newRow("own invite code") << "A1B2C3" << int(ReferrerCheck::OwnCode);
        QTest::newRow("own user id") << "1001" << int(ReferrerCheck::OwnCode);
        QTest::newRow("other case") << "a1b2c3" << int(ReferrerCheck::Send);
        QTest::newRow("friend") << "1000" << int(ReferrerCheck::Send);
    }

    void referrerCheck()
    {
        QFETCH(QString, typed);
        QFETCH(int, check);
        // The third field of the identity is left empty, and the rows still tell own code from
        // friend using only the first two fields.
        QCOMPARE(int(checkReferrer(typed, {QStringLiteral("A1B2C3"), QStringLiteral("1001"), QString()})), check);
        // These checks do not depend on the row. The string "0", null and undefined all count as
        // no referrer; the number 12345 counts as one.
        QCOMPARE(hasReferrer(QStringLiteral("0")), false);
        QCOMPARE(hasReferrer(12345), true);
        QCOMPARE(hasReferrer(QJsonValue::Null), false);
        QCOMPARE(hasReferrer(QJsonValue::Undefined), false);
    }

    void sharePage_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("intercepted");
        // Only the lowercase "share/appshare" path is intercepted. The mixed-case "Share/AppShare"
        // loads as an ordinary page.
        QTest::newRow("share request") << "http://h/Vlk/share/appshare?x=1" << true;
        QTest::newRow("other case") << "http://h/Vlk/Share/AppShare?x=1" << false;
        QTest::newRow("other page") << "http://h/Vlk/Share/ShareList/tid/1/uid/2" << false;
    }

    void sharePage()
    {
        QFETCH(QString, url);
        QFETCH(bool, intercepted);
        QCOMPARE(isShareRequest(QUrl(url)), intercepted);
        // The page is the base URL, which keeps its trailing slash, followed by
        // "Share/ShareList/tid/<id>/uid/<user>".
        QCOMPARE(experienceSharePage(QStringLiteral("http://h/Vlk/"), QStringLiteral("301"), QStringLiteral("1001")),
                 QUrl(QStringLiteral("http://h/Vlk/Share/ShareList/tid/301/uid/1001")));
        // An id stays one path segment.
        const QUrl page = experienceSharePage(QStringLiteral("http://h/Vlk/"), QStringLiteral("../../x?y"),
                                              QStringLiteral("1"));
        // The slashes and the question mark in "../../x?y" are percent-encoded as %2F and %3F, so
        // the id cannot climb up the path or start a query.
        QCOMPARE(page.toString(QUrl::FullyEncoded),
                 QStringLiteral("http://h/Vlk/Share/ShareList/tid/..%2F..%2Fx%3Fy/uid/1"));
        QVERIFY(!page.hasQuery());
    }

    // Key-value filling keeps what a later dictionary lacks.
    void recordsFillByKey()
    {
        // The first dictionary fills title and imgurl. Its "other" key matches no field checked
        // here.
        ShareContentInformation info;
        info.initWithDictionary(QJsonObject{{"title", "A"}, {"imgurl", "u1"}, {"other", 1}});
        // The second dictionary has only imgurl, so only imgurl changes. title keeps "A", and
        // content, absent from both dictionaries, stays null.
        info.initWithDictionary(QJsonObject{{"imgurl", "u2"}});
        QCOMPARE(info.title, QJsonValue(QStringLiteral("A")));
        QCOMPARE(info.imgurl, QJsonValue(QStringLiteral("u2")));
        QVERIFY(info.content.isNull());
    }

    // A 58-character link is version 4 (33 modules); the image has a quiet
    // zone of three modules, the finder pattern's corner dark.
    void qrCode()
    {
        const QString link = registrationLink(QStringLiteral("8001"));
        // At 58 characters, the link fits version 4, which is 17 + 4×4 = 33 modules per side.
        QCOMPARE(link.size(), 58);
        const std::optional<QrSymbol> symbol = encodeQr(link);
        QVERIFY(symbol);
        QCOMPARE(symbol->size, 33);
        // Module (0,0) is the outer corner of the top-left finder pattern, which is always dark.
        QVERIFY(symbol->isDark(0, 0));
        // An empty text gives no symbol, and the image built from it is null rather than blank.
        QVERIFY(!encodeQr(QString()));
        QVERIFY(qrCodeImage(QString(), 200).isNull());
        // The lowercase and uppercase texts must give different symbols, so the encoding keeps the
        // case of the text.
        QVERIFY(encodeQr(QStringLiteral("abc"))->dark != encodeQr(QStringLiteral("ABC"))->dark);

        const QImage image = qrCodeImage(link, 200);
        QCOMPARE(image.size(), QSize(200, 200));
        // The image is 33 modules plus 3 quiet-zone modules on each side, so 39 cells. Each cell
        // is 200/39 ≈ 5.13 px, and at() samples the centre of cell (x, y).
        const double module = 200.0 / 39;
        const auto at = [&](double x, double y) { return image.pixelColor(int(x * module + module / 2),
                                                                          int(y * module + module / 2)); };
        // Light areas are transparent (alpha 0), not white. Cell (1,1) lies inside the three-cell
        // quiet zone.
        QCOMPARE(at(1, 1).alpha(), 0);                  // quiet zone
        // Cell (3,3) is symbol module (0,0), the dark finder corner.
        QCOMPARE(at(3, 3), QColor(Qt::black));          // finder corner
        QCOMPARE(at(4, 4).alpha(), 0);                  // finder's light ring
        // Cell 37 lies past the 3 + 33 = 36 cells of the symbol, so it falls in the far quiet
        // zone.
        QCOMPARE(at(37, 37).alpha(), 0);                // quiet zone, far corner
    }
};

// QTEST_MAIN builds main() and runs each private slot in turn. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInviteRules)
#include "tst_invite_rules.moc"
