// Experience gold and its usage detail against the fake server: the summary
// and the items' buttons, using and collecting with the server's state
// following, the alerts' roads, the share page's hand-over and the detail's
// rows.

#include "rewards_test_support.h"

#include "platform/core/notification_center.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/tab_bar_controller.h"
#include "app/shell/vlk_tabbar_view_controller.h"
#include "rewards/coupons/taste/experience_detail_table_view_controller.h"
#include "rewards/coupons/taste/experience_gold_table_view_controller.h"
#include "rewards/coupons/views/rules_overlay.h"

#include <QTest>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using rewards_test::alertTexts;
using rewards_test::pressAlert;
using rewards_test::sent;
using rewards_test::settle;
using rewards_test::topOf;
using test_support::AppFixture;

namespace {

constexpr int kAccountTab = 2;

ExperienceGoldTableViewController *openExperienceGold(AppFixture &phone)
{
    phone.root()->setSelectedIndex(kAccountTab);
    phone.tab(kAccountTab)->topViewController()->performSegueWithIdentifier_sender(QStringLiteral("experiencegold"));
    settle(phone);
    return topOf<ExperienceGoldTableViewController>(phone, kAccountTab);
}

ExperienceGoldListTableViewCell *itemRow(ExperienceGoldTableViewController *screen, int row)
{
    if (!screen)
        return nullptr;
    screen->tableView()->scrollToRowAtIndexPath({0, row});
    return qobject_cast<ExperienceGoldListTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
}

// "(no row)" when the row is not there.
QString buttonTitle(ExperienceGoldTableViewController *screen, int row)
{
    const ExperienceGoldListTableViewCell *cell = itemRow(screen, row);
    return cell ? kit::buttonTitle(cell->comitButton) : QStringLiteral("(no row)");
}

// Clicks the item's button; false when the row is not there.
bool pressItem(ExperienceGoldTableViewController *screen, int row)
{
    ExperienceGoldListTableViewCell *cell = itemRow(screen, row);
    if (!cell)
        return false;
    cell->comitButton->click();
    return true;
}

QJsonObject tasteItem(AppFixture &phone, const char *id)
{
    for (const QJsonValue &item : rewards_test::account(phone).value(QStringLiteral("taste_list")).toArray()) {
        if (item.toObject().value(QStringLiteral("taste_id")).toString() == QLatin1String(id))
            return item.toObject();
    }
    return {};
}

} // namespace

