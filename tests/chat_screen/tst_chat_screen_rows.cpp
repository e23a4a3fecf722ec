// The chat screen's conversation: the first page and paging (the bound, the
// page size, the anchor row), time rows, received messages (those of a time
// offline shown once, and in view), deleting rows through the long-press
// menu, clearing and leaving.

#include "chat/core/chat_strings.h"
#include "platform/kit/application.h"
#include "tests/chat_screen/chat_screen_fixture.h"

#include <QAction>
#include <QMenu>
#include <functional>

using namespace Qt::StringLiterals;
using namespace chat_screen_test;

namespace {

constexpr qint64 kSecond = 1000;

// How messages reach the open screen around the end of the offline messages.
enum class Way { Dropped, SignedOffAndIn, EndInTheSameTurn, EndAfterTheRows, EndFirst };

// The titles of the long-press menu over row `row`.
QStringList menuTitles(ChatViewController *screen, int row)
{
    screen->handleLongPress(rowCentre(screen, row));
    QStringList titles;
    QMenu *menu = screen->menuController();
    if (menu && menu->isVisible()) {
        for (QAction *action : menu->actions())
            titles.append(action->text());
        menu->hide();
    }
    return titles;
}

// Triggers the open menu's item `title`.
void triggerMenu(ChatViewController *screen, const QString &title)
{
    QVERIFY(screen->menuController());
    for (QAction *action : screen->menuController()->actions()) {
        if (action->text() == title) {
            action->trigger();
            return;
        }
    }
    QFAIL("no such menu item");
}

void pressMenu(ChatViewController *screen, int row, const QString &title)
{
    screen->handleLongPress(rowCentre(screen, row));
    triggerMenu(screen, title);
}

// Whether row `row` of `table` shows whole.
bool rowInView(const platform::TableView *table, int row)
{
    const QRect rect = table->rectForRowAtIndexPath({0, row});
    return rect.top() >= table->contentOffset() && rect.bottom() < table->contentOffset() + table->viewport()->height();
}

// The visitor's connection and the agent writing to it. Made after the
// screen, it hears the client after the screen: when it hears the end of
// the offline messages, the screen has read its page.
struct AgentAndVisitor
{
    explicit AgentAndVisitor(devserver::ChatService &chatService) : service(chatService)
    {
        heard.onOfflineEnd = [this] { ++ends; };
    }

    [[nodiscard]] bool agentSends(const QString &text) const
    {
        return !service.sendText(chat_test::appKey(), QString::fromLatin1(chat_test::kAgent), me, text).isEmpty();
    }

    [[nodiscard]] bool away() const { return !visitor.isLoggedIn() && service.loggedInConnections(me) == 0; }

    // Drops the connection and waits until the visitor is away.
    [[nodiscard]] bool drop() const
    {
        service.dropConnections();
        return QTest::qWaitFor([this] { return away(); }, 15000);
    }

    platform::ImClient &visitor = platform::ImClient::shared();
    devserver::ChatService &service;
    const QString me = QString::fromLatin1(kVisitor);
    chat_test::ClientEvents heard{visitor};
    int ends = 0;
};

} // namespace

