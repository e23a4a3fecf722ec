// The invite-friends screen (code, rules, friend list, a friend's
// investments, the staff offer), its share panel, posts and QR code, and the
// experience-gold share page, against the fake server.

#include "invite_test_support.h"

#include "platform/core/notification_center.h"
#include "platform/kit/alert.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/ui/fake_web_view.h"
#include "app/shell/hud_toast.h"
#include "platform/services/desktop_share_client.h"
#include "rewards/invite/experience_share_view_controller.h"
#include "rewards/invite/invite_names.h"
#include "rewards/invite/invite_views.h"
#include "rewards/invite/share_panel.h"
#include "rewards/invite/share_view_controller.h"
#include "rewards/invite/staff_view_controllers.h"
#include "server/api_base_url.h"
#include "server/vlk_user.h"

#include <QApplication>
#include <QJsonArray>
#include <QFontMetrics>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include <qrencode.h>

using invite_test::kAccountTab;
using invite_test::requestCount;
using invite_test::settle;
using invite_test::toastTexts;
using invite_test::topOf;
using platform::RecordingShareClient;
using platform::ShareTarget;
using test_support::AppFixture;

namespace {

// The account tab opens the screen by its segue.
ShareViewController *openInvite(AppFixture &phone)
{
    // The root is shown before the account tab is chosen, so that the tab's top controller exists
    // to perform the segue.
    phone.showRoot();
    phone.root()->setSelectedIndex(kAccountTab);
    phone.tab(kAccountTab)->topViewController()->performSegueWithIdentifier_sender(
        QString::fromLatin1(rewards::invite::kAccountFriendSegue));
    // The caller gets null when the segue leaves another controller on top, and every test checks
    // for that.
    return topOf<ShareViewController>(phone);
}

QString codeTitle(ShareViewController *screen)
{
    // An empty title is returned while the invite panel is not built, so a comparison fails
    // instead of dereferencing null.
    return screen->inviteView() ? kit::buttonTitle(screen->inviteView()->inviteNumberUIButton) : QString();
}

QList<QWidget *> overlays(AppFixture &phone, const QString &name)
{
    QList<QWidget *> found;
    // Only direct, visible children of the window with that object name are counted, so overlays
    // that are hidden but still alive do not inflate the count.
    for (QWidget *child : phone.kit.window().findChildren<QWidget *>(name, Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            found.append(child);
    }
    return found;
}

QString picture(const char *name)
{
    // The picture address points at the fake server's own "static/" path, so fetching it shows up
    // in the server's request log.
    return test_support::server().baseUrl() + QStringLiteral("static/") + QString::fromLatin1(name);
}

// The result is two pairs for the row: (friend name, add time) and (vouchers, invest award). It is
// empty when the table or the cell is missing.
QList<QPair<QString, QString>> friendRow(ShareViewController *screen, int row)
{
    if (!screen->inviteListTableView())
        return {};
    auto *cell = qobject_cast<InvitListTableViewCell *>(screen->inviteListTableView()->cellForRowAtIndexPath({0, row}));
    if (!cell)
        return {};
    return {{cell->userfriend_nameLabel->text(), cell->addtimeLable->text()},
            {cell->register_awardLabel->text(), cell->invest_awardLabel->text()}};
}

} // namespace

class TestInviteScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The screen asks for the counters, share texts, rules and friends;
    // the code button shows the user id, the rules their blank lines.
    void opensWithCodeAndRules()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        // Clearing the log after sign-in means each count below is the screen's own request.
        phone.fx.server().clearLog();
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        // The loading toast is checked right after the push, before settle lets the replies arrive
        // and the toast go away.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在加载")});
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).isEmpty());
        QCOMPARE(phone.fx.postedCount(QString::fromUtf8(rewards::invite::kHideNavigationBarNotification)), 2);
        for (const char *path : {"InviteFriendsInfoApi/getCountData", "AboutRule/rule",
                                 "InviteFriendsInfoApi/getInviteFriendsAward", "Share/data"})
            QCOMPARE(requestCount(phone, path), 1);
        // The share-content request names its platform as "ios" in its "type" parameter.
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("Share/data")).value(0).param(QStringLiteral("type")),
                 QStringLiteral("ios"));
        // The signed-in user is not staff, so the button shows the user id "1001".
        QCOMPARE(codeTitle(screen), QStringLiteral("1001"));
        QVERIFY(screen->inviteView());
        // The fake server's rules text reaches the panel with its breaks turned into blank lines,
        // as rulesText does.
        QVERIFY(screen->inviteView()->deatilTextView->toPlainText().contains(
            QStringLiteral("奖励\n\n2. 好友首次投资")));
        // Tab 2000, the invite panel, is the selected and checked tab on arrival.
        QCOMPARE(screen->currentButton(), screen->tabButton(2000));
        QVERIFY(screen->currentButton()->isChecked());
    }

    // The code follows "重置员工通道"; a staff user's tap offers nothing, any
    // other user is offered the staff channel.
    void staffCodeAndOffer()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        // Changing the employee data on the shared user updates the open screen's code button
        // without reopening the screen.
        VLKUser::shareUser()->initEmployeeNumber(QJsonObject{{"is_staff", 1}, {"staff_id", "8001"}});
        QCOMPARE(codeTitle(screen), QStringLiteral("8001"));
        QVERIFY(screen->inviteView());
        QVERIFY(kit::test::tap(screen->inviteView()->inviteNumberUIButton));
        // For a staff user, the tap raises no alert at all.
        QVERIFY(kit::test::alerts().isEmpty());

        // With is_staff 0 and no staff_id, the code falls back to the user id.
        VLKUser::shareUser()->initEmployeeNumber(QJsonObject{{"is_staff", 0}});
        QCOMPARE(codeTitle(screen), QStringLiteral("1001"));
        QVERIFY(kit::test::tap(screen->inviteView()->inviteNumberUIButton));
        const std::optional<kit::ShownAlert> offer = kit::test::topAlert();
        QVERIFY(offer);
        QCOMPARE(offer->title, QStringLiteral("温馨提示"));
        QCOMPARE(offer->message, QStringLiteral("此功能为内部员工专用，是否前往？"));
        QCOMPARE(offer->buttonTitles, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("取消")));
        // "取消" dismisses the offer and keeps the invite screen on top.
        QCOMPARE(topOf<ShareViewController>(phone), screen);
        QVERIFY(kit::test::tap(screen->inviteView()->inviteNumberUIButton));
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("确定")));
        // "确定" pushes the staff-binding controller.
        QVERIFY(topOf<VLKTieUserViewController>(phone));
    }

    // Tab 2001 shows the empty state at once and the friends with their
    // counters once the list comes; cash and vouchers as whole numbers.
    void friendList()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        // The log is cleared so that the request counts below come only from the tab switch.
        phone.fx.server().clearLog();
        QVERIFY(kit::test::tap(screen->tabButton(2001)));
        // The empty state and the zero counter are shown before the list reply arrives, not only
        // after a failure.
        QVERIFY(screen->emptyListLabel() && screen->emptyListLabel()->isVisible());
        QCOMPARE(screen->emptyListLabel()->text(), QStringLiteral("您还没有邀请过好友"));
        QCOMPARE(screen->inviteListTitleView()->friendNumberLabel->text(), QStringLiteral("好友:0人"));
        QVERIFY(!screen->inviteView() || !screen->inviteView()->isVisible());
        QVERIFY(settle(phone));
        QVERIFY(screen->inviteListTableView());
        // The fake server lists two friends. Cash is shown as "35元", its whole-number value.
        QCOMPARE(screen->inviteListTableView()->numberOfRowsInSection(0), 2);
        QVERIFY(screen->inviteListTableView()->isVisible());
        const auto *title = screen->inviteListTitleView();
        QCOMPARE(title->friendNumberLabel->text(), QStringLiteral("好友:2人"));
        QCOMPARE(title->registerAwardNumberLabel->text(), QStringLiteral("代金券:2张"));
        QCOMPARE(title->investAwardNumberLabel->text(), QStringLiteral("现金:35元"));
        QCOMPARE(friendRow(screen, 0), (QList<QPair<QString, QString>>{{"139****1234", "2016-06-01"}, {"1", "20"}}));
        // The pull-down header refreshes the account summary, not the list.
        QVERIFY(requestCount(phone, "MyAccountApi/showMyAccount") >= 1);
        // Exactly one friend-list request was made for the tab. The refresh named above does not
        // add another.
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getInviteFriendsAward"), 1);
        QVERIFY(toastTexts(phone).isEmpty());

        // Back to the invite panel, and leaving drops the list.
        QVERIFY(kit::test::tap(screen->tabButton(2000)));
        QVERIFY(settle(phone));
        QVERIFY(screen->inviteView());
        QVERIFY(!screen->inviteListTitleView() || !screen->inviteListTitleView()->isVisible());
        // viewWillDisappear drops the friend array. Coming back while on tab 2000 must not fetch
        // the list again, so the count stays at 1.
        screen->viewWillDisappear(false);
        QVERIFY(screen->inviteFriendListArray().isEmpty());
        screen->viewWillAppear(false);
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getInviteFriendsAward"), 1);

        // On the friend list, leaving for another tab empties the list and
        // coming back shows the friends and their counters again, also when
        // the counters (changed meanwhile) come after the friends.
        QVERIFY(kit::test::tap(screen->tabButton(2001)));
        QVERIFY(settle(phone));
        // Selecting tab 0 makes the screen disappear while tab 2001 is still chosen, which empties
        // the list.
        phone.root()->setSelectedIndex(0);
        QVERIFY(settle(phone));
        QVERIFY(screen->inviteFriendListArray().isEmpty());
        phone.fx.server().clearLog();
        // The counters reply is delayed 300 ms so it arrives after the friend list. Cash "40.5"
        // must then still show as "40元", and vouchers as 3.
        devserver::Reply counters = test_support::jsonReply(
            "{'status':1,'content':{'count':'2','vouchers':'3','invest_award':'40.5','register_award':'3'}}");
        counters.delayMs = 300;
        phone.fx.server().override(QStringLiteral("InviteFriendsInfoApi/getCountData"), counters);
        phone.root()->setSelectedIndex(kAccountTab);
        QVERIFY(settle(phone));
        // Returning asks once for the list and once for the counters; the earlier requests are not
        // repeated.
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getInviteFriendsAward"), 1);
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getCountData"), 1);
        QVERIFY(screen->inviteListTableView());
        QCOMPARE(screen->inviteListTableView()->numberOfRowsInSection(0), 2);
        QVERIFY(screen->inviteListTableView()->isVisible());
        QVERIFY(!screen->emptyListLabel() || !screen->emptyListLabel()->isVisible());
        QCOMPARE(screen->inviteListTitleView()->friendNumberLabel->text(), QStringLiteral("好友:2人"));
        QCOMPARE(screen->inviteListTitleView()->registerAwardNumberLabel->text(), QStringLiteral("代金券:3张"));
        QCOMPARE(screen->inviteListTitleView()->investAwardNumberLabel->text(), QStringLiteral("现金:40元"));
    }

    // Two friend-list requests in flight (the load's and the tab's): the
    // friends are listed once, and only the friend list is on screen.
    void overlappingFriendListsListOnce()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        // The tab is pressed before settle, so the load's friend request and the tab's friend
        // request are both in flight.
        screen->pressButton(screen->tabButton(2001));
        QVERIFY(settle(phone));
        QCOMPARE(requestCount(phone, "InviteFriendsInfoApi/getInviteFriendsAward"), 2);
        // Two requests still give two friends, not four: the second reply replaces the list rather
        // than adding to it.
        QCOMPARE(screen->inviteFriendListArray().size(), 2);
        QVERIFY(screen->inviteListTableView());
        QCOMPARE(screen->inviteListTableView()->numberOfRowsInSection(0), 2);
        // The rules that came after the tab changed build no panel over the list.
        QVERIFY(!screen->inviteView() || !screen->inviteView()->isVisible());
        QVERIFY(screen->inviteListTitleView()->isVisible());
    }

    // A refused list shows the empty state; a refused rules reply still
    // builds the panel with the server's text.
    void refusedReplies()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        // Both overrides answer with status 0. The rules content is still a usable text, while the
        // list content is only a message.
        phone.fx.server().override(QStringLiteral("AboutRule/rule"),
                                   test_support::jsonReply("{'status':0,'content':'规则暂缺'}"));
        phone.fx.server().override(QStringLiteral("InviteFriendsInfoApi/getInviteFriendsAward"),
                                   test_support::jsonReply("{'status':0,'content':'请稍后'}"));
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        QVERIFY(screen->inviteView());
        // The refused rules reply's content is shown as the rules text.
        QCOMPARE(screen->inviteView()->deatilTextView->toPlainText(), QStringLiteral("规则暂缺"));
        screen->pressButton(screen->tabButton(2001));
        QVERIFY(settle(phone));
        QVERIFY(screen->emptyListLabel() && screen->emptyListLabel()->isVisible());
        // A refused list leaves the cash counter at zero.
        QCOMPARE(screen->inviteListTitleView()->investAwardNumberLabel->text(), QStringLiteral("现金:0元"));
    }

    void rowsAsReceived_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<QString>("shown");
        // Grouped digits and date texts are shown exactly as sent, a JSON number in plain decimal.
        // The "absent", "null", "nan" and "(null)" rows must all show an empty label.
        QTest::newRow("grouped digits") << QJsonValue(QStringLiteral("1,000.00")) << "1,000.00";
        QTest::newRow("a text") << QJsonValue(QStringLiteral("2016-06-01")) << "2016-06-01";
        QTest::newRow("a number") << QJsonValue(40000) << "40000";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("nan") << QJsonValue(QStringLiteral("nan")) << "";
        QTest::newRow("(null)") << QJsonValue(QStringLiteral("(null)")) << "";
    }

    // A friend's time and a friend's investment (name, time, amount) as
    // received; nothing for a value no screen may show.
    void rowsAsReceived()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(QString, shown);
        QJsonObject friendRecord{{"userfriend_name", "139****1234"}, {"userfriend_id", "1002"}, {"vouchers", "1"},
                                 {"invest_award", "20"}};
        QJsonObject investment{{"user_id", "1002"}};
        // For the "absent" row, the keys are left out entirely, so that case is a missing field
        // rather than an undefined value.
        if (!sent.isUndefined()) {
            friendRecord.insert(QStringLiteral("addtime"), sent);
            for (const char *key : {"product_name", "add_time", "total_money"})
                investment.insert(QLatin1StringView(key), sent);
        }
        AppFixture phone;
        invite_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("InviteFriendsInfoApi/getInviteFriendsAward"),
                                   devserver::Reply::envelope(1, QJsonArray{friendRecord}));
        phone.fx.server().override(QStringLiteral("FriendsInvestDetailApi/getFriendsInvestDetail"),
                                   devserver::Reply::envelope(1, QJsonArray{investment}));
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        screen->pressButton(screen->tabButton(2001));
        QVERIFY(settle(phone));
        // value(0).second is the add-time label of the first friend row.
        QCOMPARE(friendRow(screen, 0).value(0).second, shown);
        QVERIFY(screen->inviteListTableView());
        // Tapping the row fetches that friend's investments, and the same value must appear in the
        // title, time and amount labels.
        screen->inviteListTableView()->tapRowAtIndexPath({0, 0});
        QVERIFY(settle(phone));
        QVERIFY(screen->borrowListTableView());
        auto *cell = qobject_cast<FriendBorrowDetialListTableViewCell *>(
            screen->borrowListTableView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        QCOMPARE(cell->borrowTitleLabel->text(), shown);
        QCOMPARE(cell->borrowTimeLabel->text(), shown);
        QCOMPARE(cell->borrowMoneyLabel->text(), shown);
    }

    void friendInvestments_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("investments");
        // Row 0 is friend 1002, who has one investment on the fake server, and row 1 is friend
        // 1003, who has none. The "refused" row has status 0 with a content array and must still
        // count as no investments.
        QTest::newRow("with investments") << 0 << QByteArray() << "139****1234" << 1;
        QTest::newRow("none") << 1 << QByteArray() << "137****5678" << 0;
        QTest::newRow("refused") << 0 << QByteArray("{'status':0,'content':[{'product_name':'x'}]}") << "139****1234"
                                 << 0;
    }

    // A tap on a friend asks for that friend's investments and shows them in
    // the pop-up, or "您的好友没有投资"; "确定" takes the pop-up away.
    void friendInvestments()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, reply);
        QFETCH(QString, name);
        QFETCH(int, investments);
        AppFixture phone;
        invite_test::signIn(phone);
        // An empty reply byte array leaves the fake server's default answer in place.
        if (!reply.isEmpty())
            phone.fx.server().override(QStringLiteral("FriendsInvestDetailApi/getFriendsInvestDetail"),
                                       test_support::jsonReply(reply.constData()));
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        screen->pressButton(screen->tabButton(2001));
        QVERIFY(settle(phone));
        QVERIFY(screen->inviteListTableView());
        screen->inviteListTableView()->tapRowAtIndexPath({0, row});
        // The investments fetch shows its own waiting toast, whose text differs from the screen's
        // loading toast by the trailing dots.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在加载...")});
        QVERIFY(settle(phone));
        const QList<devserver::Request> asked =
            phone.fx.server().requestsTo(QStringLiteral("FriendsInvestDetailApi/getFriendsInvestDetail"));
        QCOMPARE(asked.size(), 1);
        // The request names the friend of the tapped row: 1002 for row 0, 1003 for row 1.
        QCOMPARE(asked.first().param(QStringLiteral("userfriend_id")), row == 0 ? QStringLiteral("1002")
                                                                              : QStringLiteral("1003"));
        InviteFriendAlertView *popup = screen->inviteFriendAlertView();
        QVERIFY(popup->isVisible());
        // The pop-up is parented to the window, not to the screen, so it covers the whole window.
        QCOMPARE(popup->parentWidget(), &phone.kit.window());
        QCOMPARE(popup->titleLable->text(), QStringLiteral("您的好友【%1】的投资记录").arg(name));
        if (investments > 0) {
            QVERIFY(screen->borrowListTableView());
            QCOMPARE(screen->borrowListTableView()->numberOfRowsInSection(0), investments);
            auto *cell = qobject_cast<FriendBorrowDetialListTableViewCell *>(
                screen->borrowListTableView()->cellForRowAtIndexPath({0, 0}));
            QVERIFY(cell);
            // These are the fake server's default first investment for friend 1002.
            QCOMPARE(cell->borrowTitleLabel->text(), QStringLiteral("车辆周转借款"));
            QCOMPARE(cell->borrowMoneyLabel->text(), QStringLiteral("40000"));
            QVERIFY(!screen->testLabel()->isVisible());
        } else {
            QVERIFY(!screen->borrowListTableView());
            QVERIFY(screen->testLabel()->isVisible());
            QCOMPARE(screen->testLabel()->text(), QStringLiteral("您的好友没有投资"));
        }
        // "确定" hides the pop-up and also removes the investments table.
        QVERIFY(kit::test::tap(popup->enterButton));
        QVERIFY(!popup->isVisible());
        QVERIFY(!screen->borrowListTableView());
    }

    // At 320 points: the rows' column lines continue the header's, the rows'
    // separators run from the left edge, and the pop-up's title fits its
    // label whole (a smaller font) or ends in "…", never cut mid-character.
    void friendListAndPopUpAt320()
    {
        AppFixture phone(QSize(320, 568));
        invite_test::signIn(phone);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        screen->pressButton(screen->tabButton(2001));
        QVERIFY(settle(phone));
        platform::TableView *table = screen->inviteListTableView();
        // The table draws no separators of its own. The 1-pixel-high widget inside the cell is
        // checked instead, against the table's left edge.
        QCOMPARE(table->separatorStyle(), platform::TableView::SeparatorStyle::None);
        QWidget *panel = screen->inviteListTitleView();
        QList<int> headerLines;
        // The header's column lines are the left edges of the labels containing "(元)", and of
        // those reading "注册时间" and "投资详情", in panel coordinates.
        for (const QLabel *title : panel->findChildren<QLabel *>()) {
            if (title->text().contains(QStringLiteral("(元)")) || title->text() == QStringLiteral("注册时间")
                || title->text() == QStringLiteral("投资详情"))
                headerLines.append(title->mapTo(panel, QPoint(0, 0)).x());
        }
        std::sort(headerLines.begin(), headerLines.end());
        QList<int> rowLines;
        int separatorLeft = -1;
        auto *cell = qobject_cast<InvitListTableViewCell *>(table->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        for (QWidget *line : cell->findChildren<QWidget *>()) {
            if (qobject_cast<QLabel *>(line))
                continue;
            // Column lines are 1×40 widgets mapped into the header panel's coordinates, so they
            // compare directly with the header positions. A 1-pixel-high widget is the row
            // separator.
            if (line->width() == 1 && line->height() == 40)
                rowLines.append(line->mapTo(panel, QPoint(0, 0)).x());
            else if (line->height() == 1)
                separatorLeft = line->mapTo(table, QPoint(0, 0)).x();
        }
        std::sort(rowLines.begin(), rowLines.end());
        // Four column lines must sit at exactly the four header positions.
        QCOMPARE(rowLines.size(), 4);
        QCOMPARE(rowLines, headerLines);
        QCOMPARE(separatorLeft, 0);

        table->tapRowAtIndexPath({0, 0});
        QVERIFY(settle(phone));
        const QLabel *title = screen->inviteFriendAlertView()->titleLable;
        const QString full = QStringLiteral("您的好友【139****1234】的投资记录");
        // U+2026 is the ellipsis. The title is either whole or shortened with it, and the text
        // must also fit the label's width.
        QVERIFY(title->text() == full || title->text().endsWith(QChar(0x2026)));
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= title->width());
        // Shrinking the font must stop at kSmallestTitlePixels; past that the title is shortened
        // instead.
        QVERIFY(title->font().pixelSize() >= InviteFriendAlertView::kSmallestTitlePixels);
    }

    void friendInvestmentsOnlyForTheLastTap_data()
    {
        // between selects what happens while the first reply is pending: 0 taps the second friend,
        // 1 chooses tab 2000, and 2 leaves the screen through tab 0.
        QTest::addColumn<int>("between");
        QTest::newRow("the other friend tapped") << 0;
        QTest::newRow("the invite tab chosen") << 1;
        QTest::newRow("the screen left") << 2;
    }
    // The investments of the first friend come late. Meanwhile the user
    // taps the second friend, chooses the other tab, or leaves the screen:
    // the late reply shows nothing, and the pop-up shows only the second
    // friend's own investments.
    void friendInvestmentsOnlyForTheLastTap()
    {
        QFETCH(int, between);
        AppFixture phone;
        invite_test::signIn(phone);
        // Friend 1002's reply is delayed 400 ms and the other friend's reply is not. Distinct
        // product names show whose reply ended up on screen.
        phone.fx.server().override(
            QStringLiteral("FriendsInvestDetailApi/getFriendsInvestDetail"),
            [](const devserver::Request &request, devserver::DevServer &) {
                const bool first = request.param(QStringLiteral("userfriend_id")) == QLatin1String("1002");
                devserver::Reply reply = devserver::Reply::envelope(
                    1, QJsonArray{QJsonObject{{"product_name", first ? QStringLiteral("甲的产品") : QStringLiteral("乙的产品")},
                                              {"total_money", first ? "40000" : "500"},
                                              {"add_time", "2016-06-03"}}});
                reply.delayMs = first ? 400 : 0;
                return reply;
            });
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        screen->pressButton(screen->tabButton(2001));
        QVERIFY(settle(phone));
        InviteFriendAlertView *popup = screen->inviteFriendAlertView();
        QVERIFY(screen->inviteListTableView());
        screen->inviteListTableView()->tapRowAtIndexPath({0, 0});
        // The waiting toast gives up before the reply comes.
        kit::test::advance(HudToast::kWaitingToastMs);
        if (between == 0)
            screen->inviteListTableView()->tapRowAtIndexPath({0, 1});
        else if (between == 1)
            QVERIFY(kit::test::tap(screen->tabButton(2000)));
        else
            phone.root()->setSelectedIndex(0);
        QVERIFY(settle(phone));
        // Only tapping the other friend sends a second request. The other two cases leave the
        // first request as the only one.
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("FriendsInvestDetailApi/getFriendsInvestDetail")).size(),
                 between == 0 ? 2 : 1);
        // After a tab change or leaving the screen, the late reply must neither raise the pop-up
        // nor build the table.
        if (between != 0) {
            QVERIFY(!popup->isVisible());
            QVERIFY(!screen->borrowListTableView());
            return;
        }
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->titleLable->text(), QStringLiteral("您的好友【137****5678】的投资记录"));
        // One row only: the first friend's late reply was not appended to the second friend's
        // list.
        QCOMPARE(screen->friendBorrowListArray().size(), 1);
        QVERIFY(screen->borrowListTableView());
        QCOMPARE(screen->borrowListTableView()->numberOfRowsInSection(0), 1);
        auto *cell = qobject_cast<FriendBorrowDetialListTableViewCell *>(
            screen->borrowListTableView()->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(cell->borrowTitleLabel->text(), QStringLiteral("乙的产品"));
    }

    // The panel fades in over the window; each target posts the registration
    // link with the staff code and the picture of the last "wx" entry, and
    // the panel stays; a tap above the bar closes it after the fade.
    void sharePanelPosts()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        // There are three entries: wx with title "A", then qq, then wx without a title. The share
        // record then keeps the last wx picture ("second.png") and the earlier wx title "A", as
        // key-by-key filling does.
        const QString entries =
            QStringLiteral("{\"status\":1,\"content\":[{\"type\":\"wx\",\"title\":\"A\",\"imgurl\":\"%1\"},"
                           "{\"type\":\"qq\",\"imgurl\":\"%2\"},{\"type\":\"wx\",\"imgurl\":\"%3\"}]}")
                .arg(picture("first.png"), picture("qq.png"), picture("second.png"));
        phone.fx.server().override(QStringLiteral("Share/data"),
                                   devserver::Reply::raw(200, "application/json", entries.toUtf8()));
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        // The staff flag is set after loading, yet the posts carry "8001", so the code is read
        // when each post is made.
        VLKUser::shareUser()->setIsStaff(true);
        VLKUser::shareUser()->setStaffID(QStringLiteral("8001"));
        QCOMPARE(screen->qqShare().imgurl.toString(), picture("second.png"));
        QCOMPARE(screen->qqShare().title.toString(), QStringLiteral("A"));

        QVERIFY(kit::test::tap(screen->inviteView()->inviteButton));
        ShareBaseView *panel = screen->shareView();
        QVERIFY(panel && panel->isVisible());
        // The panel is visible but fully transparent at first, and fully opaque after kFadeMs.
        QCOMPARE(panel->alpha(), 0.0);
        kit::test::advance(ShareBaseView::kFadeMs);
        QCOMPARE(panel->alpha(), 1.0);

        phone.fx.server().clearLog();
        for (QPushButton *button : {panel->QQButton, panel->weiXInButton, panel->weiXInFriendsButton}) {
            QVERIFY(kit::test::tap(button));
            QVERIFY(settle(phone));
        }
        QStringList pictures;
        // Requests to "static" are the picture fetches, named by their remaining path segments.
        // Three posts lead to a single fetch of "second.png".
        for (const devserver::Request &request : phone.fx.server().requestsTo(QStringLiteral("static")))
            pictures.append(request.extra.join(u'/'));
        QCOMPARE(pictures, QStringList{QStringLiteral("second.png")});
        const QList<RecordingShareClient::Post> &posts = phone.share.posts();
        QCOMPARE(posts.size(), 3);
        const QString link = QStringLiteral("https://www.vlicai.example/WebSpread/wapRegister?code=8001");
        const QString title = QStringLiteral("岚舟汇 稳健理财，收益看得见");
        QCOMPARE(posts.at(0).target, ShareTarget::QQ);
        QCOMPARE(posts.at(0).title, title);
        QCOMPARE(posts.at(0).content, QStringLiteral("我的邀请码是8001"));
        QCOMPARE(posts.at(1).target, ShareTarget::WechatSession);
        QCOMPARE(posts.at(1).title, title);
        QCOMPARE(posts.at(2).target, ShareTarget::WechatTimeline);
        QCOMPARE(posts.at(2).content, title + QStringLiteral(" \n 我的邀请码是8001"));
        // The timeline post uses WeChat message type 0, and every post carries a non-null image
        // and the screen as presenter.
        QCOMPARE(posts.at(2).wechatMessageType, 0);
        for (const RecordingShareClient::Post &post : posts) {
            QCOMPARE(post.url, link);
            QVERIFY(!post.image.isNull());
            QCOMPARE(post.presenter, screen);
        }

        QVERIFY(panel->isVisible());
        // The tap at (10,10) lands on the area above the bar. The panel still exists during the
        // fade and is gone once kFadeMs have passed.
        QVERIFY(kit::test::tap(panel->tapView, QPoint(10, 10)));
        QVERIFY(screen->shareView());
        kit::test::advance(ShareBaseView::kFadeMs);
        QVERIFY(!screen->shareView());
        // Esc closes the panel as a tap outside does.
        QVERIFY(kit::test::tap(screen->inviteView()->inviteButton));
        kit::test::advance(ShareBaseView::kFadeMs);
        QVERIFY(screen->shareView());
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        kit::test::advance(ShareBaseView::kFadeMs);
        QVERIFY(!screen->shareView());
    }

    void focusMarksShowWhole_data()
    {
        QTest::addColumn<QSize>("screenSize");
        // The three widths cover a small, a medium and a large phone screen.
        QTest::newRow("320") << QSize(320, 568);
        QTest::newRow("375") << QSize(375, 667);
        QTest::newRow("414") << QSize(414, 736);
    }
    // Every stop of the screen, "我的邀请码" among them, and of its share
    // panel once it has faded in (icons on the black bar) shows its focus
    // mark whole when Tab reaches it, and Enter on an icon posts.
    void focusMarksShowWhole()
    {
        QFETCH(QSize, screenSize);
        AppFixture phone(screenSize);
        invite_test::signIn(phone);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen && settle(phone));
        // The walk focuses the window, then presses Tab up to `stops` times. It stops as soon as
        // focus returns to a widget already reached, and collects the focus-mark faults named by
        // object name.
        const auto walk = [&phone](int stops) {
            QStringList faults;
            QList<QWidget *> reached;
            phone.kit.window().setFocus(Qt::OtherFocusReason);
            for (int i = 0; i < stops; ++i) {
                kit::test::keyThroughWindow(Qt::Key_Tab);
                QWidget *stop = QApplication::focusWidget();
                if (reached.contains(stop))
                    break;
                reached.append(stop);
                if (const QString fault = kit::test::focusMarkFault(stop); !fault.isEmpty())
                    faults.append(stop->objectName() + QStringLiteral(": ") + fault);
            }
            return std::make_pair(reached, faults);
        };
        // The cap of 20 presses only bounds the walk; the cycle check normally ends it first.
        const auto [onScreen, screenFaults] = walk(20);
        QVERIFY(onScreen.contains(screen->inviteView()->inviteNumberUIButton));
        QVERIFY2(screenFaults.isEmpty(), qPrintable(screenFaults.join(u'\n')));

        QVERIFY(kit::test::tap(screen->inviteView()->inviteButton));
        kit::test::advance(ShareBaseView::kFadeMs);
        ShareBaseView *panel = screen->shareView();
        QVERIFY(panel && panel->alpha() == 1.0);
        const auto [onPanel, panelFaults] = walk(10);
        for (QPushButton *icon : {panel->weiXInButton, panel->weiXInFriendsButton, panel->QQButton})
            QVERIFY(onPanel.contains(icon));
        QVERIFY2(panelFaults.isEmpty(), qPrintable(panelFaults.join(u'\n')));
        // Tab is pressed at most five more times to land on the WeChat-friend icon before Return
        // is sent.
        for (int i = 0; i < 5 && QApplication::focusWidget() != panel->weiXInButton; ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel->weiXInButton));
        kit::test::keyThroughWindow(Qt::Key_Return);
        QVERIFY(settle(phone));
        // Return on the focused icon makes exactly one post, as a tap would.
        QCOMPARE(phone.share.posts().size(), 1);
    }

    // The fake server's share entries name pictures it serves itself.
    void seedSharePicture()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        // The seeded entry's picture lies on the fake server, so the direct qqFriend() post can
        // fetch it and carry an image.
        QVERIFY(screen->qqShare().imgurl.toString().startsWith(test_support::server().baseUrl()));
        screen->qqFriend();
        QVERIFY(settle(phone));
        QCOMPARE(phone.share.posts().size(), 1);
        QVERIFY(!phone.share.posts().first().image.isNull());
    }

    // Without share content the posts go without a picture.
    void postWithoutShareContent()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        // Share content answers with status 0, so the post has no picture but still the link with
        // the user id "1001".
        phone.fx.server().override(QStringLiteral("Share/data"),
                                   test_support::jsonReply("{'status':0,'content':'暂无分享内容'}"));
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        screen->qqFriend();
        QVERIFY(settle(phone));
        QCOMPARE(phone.share.posts().size(), 1);
        QVERIFY(phone.share.posts().first().image.isNull());
        QCOMPARE(phone.share.posts().first().url,
                 QStringLiteral("https://www.vlicai.example/WebSpread/wapRegister?code=1001"));
    }

    // A share picture comes from the network only: an entry pointing at a
    // file on this machine, or at no scheme at all, posts without one and
    // the file is never read.
    void sharePictureOnlyFromTheNetwork_data()
    {
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("file URL") << true;
        QTest::newRow("bare path") << false;
    }
    void sharePictureOnlyFromTheNetwork()
    {
        QFETCH(bool, asUrl);
        // The temporary directory and its picture are removed when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("private.png"));
        // A red 8×8 picture is written, so that any read of the file would give the post a
        // non-null image.
        QImage secret(8, 8, QImage::Format_RGB32);
        secret.fill(Qt::red);
        QVERIFY(secret.save(path));
        AppFixture phone;
        invite_test::signIn(phone);
        // One row sends a "file:" URL and the other the bare path with no scheme.
        const QString address = asUrl ? QUrl::fromLocalFile(path).toString() : path;
        phone.fx.server().override(QStringLiteral("Share/data"),
                                   devserver::Reply::json(QJsonObject{
                                       {"status", 1},
                                       {"content", QJsonArray{QJsonObject{{"type", "wx"}, {"imgurl", address}}}}}));
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        // The address is stored in the share record as sent. It is only the fetch that refuses it.
        QCOMPARE(screen->qqShare().imgurl.toString(), address);
        screen->wechatFriend();
        QVERIFY(settle(phone));
        QCOMPARE(phone.share.posts().size(), 1);
        QVERIFY(phone.share.posts().first().image.isNull());
        // isNetworkPicture refuses the local address and accepts the fake server's http picture.
        QVERIFY(!rewards::invite::isNetworkPicture(address));
        QVERIFY(rewards::invite::isNetworkPicture(picture("invite.png")));
    }

    // On the desktop a post copies its link to the pasteboard, says so and
    // reports success; the text goes when there is no link.
    void desktopShareCopiesTheLink()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        // The desktop client shows its notices through the success toast, which is how "链接已复制"
        // reaches toastTexts.
        platform::DesktopShareClient desktop([](const QString &notice) { HudToast::showSuccess(notice); });
        // The desktop client replaces the recording client for this test. It is put back at the
        // end, before the local object goes out of scope.
        platform::ShareClient::setInstance(&desktop);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        QVERIFY(screen->inviteView());
        QVERIFY(kit::test::tap(screen->inviteView()->inviteButton));
        QVERIFY(kit::test::tap(screen->shareView()->weiXInButton));
        QVERIFY(settle(phone));
        QCOMPARE(phone.pasteboard.string(), QStringLiteral("https://www.vlicai.example/WebSpread/wapRegister?code=1001"));
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("链接已复制")});

        QList<int> results;
        // With the QQ link cleared, the content text is what goes to the pasteboard.
        desktop.setQQUrl({});
        desktop.postSNSWithTarget_content_image_presentedController_completion(
            platform::ShareTarget::QQ, QStringLiteral("我的邀请码是1001"), {}, screen,
            [&results](int code) { results.append(code); });
        QCOMPARE(phone.pasteboard.string(), QStringLiteral("我的邀请码是1001"));
        // The completion is called once, with kSuccess.
        QCOMPARE(results, QList<int>{platform::DesktopShareClient::kSuccess});
        // The recording client receives nothing while the desktop client is installed.
        QVERIFY(phone.share.posts().isEmpty());
        // Restoring the recording client keeps the installed instance from pointing at the
        // destroyed local client.
        platform::ShareClient::setInstance(&phone.share);
    }

    // Each tap on the QR button lays one more overlay with the link's code;
    // a tap on an overlay, the picture included, takes the top one away.
    void qrOverlaysStack()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        ShareViewController *screen = openInvite(phone);
        QVERIFY(screen);
        QVERIFY(settle(phone));
        QVERIFY(screen->inviteView());
        QVERIFY(kit::test::tap(screen->inviteView()->barcodeButton));
        // The overlay now covers the button.
        screen->pressBarcode();
        QList<QWidget *> shown = overlays(phone, QStringLiteral("backgroudView"));
        // Two presses lay two overlays, stacked; the picture checked below is on the last one.
        QCOMPARE(shown.size(), 2);
        auto *image = shown.last()->findChild<QLabel *>(QStringLiteral("qrCodeImageView"));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(200, 200));
        QCOMPARE(image->pixmap().size(), QSize(200, 200));
        // The picture is centred in the default 375×667 window: (187 - 100, 333 - 100) = (87,
        // 233).
        QCOMPARE(image->geometry(), QRect(375 / 2 - 100, 667 / 2 - 100, 200, 200));
        // Module by module, the code of the user's registration link.
        const QByteArray link = QByteArrayLiteral("https://www.vlicai.example/WebSpread/wapRegister?code=1001");
        // libqrencode builds the reference symbol: version 0 picks the smallest version that fits,
        // at level L, in 8-bit mode so the case is kept. QRcode_free releases it.
        const std::unique_ptr<QRcode, void (*)(QRcode *)> expected(
            QRcode_encodeString8bit(link.constData(), 0, QR_ECLEVEL_L), QRcode_free);
        QVERIFY(expected);
        const QImage shownCode = image->pixmap().toImage();
        const int modules = expected->width;
        // The 200 px picture holds the modules plus three quiet-zone modules on each side.
        // Sampling at (x + 3.5) × module hits each module's centre.
        const double module = 200.0 / (modules + 6);
        for (int y = -3; y < modules + 3; ++y) {
            for (int x = -3; x < modules + 3; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < modules && y < modules;
                const bool dark = inside && (expected->data[y * modules + x] & 1) != 0;
                const QColor centre = shownCode.pixelColor(int((x + 3.5) * module), int((y + 3.5) * module));
                // A module counts as dark only when its pixel is mostly opaque and dark, so the
                // transparent light areas and the quiet zone count as light.
                QVERIFY2((centre.alpha() > 128 && centre.value() < 128) == dark,
                         qPrintable(QStringLiteral("module %1,%2").arg(x).arg(y)));
            }
        }
        // A tap on the picture removes only the top overlay. The second tap, at (5,5) on the
        // remaining overlay, removes the last one.
        QVERIFY(kit::test::tap(image));
        kit::test::processEvents();
        QCOMPARE(overlays(phone, QStringLiteral("backgroudView")).size(), 1);
        QVERIFY(kit::test::tap(overlays(phone, QStringLiteral("backgroudView")).first(), QPoint(5, 5)));
        kit::test::processEvents();
        QVERIFY(overlays(phone, QStringLiteral("backgroudView")).isEmpty());
        // Esc takes an overlay away as a tap does.
        screen->pressBarcode();
        QCOMPARE(overlays(phone, QStringLiteral("backgroudView")).size(), 1);
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        kit::test::processEvents();
        QVERIFY(overlays(phone, QStringLiteral("backgroudView")).isEmpty());
    }

    // The share page loads the item's page; only a "share/appshare" address
    // is taken over: it opens the panel and becomes the posts' link, with the
    // "wx" entry for WeChat friends and the last other entry for QQ and
    // moments.
    void experienceSharePage()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        // The entries are qq "Q", wb "B"/"b" and wx "W"/"w". The QQ share record must take "B",
        // the last entry that is not wx.
        phone.fx.server().override(
            QStringLiteral("Share/data"),
            test_support::jsonReply("{'status':1,'content':[{'type':'qq','title':'Q'},{'type':'wb','title':'B',"
                                    "'content':'b'},{'type':'wx','title':'W','content':'w'}]}"));
        phone.showRoot();
        const std::optional<kit::SegueDefinition> segue =
            kit::Storyboard::segue(QStringLiteral("ExperienceGoldTableViewController"), QStringLiteral("shareExperience"));
        // The storyboard must define the segue with a real factory, not a placeholder.
        QVERIFY(segue && !segue->placeholder);
        kit::ViewController *made = segue->factory();
        // The made controller takes the experience id and user id before it is pushed, and these
        // form the page address checked below.
        auto *input = qobject_cast<screens::ExperienceShareInput *>(made);
        QVERIFY(input);
        input->setExperienceID(QStringLiteral("301"));
        input->setUserID(QStringLiteral("1001"));
        phone.pushOnTab(kAccountTab, made);
        auto *page = topOf<ExperienceShareViewController>(phone);
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("分享体验金"));
        QVERIFY(settle(phone));
        auto *web = qobject_cast<platform::FakeWebView *>(page->webView());
        QVERIFY(web);
        QCOMPARE(web->loads().first().url, QUrl(ApiBaseUrl() + QStringLiteral("Share/ShareList/tid/301/uid/1001")));
        QCOMPARE(page->qqShare().title.toString(), QStringLiteral("B"));

        // The mixed-case address navigates normally (true) and opens no panel.
        QVERIFY(web->navigate(QUrl(QStringLiteral("https://m.example/Share/AppShare?x=1"))));
        QVERIFY(!page->shareView());
        const QUrl share(QStringLiteral("https://m.example/share/appshare?x=1"));
        // The lowercase address is stopped (false), stored as the share link, and opens the panel.
        QVERIFY(!web->navigate(share));
        QCOMPARE(page->shareUrl(), share.toString());
        QVERIFY(page->shareView() && page->shareView()->isVisible());

        // The buttons are tapped in the order WeChat friend, QQ, moments, which gives the order of
        // the posts below.
        for (QPushButton *button : {page->shareView()->weiXInButton, page->shareView()->QQButton,
                                    page->shareView()->weiXInFriendsButton}) {
            QVERIFY(kit::test::tap(button));
            QVERIFY(settle(phone));
        }
        const QList<RecordingShareClient::Post> &posts = phone.share.posts();
        QCOMPARE(posts.size(), 3);
        QCOMPARE(posts.at(0).title, QStringLiteral("W"));
        QCOMPARE(posts.at(0).content, QStringLiteral("w"));
        QCOMPARE(posts.at(1).title, QStringLiteral("B"));
        // The QQ post takes the wb title "B" but carries two blank characters as content, not the
        // entry's "b".
        QCOMPARE(posts.at(1).content, QStringLiteral("  "));
        // The moments post puts the title "B" in its content and uses WeChat message type 0.
        QCOMPARE(posts.at(2).content, QStringLiteral("B"));
        QCOMPARE(posts.at(2).wechatMessageType, 0);
        for (const RecordingShareClient::Post &post : posts)
            QCOMPARE(post.url, share.toString());
    }

    // The fake server's share page asks to share its item's link.
    void fakeSharePageLinksToShare()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        const QUrl page(ApiBaseUrl() + QStringLiteral("Share/ShareList/tid/301/uid/1001"));
        // A plain network manager fetches the page from the fake server, outside the app's own
        // requests.
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(page));
        // The wait allows up to 30 seconds for the reply to finish.
        QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 30000));
        const QString html = QString::fromUtf8(reply->readAll());
        // The manager does not delete its replies, so the reply is deleted here once it has been
        // read.
        delete reply;
        QVERIFY(html.contains(QStringLiteral("3000")));
        // The share link in the page has its "&" written as "&amp;".
        QVERIFY(html.contains(QStringLiteral("share/appshare?tid=301&amp;uid=1001")));
    }

    // The screen's and the share panel's button icons are made once, at the
    // size they are shown: a second visit shows the very pixmaps of the
    // first, so that no scaled copy is cached anew for every visit.
    void iconsAreMadeOnceAtTheirSize()
    {
        AppFixture phone;
        invite_test::signIn(phone);
        // Each visit opens the screen and the panel, then records the cache key of every icon's
        // pixmap at its shown size. It returns an empty list on any failure, including an icon
        // that holds any size other than its icon size.
        const auto shownIcons = [&phone]() -> QList<qint64> {
            ShareViewController *screen = openInvite(phone);
            if (!screen || !settle(phone) || !screen->inviteView() || !kit::test::tap(screen->inviteView()->inviteButton))
                return {};
            ShareBaseView *panel = screen->shareView();
            QList<qint64> keys;
            for (QPushButton *button : {screen->inviteView()->inviteButton, screen->inviteView()->barcodeButton,
                                        panel->QQButton, panel->weiXInButton, panel->weiXInFriendsButton}) {
                if (button->icon().availableSizes() != QList<QSize>{button->iconSize()})
                    return {};
                keys.append(button->icon().pixmap(button->iconSize()).cacheKey());
            }
            // tapAdd and the fade run before the tab pops to its root, so the next visit starts
            // from the account tab's root.
            panel->tapAdd();
            kit::test::advance(ShareBaseView::kFadeMs);
            phone.tab(kAccountTab)->popToRootViewControllerAnimated(false);
            return settle(phone) ? keys : QList<qint64>();
        };
        const QList<qint64> first = shownIcons();
        QCOMPARE(first.size(), 5);
        // The same cache keys on the second visit mean the same pixmap objects were shown again.
        QCOMPARE(shownIcons(), first);
    }
};

// The test builds widgets, so QTEST_MAIN creates the application object for the whole run.
QTEST_MAIN(TestInviteScreens)
#include "tst_invite_screens.moc"