class TestRewardsExperienceGold : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The summary and one button per item state from the seed.
    void summaryAndItems()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("我的体验金"));
        QCOMPARE(sent(phone, "MyTasteListApi/getTasteCashList", "user_id"), QStringList{QStringLiteral("1001")});
        QCOMPARE(screen->experienceAllMoneyLabel()->text(), QStringLiteral("13650"));
        QCOMPARE(screen->nouseExperienceLabel()->text(), QStringLiteral("3000"));
        QCOMPARE(screen->haveUseExperienceLabel()->text(), QStringLiteral("5.00"));
        QCOMPARE(screen->overridLabel()->text(), QStringLiteral("2.47"));
        QCOMPARE(screen->dataSourceArray().size(), 7);
        const QStringList titles{QStringLiteral("立即使用"), QStringLiteral("计息中"), QStringLiteral("领取收益"),
                                 QStringLiteral("分享体验金"), QStringLiteral("立即使用"), QStringLiteral("已领取"),
                                 QStringLiteral("已过期")};
        for (int row = 0; row < titles.size(); ++row)
            QCOMPARE(buttonTitle(screen, row), titles.at(row));
        ExperienceGoldListTableViewCell *first = itemRow(screen, 0);
        QVERIFY(first);
        QCOMPARE(first->amountMoney->text(), QStringLiteral("3000"));
        QCOMPARE(first->dateLabel->text(), QStringLiteral("3天"));

        // The locked item asks for an investment first; "确定" shows the
        // product list with the screen left where it is.
        QVERIFY(pressItem(screen, 4));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("温馨提示|投资一笔普通产品(不含新手标)后，才可使用体验金，是否去投资？")});
        QVERIFY(pressAlert(ExperienceGoldTableViewController::kLockedAlert, 1));
        QCOMPARE(phone.root()->selectedIndex(), 1);
        QCOMPARE(topOf<ExperienceGoldTableViewController>(phone, kAccountTab), screen);

        // The rules overlay is fixed text.
        screen->userDetailBtnHit();
        QVERIFY(screen->backView());
        QCOMPARE(screen->backView()->title(), QStringLiteral("体验金使用说明"));
        QVERIFY(screen->backView()->content()->findChild<QLabel *>());
        // Esc closes it as "我知道了" does.
        QTest::keyClick(&phone.kit.window(), Qt::Key_Escape);
        kit::test::processEvents();
        QVERIFY(!screen->backView() || !screen->backView()->isVisible());
    }

    // Using an item: the server marks it, the success alert reloads the
    // list, and the usage detail shows the movement.
    void useThenDetail()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        QVERIFY(pressItem(screen, 0));
        QVERIFY(settle(phone));
        const devserver::Request use = test_support::lastRequestTo(QStringLiteral("MyTasteApi/toUseTaste"));
        QCOMPARE(use.param(QStringLiteral("taste_id")), QStringLiteral("301"));
        QCOMPARE(use.param(QStringLiteral("divce")), QStringLiteral("ios"));
        QCOMPARE(tasteItem(phone, "301").value(QStringLiteral("taste_status")).toString(), QStringLiteral("1"));
        QVERIFY(pressAlert(ExperienceGoldTableViewController::kUsedAlert, 0));
        QVERIFY(settle(phone));
        QCOMPARE(phone.fx.server().requestsTo(QStringLiteral("MyTasteListApi/getTasteCashList")).size(), 2);
        QCOMPARE(screen->dataSourceArray().size(), 7);
        QCOMPARE(buttonTitle(screen, 0), QStringLiteral("计息中"));
        QCOMPARE(screen->nouseExperienceLabel()->text(), QStringLiteral("0"));

        screen->rightButtonItemHit();
        QVERIFY(settle(phone));
        auto *detail = topOf<ExperienceDetailTableViewController>(phone, kAccountTab);
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("体验金明细"));
        QCOMPARE(screen->navigationItem()->backBarButtonItem()->title, QStringLiteral("返回"));
        QCOMPARE(detail->dataModels()->size(), 3);
        auto *cell = qobject_cast<ExperuenceDetailTableViewControllerCell *>(
            detail->tableView()->cellForRowAtIndexPath({0, 0}));
        // The fixture's clock, 1465000000, is 2016-06-04 08:26:40 in UTC+8.
        QCOMPARE(cell->useCashDescription->text(), QStringLiteral("2016-06-04注册体验金"));
        QCOMPARE(cell->timeLabel->text(), QStringLiteral("08:26"));
        QCOMPARE(cell->changeCashCount->text(), QStringLiteral("3000"));
        QCOMPARE(cell->rmbImageName, QStringLiteral("overexperience"));
        QCOMPARE(cell->changeCashCount->palette().color(QPalette::WindowText), QColor(46, 199, 16));
    }

    // Collecting after an investment moves the income into the balance;
    // without one, "确定" returns the tab to its root and shows the products.
    void collect()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        const double before = rewards_test::account(phone).value(QStringLiteral("use_money")).toString().toDouble();
        QVERIFY(pressItem(screen, 2));
        QVERIFY(settle(phone));
        QCOMPARE(sent(phone, "MyTasteApi/useTasteCashDetail", "taste_id"), QStringList{QStringLiteral("303")});
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("|恭喜你，收益领取成功\n请到“账户/可用现金”中查看")});
        QCOMPARE(rewards_test::account(phone).value(QStringLiteral("use_money")).toString().toDouble(), before + 0.82);
        QCOMPARE(tasteItem(phone, "303").value(QStringLiteral("taste_status")).toString(), QStringLiteral("3"));
        QVERIFY(pressAlert(ExperienceGoldTableViewController::kCollectedAlert, 0));
        QVERIFY(settle(phone));
        QCOMPARE(buttonTitle(screen, 2), QStringLiteral("已领取"));
        QVERIFY(itemRow(screen, 2));
        QVERIFY(itemRow(screen, 2)->comitButton->testAttribute(Qt::WA_TransparentForMouseEvents));

        phone.fx.server().override(QStringLiteral("MyTasteApi/useTasteCashDetail"),
                                   devserver::Reply::json(QJsonObject{{"status", 1},
                                                                      {"content", QStringLiteral("{\"invest_status\":0}")}}));
        phone.fx.server().override(
            QStringLiteral("MyTasteListApi/getTasteCashList"),
            test_support::jsonReply("{'status':1,'content':[{'taste_id':'9','title':'甲','money':'100','taste_status':'2'}]}"));
        phone.tab(kAccountTab)->popToRootViewControllerAnimated(false);
        screen = openExperienceGold(phone);
        QVERIFY(screen);
        QVERIFY(pressItem(screen, 0));
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("|投任意资产品后,\n才可领取体验金收益,是否去投资？")});
        phone.fx.clearPosted();
        QVERIFY(pressAlert(ExperienceGoldTableViewController::kInvestFirstAlert, 1));
        QCOMPARE(phone.tab(kAccountTab)->viewControllers().size(), 1);
        QCOMPARE(phone.fx.postedCount(QStringLiteral("先去逛逛")), 1);
        QCOMPARE(phone.root()->selectedIndex(), 1);
    }

    // Two usable items: each button uses its own; a refused use shows
    // nothing; the share button hands the item and the user over.
    void eachButtonActsOnItsItem()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(
            QStringLiteral("MyTasteListApi/getTasteCashList"),
            test_support::jsonReply("{'status':1,'content':[{'taste_id':'A','title':'甲','money':'100','taste_status':'0'},"
                                    "{'taste_id':'B','title':'乙','money':'200'},"
                                    "{'taste_id':'C','title':'丙','money':'300','taste_status':'6'}]}"));
        phone.fx.server().override(QStringLiteral("MyTasteApi/toUseTaste"),
                                   test_support::jsonReply("{'status':0,'content':'失败'}"));
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        QCOMPARE(buttonTitle(screen, 1), QStringLiteral("立即使用"));
        QVERIFY(pressItem(screen, 1));
        QVERIFY(pressItem(screen, 0));
        QVERIFY(settle(phone));
        QCOMPARE(sent(phone, "MyTasteApi/toUseTaste", "taste_id"), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
        QVERIFY(alertTexts().isEmpty());

        QVERIFY(pressItem(screen, 2));
        kit::ViewController *share = phone.tab(kAccountTab)->topViewController();
        QCOMPARE(share->className(), QStringLiteral("ExperienceShareViewController"));
        QCOMPARE(share->property("experienceID").toString(), QStringLiteral("C"));
        QCOMPARE(share->property("userID").toString(), QStringLiteral("1001"));
    }

    void valuesAsSent_data()
    {
        QTest::addColumn<QString>("sent"); // a JSON value, single-quoted
        QTest::addColumn<QString>("shown");
        QTest::newRow("a rate with its sign") << "'10%'" << "10%";
        QTest::newRow("words") << "'约2.5元'" << "约2.5元";
        QTest::newRow("a number") << "0.125" << "0.125";
        QTest::newRow("a plain text") << "'2.47'" << "2.47";
        QTest::newRow("(null)") << "'(null)'" << "0";
        QTest::newRow("nan") << "'nan'" << "0";
        QTest::newRow("raw JSON") << "'{\\'a\\':1}'" << "0";
        QTest::newRow("null") << "null" << "0";
        QTest::newRow("a list") << "[1]" << "0";
    }

    // An item's rate and income and the summary's values show as the server
    // sent them, unless no screen may show them; then "0".
    void valuesAsSent()
    {
        QFETCH(QString, sent);
        QFETCH(QString, shown);
        AppFixture phone;
        rewards_test::signIn(phone);
        const QByteArray value = sent.toUtf8();
        phone.fx.server().override(
            QStringLiteral("MyTasteListApi/getTasteCashList"),
            test_support::jsonReply(("{'status':1,'content':[{'taste_id':'301','title':'注册体验金','time_limit':'3',"
                                     "'money':'3000','rate':" + value + ",'interest':" + value
                                     + ",'taste_status':'0'}]}").constData()));
        phone.fx.server().override(
            QStringLiteral("MyTasteApi/showMyTaste"),
            test_support::jsonReply(("{'status':1,'content':{'total':" + value + ",'avaliable_money':" + value
                                     + ",'getted_interest':" + value + ",'will_interest':" + value + "}}").constData()));
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        ExperienceGoldListTableViewCell *row = itemRow(screen, 0);
        QVERIFY(row);
        QCOMPARE(row->annualyield->text(), shown);
        QCOMPARE(row->profit->text(), shown);
        for (QLabel *label : {screen->experienceAllMoneyLabel(), screen->nouseExperienceLabel(),
                              screen->haveUseExperienceLabel(), screen->overridLabel()})
            QCOMPARE(label->text(), shown);
    }

    void rulesStepDownAt320_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("headingSize");
        QTest::newRow("320") << 320 << 568 << 14;
        QTest::newRow("375") << 375 << 667 << 15;
        QTest::newRow("414") << 414 << 736 << 15;
    }

    // On a 320-point screen every line of the rules is 14 pixels high, the
    // headings and the closing line too; elsewhere the headings are 15.
    void rulesStepDownAt320()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, headingSize);
        AppFixture phone(QSize(width, height));
        rewards_test::signIn(phone);
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        screen->userDetailBtnHit();
        auto *scroll = qobject_cast<QScrollArea *>(screen->backView()->content());
        QVERIFY(scroll);
        const QStringList headings{QStringLiteral("获取方式"), QStringLiteral("如何使用"), QStringLiteral("关于收益"),
                                   QStringLiteral("*本活动最终解释权归岚舟汇所有。")};
        const QList<QLabel *> lines = scroll->widget()->findChildren<QLabel *>();
        QCOMPARE(lines.size(), 7);
        for (const QLabel *line : lines) {
            const int expected = headings.contains(line->text()) ? headingSize : 14;
            QVERIFY2(line->font().pixelSize() == expected, qPrintable(line->text()));
        }
        screen->iknowButtonHit();
    }

    void rulesLinesEndBeforeTheScrollBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("320") << 320 << 568;
        QTest::newRow("375") << 375 << 667;
    }
    // The rules' lines wrap before the scroll bar instead of running under it.
    void rulesLinesEndBeforeTheScrollBar()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        AppFixture phone(QSize(width, height));
        rewards_test::signIn(phone);
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        screen->userDetailBtnHit();
        kit::test::processEvents();
        auto *scroll = qobject_cast<QScrollArea *>(screen->backView()->content());
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        const QList<QLabel *> lines = scroll->widget()->findChildren<QLabel *>();
        QCOMPARE(lines.size(), 7);
        // The bar lies over the page (the viewport keeps the whole width),
        // so each line must end left of the bar itself.
        const int barLeft = scroll->verticalScrollBar()->mapTo(scroll, QPoint(0, 0)).x();
        QVERIFY(barLeft > 0 && barLeft < scroll->width());
        for (const QLabel *line : lines) {
            const int lineRight = line->mapTo(scroll, QPoint(line->width() - 1, 0)).x();
            QVERIFY2(lineRight < barLeft, qPrintable(line->text()));
        }
        screen->iknowButtonHit();
    }

    // Scrolling the list moves the summary header away with it: the screen
    // follows the list's offset with its top inset up to the header's 200
    // points and holds the header there, so the header's bottom always meets
    // the first row, and the header is back when the list returns.
    void headerScrollsAway()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        platform::TableView *list = screen->tableView();
        QWidget *header = screen->summaryHeader();
        QVERIFY(header && header->isVisible());
        QCOMPARE(header->parentWidget(), list->viewport());
        QCOMPARE(screen->topContentInset(), 0);
        QCOMPARE(header->geometry(), QRect(0, 0, list->viewport()->width(), 200));
        for (const auto &[offset, inset] : {std::pair{120, -120}, std::pair{300, -200}, std::pair{40, -40}, std::pair{0, 0}}) {
            list->setContentOffset(offset);
            QCOMPARE(list->contentOffset(), offset);
            QCOMPARE(screen->topContentInset(), inset);
            QCOMPARE(header->y(), inset);
            // Where the first row shows in the list's view.
            const int firstRowTop = list->rectForRowAtIndexPath({0, 0}).top() - offset;
            if (offset <= 200)
                QCOMPARE(header->geometry().bottom() + 1, firstRowTop);
            else
                QVERIFY(header->geometry().bottom() < 0);
        }
        // Back at the top, the header's link opens the rules.
        QPushButton *link = header->findChild<QPushButton *>(QStringLiteral("userDetailButton"));
        QVERIFY(link && link->isVisible());
        QVERIFY(kit::test::tap(link));
        QVERIFY(screen->backView());
        screen->iknowButtonHit();
    }

    // Two items used and both success alerts answered: two reloads in
    // flight, and each item is listed once, as the latest reload has it,
    // even when the earlier reload's list comes last.
    void twoReloadsListEachItemOnce_data()
    {
        QTest::addColumn<bool>("earlierComesLast");
        QTest::newRow("in order") << false;
        QTest::newRow("earlier reload's list last") << true;
    }
    void twoReloadsListEachItemOnce()
    {
        QFETCH(bool, earlierComesLast);
        AppFixture phone;
        rewards_test::signIn(phone);
        // The first load and the latest reload list A and B; the reload in
        // between lists what the server said a moment earlier (A, B and C),
        // late when asked.
        int lists = 0;
        phone.fx.server().override(
            QStringLiteral("MyTasteListApi/getTasteCashList"), [&lists, earlierComesLast](const devserver::Request &, devserver::DevServer &) {
                ++lists;
                if (lists == 2) {
                    devserver::Reply stale = test_support::jsonReply(
                        "{'status':1,'content':[{'taste_id':'A','title':'甲','money':'100','taste_status':'1'},"
                        "{'taste_id':'B','title':'乙','money':'200','taste_status':'0'},"
                        "{'taste_id':'C','title':'丙','money':'300','taste_status':'0'}]}");
                    stale.delayMs = earlierComesLast ? 400 : 0;
                    return stale;
                }
                return test_support::jsonReply(
                    "{'status':1,'content':[{'taste_id':'A','title':'甲','money':'100','taste_status':'0'},"
                    "{'taste_id':'B','title':'乙','money':'200','taste_status':'0'}]}");
            });
        phone.fx.server().override(QStringLiteral("MyTasteApi/toUseTaste"),
                                   test_support::jsonReply("{'status':1,'content':{'taste_status':1}}"));
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        QVERIFY(pressItem(screen, 0));
        QVERIFY(pressItem(screen, 1));
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts().size(), 2);
        QVERIFY(pressAlert(ExperienceGoldTableViewController::kUsedAlert, 0));
        QVERIFY(pressAlert(ExperienceGoldTableViewController::kUsedAlert, 0));
        QVERIFY(settle(phone));
        QCOMPARE(lists, 3);
        QCOMPARE(screen->dataSourceArray().size(), 2);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(buttonTitle(screen, 0), QStringLiteral("立即使用"));
    }

    // No items: the empty row; a refused detail: "暂无记录".
    void emptyStates()
    {
        AppFixture phone;
        rewards_test::signIn(phone);
        phone.fx.server().override(QStringLiteral("MyTasteListApi/getTasteCashList"),
                                   test_support::jsonReply("{'status':0,'content':'失败'}"));
        phone.fx.server().override(QStringLiteral("MyTasteApi/showTasteCashList"),
                                   test_support::jsonReply("{'status':0,'content':'失败'}"));
        ExperienceGoldTableViewController *screen = openExperienceGold(phone);
        QVERIFY(screen);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 1);
        QVERIFY(screen->tableView()->cellForRowAtIndexPath({0, 0})->findChild<QLabel *>());
        screen->rightButtonItemHit();
        QVERIFY(settle(phone));
        auto *detail = topOf<ExperienceDetailTableViewController>(phone, kAccountTab);
        QVERIFY(detail->emptyLabel());
        QCOMPARE(detail->emptyLabel()->text(), QStringLiteral("暂无记录"));
        QCOMPARE(detail->tableView()->numberOfRowsInSection(0), 0);
    }
};

QTEST_MAIN(TestRewardsExperienceGold)
#include "tst_rewards_experience_gold.moc"