class TestChatScreenRows : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    void init()
    {
        m_chat.reset();
        QVERIFY(m_chat.signInVisitor(QString::fromLatin1(kVisitor)));
    }
    void cleanup() { m_chat.cleanup(); }

    // The five messages of a first open: a time row opens the list and comes
    // again before a message more than 60 s after the last time row.
    void firstPageTimeRows()
    {
        const qint64 base = kNowMs - 3600 * kSecond;
        store({storedText(u"a"_s, base, u"1"_s), storedText(u"b"_s, base + 30 * kSecond, u"2"_s),
               storedText(u"c"_s, base + 150 * kSecond, u"3"_s), storedText(u"d"_s, base + 170 * kSecond, u"4"_s),
               storedText(u"e"_s, base + 190 * kSecond, u"5"_s)});
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "1", "2", "T", "3", "4", "5"}));
        QCOMPARE(screen->chatTagDate(), base + 150 * kSecond);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 7);
    }

    // 25 messages: the first page shows the latest 20; the pull asks for 20
    // more than shown and brings the row above the earlier first row to the top.
    void pagingAnchor()
    {
        const qint64 base = kNowMs - 3600 * kSecond;
        QList<platform::ImMessagePtr> messages;
        for (int i = 0; i < 5; ++i)
            messages.append(storedText(u"old%1"_s.arg(i), base - 120 * kSecond + i * kSecond, u"old%1"_s.arg(i)));
        for (int i = 0; i < 20; ++i)
            messages.append(storedText(u"new%1"_s.arg(i), base + i * kSecond, u"new%1"_s.arg(i)));
        store(messages);
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(screen->messages().size(), 20);
        QCOMPARE(screen->dataSource().size(), 21);
        QCOMPARE(rowTexts(screen).at(1), u"new0"_s);

        screen->loadMoreMessages();
        phone.settle();
        QCOMPARE(screen->messages().size(), 25);
        const QStringList rows = rowTexts(screen);
        QCOMPARE(rows.size(), 27);
        QCOMPARE(rows.mid(0, 7), QStringList({"T", "old0", "old1", "old2", "old3", "old4", "T"}));
        platform::TableView *table = screen->tableView();
        QCOMPARE(table->contentOffset(), table->rectForRowAtIndexPath({0, 5}).top());

        // Nothing older: the same rows again, the first at the top.
        screen->loadMoreMessages();
        phone.settle();
        QCOMPARE(screen->messages().size(), 25);
        QCOMPARE(rowTexts(screen).size(), 27);
    }

    // A message stamped ahead of this device's clock is in the first page
    // and stays in the next.
    void messageAheadOfTheClock()
    {
        store({storedText(u"now"_s, kNowMs - 10 * kSecond, u"now"_s),
               storedText(u"ahead"_s, kNowMs + 3600 * kSecond, u"ahead"_s)});
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "now", "T", "ahead"}));
        screen->loadMoreMessages();
        phone.settle();
        QCOMPARE(rowTexts(screen).filter(u"ahead"_s).size(), 1);
    }

    // A received message gets a time row when it lies more than 60 s either
    // way from the last time row; one of another conversation is not shown.
    void receivedTimeRows()
    {
        store({storedText(u"a"_s, kNowMs - 600 * kSecond, u"first"_s)});
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "first"}));
        devserver::ChatService &service = m_chat.service();
        const auto send = [&](qint64 timestamp, const QString &text, const char *from = chat_test::kAgent) {
            service.sendMessage(chat_test::appKey(), QString::fromLatin1(from), QString::fromLatin1(kVisitor),
                                QJsonObject{{u"timestamp"_s, double(timestamp)},
                                            {u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, 1}, {u"text"_s, text}}}}});
        };
        send(kNowMs - 660 * kSecond, u"60 s before"_s);
        QVERIFY(phone.waitFor([&] { return screen->dataSource().size() == 3; }));
        send(kNowMs - 661 * kSecond, u"61 s before"_s);
        QVERIFY(phone.waitFor([&] { return screen->dataSource().size() == 5; }));
        send(kNowMs, u"other"_s, "someone-else");
        send(kNowMs - 650 * kSecond, u"near"_s);
        QVERIFY(phone.waitFor([&] { return screen->dataSource().size() == 6; }));
        QCOMPARE(rowTexts(screen), QStringList({"T", "first", "60 s before", "T", "61 s before", "near"}));
        QCOMPARE(screen->messages().size(), 4);
    }

    void offlineMessagesShowOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QStringList>("rows");
        const QStringList rows{"T", "first", "T", "off1", "off2"};
        QTest::newRow("the connection dropped and came back") << int(Way::Dropped) << rows;
        QTest::newRow("signed off and in again") << int(Way::SignedOffAndIn) << rows;
        QTest::newRow("live, the end signal in the same turn") << int(Way::EndInTheSameTurn) << rows;
        QTest::newRow("live, the rows in before the end signal") << int(Way::EndAfterTheRows) << rows;
        // The page read before them opens without a time row: "first" is
        // within 60 s of the last time row made.
        QTest::newRow("the end signal before the messages") << int(Way::EndFirst)
                                                            << QStringList{"first", "T", "off1", "off2"};
    }

    // Messages that came while the connection was down reach the open
    // screen one by one, their rows added on the next turn, and again in the
    // page that the end of the offline messages reads from the store, in the
    // same turn. Whatever the order, each shows once with one time row, a
    // rebuild keeps them once, and a later message is added once.
    void offlineMessagesShowOnce()
    {
        QFETCH(int, way);
        QFETCH(QStringList, rows);
        store({storedText(u"a"_s, kNowMs - 600 * kSecond, u"first"_s)});
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "first"}));
        AgentAndVisitor chat(m_chat.service());
        platform::ImClient &visitor = chat.visitor;
        devserver::ChatService &service = chat.service;
        const auto agentSends = [&](const QString &text) { QVERIFY(chat.agentSends(text)); };
        // Waits without running what the screen queued for the next turn.
        const auto hold = [](const std::function<bool()> &done) { return QTest::qWaitFor(done, 15000); };
        switch (Way(way)) {
        case Way::Dropped:
            QVERIFY(chat.drop());
            agentSends(u"off1"_s);
            agentSends(u"off2"_s);
            visitor.applicationDidBecomeActive();
            break;
        case Way::SignedOffAndIn:
            visitor.logoff();
            QVERIFY(hold([&] { return chat.away(); }));
            agentSends(u"off1"_s);
            agentSends(u"off2"_s);
            visitor.asyncLoginWithUsername_password(chat.me, u"visitor-password"_s);
            break;
        case Way::EndInTheSameTurn:
            agentSends(u"off1"_s);
            agentSends(u"off2"_s);
            service.sendOfflineEnd(chat_test::appKey(), chat.me);
            break;
        case Way::EndAfterTheRows:
            agentSends(u"off1"_s);
            agentSends(u"off2"_s);
            QVERIFY(phone.waitFor([&] { return rowTexts(screen).contains(u"off2"_s); }));
            service.sendOfflineEnd(chat_test::appKey(), chat.me);
            break;
        case Way::EndFirst:
            service.sendOfflineEnd(chat_test::appKey(), chat.me);
            QVERIFY(hold([&] { return chat.ends == 1; }));
            agentSends(u"off1"_s);
            agentSends(u"off2"_s);
            QVERIFY(hold([&] { return chat.heard.received.size() == 2; }));
            break;
        }
        QVERIFY(hold([&] { return chat.ends == 1 && chat.heard.received.size() == 2; }));
        phone.settle();
        QCOMPARE(rowTexts(screen), rows);
        QCOMPARE(screen->messages().size(), 3);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), rows.size());

        kit::Application::shared().becomeActive();
        phone.settle();
        QCOMPARE(rowTexts(screen).filter(u"off"_s), QStringList({"off1", "off2"}));
        QCOMPARE(rowTexts(screen).count(u"T"_s), 2);
        agentSends(u"later"_s);
        QVERIFY(phone.waitFor([&] { return rowTexts(screen).contains(u"later"_s); }));
        QCOMPARE(rowTexts(screen).count(u"later"_s), 1);
        QCOMPARE(rowTexts(screen).filter(u"off"_s), QStringList({"off1", "off2"}));
        QCOMPARE(screen->messages().size(), 4);
    }

    // A conversation longer than the screen, open at its bottom: the page the
    // end of the offline messages reads puts older messages in front and
    // those that came while the connection was down at the end, and the
    // list stays at its bottom with the last of them in view. A pull then
    // brings the row above the earlier first row to the top, also when the
    // page puts messages in between (stamped among those shown).
    void offlineMessagesInView()
    {
        const qint64 base = kNowMs - 3600 * kSecond;
        QList<platform::ImMessagePtr> messages;
        // Ten messages ten minutes before the forty others.
        for (int i = 0; i < 50; ++i)
            messages.append(
                storedText(u"m%1"_s.arg(i), base + i * kSecond - (i < 10 ? 600 * kSecond : 0), u"m%1"_s.arg(i)));
        store(messages);
        Phone phone;
        ChatViewController *screen = phone.open();
        platform::TableView *table = screen->tableView();
        const auto inView = [table](int row) { return rowInView(table, row); };
        QCOMPARE(rowTexts(screen).size(), 21);
        QVERIFY(table->contentHeight() > 2 * table->viewport()->height());
        QVERIFY(inView(20));

        AgentAndVisitor chat(m_chat.service());
        QVERIFY(chat.drop());
        for (const QString &text : {u"off1"_s, u"off2"_s})
            QVERIFY(chat.agentSends(text));
        chat.visitor.applicationDidBecomeActive();
        QVERIFY(QTest::qWaitFor([&] { return chat.ends == 1 && chat.heard.received.size() == 2; }));
        phone.settle();
        QStringList rows = rowTexts(screen);
        QCOMPARE(rows.mid(rows.size() - 3), QStringList({"T", "off1", "off2"}));
        QCOMPARE(rows.mid(0, 2), QStringList({"T", "m10"}));
        QVERIFY2(inView(int(rows.size()) - 1), "the last message that came offline is out of view");
        QVERIFY(inView(int(rows.size()) - 2));

        store({storedText(u"mid1"_s, base + 30 * kSecond + 500, u"mid1"_s),
               storedText(u"mid2"_s, base + 40 * kSecond + 500, u"mid2"_s)});
        screen->loadMoreMessages();
        phone.settle();
        rows = rowTexts(screen);
        QCOMPARE(rows.mid(0, 2), QStringList({"T", "m0"}));
        QCOMPARE(rows.at(rows.indexOf(u"m30"_s) + 1), u"mid1"_s);
        QCOMPARE(rows.at(rows.indexOf(u"m40"_s) + 1), u"mid2"_s);
        // The rows shown before (a time row, "m10", ...) right below the top.
        const int earlierFirst = int(rows.indexOf(u"m10"_s)) - 1;
        QCOMPARE(rows.mid(earlierFirst - 1, 3), QStringList({"m9", "T", "m10"}));
        QCOMPARE(table->contentOffset(), table->rectForRowAtIndexPath({0, earlierFirst - 1}).top());
    }

    // Messages that came after the connection was back are added live; the
    // end of the offline messages then reads a page with older ones in front
    // and nothing new at the end: a list at its bottom stays there.
    void offlineEndKeepsTheBottom()
    {
        QList<platform::ImMessagePtr> messages;
        for (int i = 0; i < 50; ++i)
            messages.append(storedText(u"m%1"_s.arg(i), kNowMs - 3600 * kSecond + i * kSecond, u"m%1"_s.arg(i)));
        store(messages);
        Phone phone;
        ChatViewController *screen = phone.open();
        platform::TableView *table = screen->tableView();
        const auto lastInView = [&] { return rowInView(table, int(screen->dataSource().size()) - 1); };
        QVERIFY(table->contentHeight() > 2 * table->viewport()->height());
        QVERIFY(lastInView());

        AgentAndVisitor chat(m_chat.service());
        for (const QString &text : {u"live1"_s, u"live2"_s})
            QVERIFY(chat.agentSends(text));
        QVERIFY(phone.waitFor([&] { return rowTexts(screen).contains(u"live2"_s); }));
        QVERIFY(lastInView());
        const int before = int(screen->dataSource().size());
        chat.service.sendOfflineEnd(chat_test::appKey(), chat.me);
        QVERIFY(QTest::qWaitFor([&] { return chat.ends == 1; }));
        phone.settle();
        QVERIFY(screen->dataSource().size() > before); // older ones came in front
        QCOMPARE(rowTexts(screen).last(), u"live2"_s);
        QVERIFY2(lastInView(), "the list left its bottom");
    }

    void deleteRows_data()
    {
        QTest::addColumn<QList<int>>("gaps"); // seconds after the first message
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("last under its time row, at the end") << QList<int>{0, 120} << 3
                                                             << QStringList{"T", "m0", "T", "m1"}
                                                             << QStringList{"T", "m0"};
        QTest::newRow("last under its time row, a time row below") << QList<int>{0, 120} << 1
                                                                   << QStringList{"T", "m0", "T", "m1"}
                                                                   << QStringList{"T", "m1"};
        QTest::newRow("a message below under the same time row") << QList<int>{0, 10} << 1
                                                                 << QStringList{"T", "m0", "m1"}
                                                                 << QStringList{"T", "m1"};
        QTest::newRow("between two messages") << QList<int>{0, 10, 20} << 2 << QStringList{"T", "m0", "m1", "m2"}
                                              << QStringList{"T", "m0", "m2"};
    }

    // The menu's delete removes the row (and its time row when nothing of its
    // own is left under it) and the message: it does not come back when the
    // application becomes active and the rows are rebuilt.
    void deleteRows()
    {
        QFETCH(QList<int>, gaps);
        QFETCH(int, row);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        const qint64 base = kNowMs - 3600 * kSecond;
        QList<platform::ImMessagePtr> messages;
        for (int i = 0; i < gaps.size(); ++i)
            messages.append(storedText(u"m%1"_s.arg(i), base + gaps.at(i) * kSecond, u"m%1"_s.arg(i)));
        store(messages);
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), before);
        const QString deleted = rowTexts(screen).at(row);
        pressMenu(screen, row, chat::localizedString("delete"));
        QCOMPARE(rowTexts(screen), after);
        QVERIFY(!screen->longPressIndexPath());
        QVERIFY(!storedIds().contains(deleted));

        kit::Application::shared().becomeActive();
        QVERIFY(!rowTexts(screen).contains(deleted));
        QCOMPARE(screen->messages().size(), gaps.size() - 1);
    }

    // The menu's items act on the message pressed although the rows were
    // rebuilt while it was open (the application became active, a page was
    // read).
    void menuAfterARebuild()
    {
        const qint64 base = kNowMs - 3600 * kSecond;
        store({storedText(u"m0"_s, base, u"m0"_s), storedText(u"m1"_s, base + 10 * kSecond, u"m1"_s)});
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "m0", "m1"}));
        screen->handleLongPress(rowCentre(screen, 2));
        kit::Application::shared().becomeActive();
        triggerMenu(screen, chat::localizedString("copy"));
        QCOMPARE(phone.pasteboard.history(), QStringList{u"m1"_s});

        const int m0 = int(rowTexts(screen).indexOf(u"m0"_s));
        screen->handleLongPress(rowCentre(screen, m0));
        screen->loadMoreMessages();
        phone.settle();
        triggerMenu(screen, chat::localizedString("delete"));
        QCOMPARE(rowTexts(screen).filter(u"m"_s), QStringList{u"m1"_s});
        QCOMPARE(storedIds(), QStringList{u"m1"_s});
        QCOMPARE(screen->messages().size(), 1);
    }

    // After a rebuild the first row can be a message (the last time row is
    // not forgotten): it is copied and deleted like any other. Pictures,
    // voices and places offer only the delete item.
    void menuOnFirstRowAndKinds()
    {
        const qint64 base = kNowMs - 3600 * kSecond;
        auto place = storedText(u"place"_s, base + 20 * kSecond, QString());
        place->bodies.first().type = platform::kImBodyLocation;
        place->bodies.first().address = u"上海"_s;
        store({storedText(u"m0"_s, base, u"first words"_s), storedText(u"m1"_s, base + 10 * kSecond, u"second"_s),
               place});
        Phone phone;
        ChatViewController *screen = phone.open();
        QCOMPARE(rowTexts(screen), QStringList({"T", "first words", "second", ""}));
        // A press held 0.5 s on a row opens the menu.
        QWidget *viewport = screen->tableView()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(screen, 2));
        phone.clock().advance(400);
        QVERIFY(!screen->menuController());
        phone.clock().advance(100);
        QVERIFY(screen->menuController() && screen->menuController()->isVisible());
        QCOMPARE(screen->longPressIndexPath(), 2);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(screen, 2));
        screen->menuController()->hide();
        QCOMPARE(menuTitles(screen, 3), QStringList{chat::localizedString("delete")});
        QCOMPARE(menuTitles(screen, 0), QStringList()); // a time row has no menu

        screen->reloadData(); // as on becoming active
        QCOMPARE(rowTexts(screen), QStringList({"first words", "second", ""}));
        QCOMPARE(menuTitles(screen, 0), QStringList({chat::localizedString("copy"), chat::localizedString("delete")}));
        pressMenu(screen, 0, chat::localizedString("copy"));
        QCOMPARE(phone.pasteboard.string(), u"first words"_s);
        pressMenu(screen, 0, chat::localizedString("delete"));
        QCOMPARE(rowTexts(screen), QStringList({"second", ""}));
        QCOMPARE(storedIds(), QStringList({"m1", "place"}));
    }

    // The bar's right button asks first; "确定" empties the list and the
    // conversation; with nothing to clear a hint says so.
    void clearing()
    {
        store({storedText(u"m0"_s, kNowMs - 100 * kSecond, u"m0"_s)});
        Phone phone;
        ChatViewController *screen = phone.open();
        screen->creatDeleteAlertView();
        std::optional<kit::ShownAlert> alert = kit::test::topAlert();
        QVERIFY(alert);
        QCOMPARE(alert->title, u"提示"_s);
        QCOMPARE(alert->message, u"是否清空消息记录"_s);
        QCOMPARE(alert->buttonTitles, QStringList({"取消", "确定"}));
        QVERIFY(kit::test::pressAlertButton(u"取消"_s));
        QCOMPARE(rowTexts(screen).size(), 2);

        screen->creatDeleteAlertView();
        QVERIFY(kit::test::pressAlertButton(u"确定"_s));
        QVERIFY(screen->dataSource().isEmpty());
        QVERIFY(screen->messages().isEmpty());
        QVERIFY(storedIds().isEmpty());
        QVERIFY(!kit::test::visibleTexts().contains(chat::localizedString("message.noMessage")));

        screen->creatDeleteAlertView();
        QVERIFY(kit::test::pressAlertButton(u"确定"_s));
        QVERIFY(kit::test::visibleTexts().contains(chat::localizedString("message.noMessage")));
        kit::test::advance(2100);
        QVERIFY(!kit::test::visibleTexts().contains(chat::localizedString("message.noMessage")));
    }

    // "返回" pops the screen; an empty conversation leaves the client's list.
    void leaving()
    {
        const QString agent = QString::fromLatin1(chat_test::kAgent);
        {
            Phone phone;
            ChatViewController *screen = phone.open();
            QVERIFY(platform::ImClient::shared().conversationChatters().contains(agent));
            QCOMPARE(screen->navigationItem()->leftBarButtonItem()->title, u"返回"_s);
            screen->navigationItem()->leftBarButtonItem()->action();
            QCOMPARE(phone.nav->viewControllers().size(), 1);
            QVERIFY(!platform::ImClient::shared().conversationChatters().contains(agent));
        }
        store({storedText(u"m0"_s, kNowMs - 100 * kSecond, u"m0"_s)});
        Phone phone;
        ChatViewController *screen = phone.open();
        screen->back();
        QCOMPARE(phone.nav->viewControllers().size(), 1);
        QVERIFY(platform::ImClient::shared().conversationChatters().contains(agent));
        QCOMPARE(storedIds(), QStringList{"m0"});
    }
};

QTEST_MAIN(TestChatScreenRows)
#include "tst_chat_screen_rows.moc"
