// A person at a real desktop: the application runs as its own process on an
// X display (Xvfb with a window manager) against the fake platform served by
// this program, and every step is a click, a key or typed text through
// xdotool. The outcomes are read where they land: the requests the fake
// server received and the state it keeps, the chat service's record, the
// windows on the display. A failed step leaves a screenshot of the display
// in desktop-shots/ of the build folder.
//
// The cases run in order on one application run, as one person's visit:
// sign in, invest, chat (typing on after a face), go back, add a card with
// the form's pickers by keys, and a second with its code typed right after
// the click on "获取验证码"; then a second run from a fresh start, the
// keyboard alone: sign in and order. (Tab over every screen and the guide's arrows are tested
// in-process through the window: walk_keys, kit, forms
// and guide tests.)

#include "app/guide/ks_guide_manager.h"
#include "devserver/chat_bot.h"
#include "devserver/chat_service.h"
#include "devserver/dev_server.h"
#include "invest/browse/browse_names.h"
#include "platform/core/settings_store.h"
#include "tests/desktop/desktop_session.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The seed user and the seed product the home deck shows first.
constexpr char kUser[] = "13800138000";
constexpr char kPassword[] = "abc123";
constexpr char kTradePassword[] = "1";

// Points of the application's window at 375x667 (its start size). The tab
// bar and the bars of pushed screens are the house's; forms are laid out
// from the top.
namespace at {
constexpr QPoint homeTab{46, 645};
constexpr QPoint accountTab{232, 645};
constexpr QPoint moreTab{327, 645};
constexpr QPoint backButton{50, 43};
// The account tab signed out: "登录 / 注册".
constexpr QPoint signInOrRegister{187, 200};
// Sign-in: the name and password rows.
constexpr QPoint signInName{200, 99};
constexpr QPoint signInPassword{200, 159};
// The home deck's top card: its "起投" button.
constexpr QPoint productCardButton{187, 599};
// The product page: the amount field and "立即投资".
constexpr QPoint amountField{225, 307};
constexpr QPoint investNow{187, 642};
// The confirmation: the trade-password field.
constexpr QPoint tradePassword{187, 451};
// More: "意见反馈" (the chat).
constexpr QPoint moreChatRow{100, 340};
// The chat's input bar at the bottom, and its more panel once open.
constexpr QPoint chatInput{163, 644};
constexpr QPoint chatMoreButton{349, 645};
constexpr QPoint chatPhotoItem{230, 608};
// The account tab's "银行卡", the card list's "+  添加银行卡" under the seed
// user's card, and the add-card form's card number and code fields.
constexpr QPoint accountCards{312, 353};
constexpr QPoint addCardButton{187, 218};
constexpr QPoint cardNumberField{228, 98};
constexpr QPoint cardCodeField{173, 298};
} // namespace at

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

    devserver::DevServer m_server;
    std::unique_ptr<devserver::ChatBot> m_bot;
    QTemporaryDir m_imFolder;
    desktop::DesktopSession m_desk;
    QString m_shots;
    QString m_visitor;

    // Waits for `condition` while the fake server serves (the event loop
    // runs), up to `ms`.
    template <typename Condition>
    bool waitFor(Condition condition, int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // Lets the application take what it was given (a click, a key) and the
    // fake server answer it.
    void pause(int ms = 600) { QTest::qWait(ms); }

    int count(const char *path) const
    {
        return int(m_server.requestsTo(QString::fromLatin1(path)).size());
    }

    double useMoney() const
    {
        return m_server.userRecord(u"1001"_s).value(u"use_money"_s).toVariant().toDouble();
    }

    // The chat service's texts between the visitor and the service account.
    QStringList chatTexts(bool fromVisitor)
    {
        QStringList texts;
        const QJsonArray messages = m_server.chatService().messages();
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            const QString from = message.value(u"from"_s).toString();
            if (fromVisitor ? from != m_visitor : from != QLatin1String(devserver::kServiceAccount))
                continue;
            const QJsonObject body = message.value(u"bodies"_s).toArray().first().toObject();
            if (body.value(u"type"_s).toInt() == 1)
                texts.append(body.value(u"text"_s).toString());
        }
        return texts;
    }

    // The application ended and started again signed out, with a returning
    // user's settings; true once its home page asked for its products.
    bool startAfresh()
    {
        if (m_desk.closeApp() != 0)
            return false;
        QFile::remove(m_desk.settingsPath());
        prepareSettings();
        const int homeAsked = count("Index/indexData");
        QString why;
        if (!m_desk.startApp(QStringLiteral(VLK_APP_PATH), m_server.baseUrl(), &why)) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        if (!waitFor([this, homeAsked] { return count("Index/indexData") > homeAsked; }, 60000))
            return false;
        pause(1500);
        return true;
    }

    // `key` pressed `times` times, a moment after each.
    bool pressKey(const QString &key, int times)
    {
        for (int i = 0; i < times; ++i) {
            if (!m_desk.key(key))
                return false;
            pause(300);
        }
        pause();
        return true;
    }

    // A returning user: the guide seen, the home page's adverts closed.
    void prepareSettings()
    {
        QDir().mkpath(QFileInfo(m_desk.settingsPath()).path());
        auto store = platform::SettingsStore::openFile(m_desk.settingsPath());
        store->setObject(u"1"_s, QString::fromLatin1(kGuideShowKey));
        store->setBool(true, QString::fromLatin1(kIsCreatHomePageAdvViewKey));
        const QString flag = m_server.state().value(u"adverts"_s).toObject().value(u"home"_s).toObject()
                                 .value(u"flag"_s).toString();
        store->setObject(flag, QString::fromLatin1(invest::kAdvertSignedOutFlagKey));
        store->setObject(flag, QString::fromLatin1(invest::kAdvertSignedInFlagKey));
        QVERIFY(store->synchronize());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = QDir(QStringLiteral(VLK_DESKTOP_SHOTS)).absolutePath();
        QDir(m_shots).removeRecursively();
        QDir().mkpath(m_shots);

        QString why;
        QVERIFY2(m_desk.startDisplay(&why), qPrintable(why));
        QVERIFY(m_imFolder.isValid());
        QVERIFY(m_server.chatService().setFolder(m_imFolder.path()));
        m_bot = std::make_unique<devserver::ChatBot>(m_server.chatService());
        QVERIFY(m_server.start());
        QVERIFY(m_desk.writeServiceKeys(u"vlicai#desktop"_s));
        prepareSettings();
        QVERIFY2(m_desk.startApp(QStringLiteral(VLK_APP_PATH), m_server.baseUrl(), &why), qPrintable(why));
        // The home page asks for its products once its first frame is up.
        QVERIFY(waitFor([this] { return count("Index/indexData") > 0; }, 60000));
        pause(1500);
    }

    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            const QString path = m_shots + u"/"_s + QString::fromLatin1(QTest::currentTestFunction()) + u".png"_s;
            if (m_desk.screenshot(path))
                qWarning("the display at the failure: %s", qPrintable(path));
        }
    }

    // Sign-in: click into each field, type, and press Enter for "登录".
    void signInByClicksAndEnter()
    {
        QVERIFY(m_desk.click(at::accountTab));
        pause();
        QVERIFY(m_desk.click(at::signInOrRegister));
        pause(1000);
        QVERIFY(m_desk.click(at::signInName));
        QVERIFY(m_desk.type(QString::fromLatin1(kUser)));
        QVERIFY(m_desk.click(at::signInPassword));
        QVERIFY(m_desk.type(QString::fromLatin1(kPassword)));
        QVERIFY(m_desk.key(u"Return"_s));

        QVERIFY2(waitFor([this] { return count("Sso/doLogin") == 1; }), "Enter did not sign in");
        const devserver::Request login = m_server.requestsTo(u"Sso/doLogin"_s).first();
        QCOMPARE(login.param(u"username"_s), QString::fromLatin1(kUser));
        QCOMPARE(login.param(u"password"_s), QString::fromLatin1(kPassword));
        pause(2000);
        QCOMPARE(count("Sso/doLogin"), 1);
    }

    // An order: the home deck's product, an amount typed, "立即投资" clicked,
    // the trade password typed and Enter. The server books that amount once.
    void investByClicksAndEnter()
    {
        const double before = useMoney();
        QVERIFY(m_desk.click(at::homeTab));
        pause();
        QVERIFY(m_desk.click(at::productCardButton));
        pause(1500);
        QVERIFY(m_desk.click(at::amountField));
        QVERIFY(m_desk.type(u"500"_s));
        QVERIFY(m_desk.click(at::investNow));
        pause(1500);
        QVERIFY(m_desk.click(at::tradePassword));
        QVERIFY(m_desk.type(QString::fromLatin1(kTradePassword)));
        QVERIFY(m_desk.key(u"Return"_s));

        QVERIFY2(waitFor([this] { return count("product/doTrade") == 1; }), "Enter did not order");
        QCOMPARE(m_server.requestsTo(u"product/doTrade"_s).first().param(u"money"_s), u"500"_s);
        pause(2000);
        QCOMPARE(count("product/doTrade"), 1);
        QCOMPARE(useMoney(), before - 500);
    }

    // The chat from More: a click into the input, a text and Enter bring the
    // bot's answer; "照片" in the more panel opens the system's file dialog.
    void chatByClicksAndKeys()
    {
        // Back to the tabs from the order's result.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(m_desk.key(u"Escape"_s));
            pause(400);
        }
        QVERIFY(m_desk.click(at::moreTab));
        pause();
        QVERIFY(m_desk.click(at::moreChatRow));
        // The visitor signs in to the service and the bot greets it.
        QVERIFY(waitFor([this] {
            const QJsonArray messages = m_server.chatService().messages();
            for (const QJsonValue &value : messages) {
                if (value.toObject().value(u"from"_s).toString() == QLatin1String(devserver::kServiceAccount)) {
                    m_visitor = value.toObject().value(u"to"_s).toString();
                    return true;
                }
            }
            return false;
        }, 60000));
        pause(1500);

        const int answersBefore = int(chatTexts(false).size());
        QVERIFY(m_desk.click(at::chatInput));
        QVERIFY(m_desk.type(u"hello desk"_s));
        QVERIFY(m_desk.key(u"Return"_s));
        QVERIFY2(waitFor([this] { return chatTexts(true).contains(u"hello desk"_s); }),
                 "the typed text was not sent");
        QVERIFY2(waitFor([this, answersBefore] { return chatTexts(false).size() > answersBefore; }),
                 "no answer arrived");
        QCOMPARE(chatTexts(true).count(u"hello desk"_s), 1);

        QVERIFY(m_desk.click(at::chatMoreButton));
        pause();
        QVERIFY(m_desk.click(at::chatPhotoItem));
        QVERIFY2(waitFor([this] { return !m_desk.windowsNamed(u"选择图片"_s).isEmpty(); }, 15000),
                 "no file dialog");
        QVERIFY(m_desk.key(u"Escape"_s));
        QVERIFY(waitFor([this] { return m_desk.windowsNamed(u"选择图片"_s).isEmpty(); }, 15000));
    }

    // Typing goes on after a click on a face: a click into the input, "a1",
    // the face button, a face, "zz" and Enter; the messaging service holds
    // the text with the face in it, once. Esc closes the face panel.
    void chatTypingAfterAFace()
    {
        // The face button, and the third face of the panel once it is open
        // (the bar then rises by the panel's 200 points).
        constexpr QPoint faceButton{305, 644};
        constexpr QPoint thirdFace{118, 491};
        const auto typed = [this] {
            QStringList found;
            for (const QString &text : chatTexts(true)) {
                if (text.startsWith(u"a1"_s) && text.endsWith(u"zz"_s) && text.size() > 4)
                    found.append(text);
            }
            return found;
        };
        pause();
        QVERIFY(m_desk.click(at::chatInput));
        QVERIFY(m_desk.type(u"a1"_s));
        QVERIFY(m_desk.click(faceButton));
        pause();
        QVERIFY(m_desk.click(thirdFace));
        QVERIFY(m_desk.type(u"zz"_s));
        QVERIFY(m_desk.key(u"Return"_s));
        QVERIFY2(waitFor([&] { return !typed().isEmpty(); }), "the text typed after the face was not sent");
        pause(1500);
        QCOMPARE(typed().size(), 1);
        QVERIFY(m_desk.key(u"Escape"_s));
        pause();
    }

    // Esc leaves the chat for More, which asks for the version each time
    // it appears.
    void escapeGoesBack()
    {
        pause();
        const int before = count("appVersion/appVersion");
        QVERIFY(m_desk.key(u"Escape"_s));
        QVERIFY2(waitFor([this, before] { return count("appVersion/appVersion") > before; }, 15000),
                 "Esc did not leave the chat");
    }

    // The add-card form's pickers by keys alone: the number typed, Tab to
    // "请选择开户银行", Enter opens the bank picker, Down and Enter take the
    // second bank; each area the same way (Enter takes the first row); the
    // branch and the code typed. The card the server adds is the number
    // typed at the bank chosen: the number was not lost and the form stayed.
    void cardFormPickersByKeys()
    {
        const QString number = u"6225880123456789"_s;
        QVERIFY(m_desk.click(at::accountTab));
        pause(1500);
        QVERIFY(m_desk.click(at::accountCards));
        pause(1500);
        QVERIFY(m_desk.click(at::addCardButton));
        pause(1500);
        QVERIFY(m_desk.click(at::cardNumberField));
        QVERIFY(m_desk.type(number));
        const int banksAsked = count("BankInfo/openingBank");
        QVERIFY(m_desk.key(u"Tab"_s));
        QVERIFY(m_desk.key(u"Return"_s));
        QVERIFY2(waitFor([&] { return count("BankInfo/openingBank") > banksAsked; }), "Enter did not open the banks");
        pause();
        QVERIFY(m_desk.key(u"Down"_s));
        QVERIFY(m_desk.key(u"Return"_s));
        pause();
        for (int level = 0; level < 3; ++level) {
            const int asked = count("BankInfo/openingBankArea");
            QVERIFY(m_desk.key(u"Tab"_s));
            QVERIFY(m_desk.key(u"Return"_s));
            QVERIFY2(waitFor([&] { return count("BankInfo/openingBankArea") > asked; }), "Enter did not open the areas");
            pause();
            QVERIFY(m_desk.key(u"Return"_s));
            pause();
        }
        QVERIFY(m_desk.key(u"Tab"_s));
        QVERIFY(m_desk.type(u"Tianhe"_s));
        QVERIFY(m_desk.key(u"Tab"_s));
        QVERIFY(m_desk.type(u"123456"_s));
        QVERIFY(m_desk.key(u"Tab"_s));
        QVERIFY(m_desk.key(u"Return"_s));
        QVERIFY2(waitFor([this] { return count("BankCard/sendBankCardSms") == 1; }), "no code was asked for");
        pause(1500);
        QVERIFY(m_desk.click(at::cardCodeField));
        QVERIFY(m_desk.key(u"Return"_s));

        QVERIFY2(waitFor([this] { return count("BankCard/addBankCard") == 1; }), "Enter did not add the card");
        const devserver::Request added = m_server.requestsTo(u"BankCard/addBankCard"_s).first();
        const QJsonArray banks = m_server.state().value(u"opening_banks"_s).toArray();
        QCOMPARE(added.param(u"bankcard"_s), number);
        QCOMPARE(added.param(u"bank"_s), banks.at(1).toObject().value(u"id"_s).toVariant().toString());
        QCOMPARE(added.param(u"branch"_s), u"Tianhe"_s);
        pause(1500);
        QCOMPARE(count("BankCard/addBankCard"), 1);
    }

    // A second card, its code asked for by a click on "获取验证码" and typed
    // at once (the click hands the keys to the code field), then Enter once
    // the toast saying the code is on its way has gone: the server adds the
    // card with that code.
    void cardCodeClickedThenTyped()
    {
        // The card list's "+  添加银行卡" below the two cards, and the form's
        // "获取验证码".
        constexpr QPoint addSecondCard{187, 334};
        constexpr QPoint codeButton{310, 298};
        const QString number = u"6222021001122334455"_s;
        const int added = count("BankCard/addBankCard");
        QVERIFY(m_desk.click(addSecondCard));
        pause(1500);
        QVERIFY(m_desk.click(at::cardNumberField));
        QVERIFY(m_desk.type(number));
        QVERIFY(m_desk.key(u"Tab"_s));
        QVERIFY(m_desk.key(u"Return"_s));
        pause();
        QVERIFY(m_desk.key(u"Return"_s));
        pause();
        for (int level = 0; level < 3; ++level) {
            QVERIFY(m_desk.key(u"Tab"_s));
            QVERIFY(m_desk.key(u"Return"_s));
            pause();
            QVERIFY(m_desk.key(u"Return"_s));
            pause();
        }
        QVERIFY(m_desk.key(u"Tab"_s));
        QVERIFY(m_desk.type(u"Zhujiang"_s));
        const int codes = count("BankCard/sendBankCardSms");
        QVERIFY(m_desk.click(codeButton));
        QVERIFY(m_desk.type(u"123456"_s));
        QVERIFY2(waitFor([&] { return count("BankCard/sendBankCardSms") == codes + 1; }), "the click asked for no code");
        pause(1500);
        QVERIFY(m_desk.key(u"Return"_s));

        QVERIFY2(waitFor([&] { return count("BankCard/addBankCard") == added + 1; }), "Enter did not add the card");
        const devserver::Request sent = m_server.requestsTo(u"BankCard/addBankCard"_s).last();
        QCOMPARE(sent.param(u"bankcard"_s), number);
        QCOMPARE(sent.param(u"branch"_s), u"Zhujiang"_s);
        QCOMPARE(sent.param(u"phoneCode"_s), u"123456"_s);
        pause(1500);
        QCOMPARE(count("BankCard/addBankCard"), added + 1);
        const QJsonArray cards = m_server.userRecord(u"1001"_s).value(u"cards"_s).toArray();
        QVERIFY2(std::any_of(cards.cbegin(), cards.cend(),
                             [&](const QJsonValue &card) { return card.toObject().value(u"bankcard"_s) == number; }),
                 "the server did not add the card");
    }

    // The keyboard alone, from a fresh start signed out: Tab and Shift+Tab
    // to the account tab, "登录 / 注册", the name and password, Enter; back
    // to the home tab and its top card, Enter; the amount, Tab on to
    // "立即投资", Enter; the trade password, Enter. The server books that
    // amount once. (The counts of Tab follow the screens' reading order.)
    void orderByKeysAlone()
    {
        QVERIFY(startAfresh());
        const auto keys = [this](const QString &key, int times) { return pressKey(key, times); };

        // The tab bar closes the ring: "更多", then "账户".
        QVERIFY(keys(u"shift+Tab"_s, 2));
        QVERIFY(keys(u"Return"_s, 1));
        // From "账户" past "更多" round to "登录 / 注册".
        QVERIFY(keys(u"Tab"_s, 2));
        QVERIFY(keys(u"Return"_s, 1));
        pause(1000);
        // The bar's "返回" and "注册", then the name.
        QVERIFY(keys(u"Tab"_s, 3));
        QVERIFY(m_desk.type(QString::fromLatin1(kUser)));
        QVERIFY(keys(u"Tab"_s, 1));
        QVERIFY(m_desk.type(QString::fromLatin1(kPassword)));
        const int signIns = count("Sso/doLogin");
        QVERIFY(keys(u"Return"_s, 1));
        QVERIFY2(waitFor([this, signIns] { return count("Sso/doLogin") == signIns + 1; }), "the keys did not sign in");
        pause(2500);

        const double before = useMoney();
        const int orders = count("product/doTrade");
        // Back from the end of the ring to "首页".
        QVERIFY(keys(u"shift+Tab"_s, 4));
        QVERIFY(keys(u"Return"_s, 1));
        // From "首页" past the other tabs round to the banner, the three
        // function buttons and the card deck; Enter opens its top card.
        QVERIFY(keys(u"Tab"_s, 8));
        QVERIFY(keys(u"Return"_s, 1));
        pause(1500);
        // The amount first, then on past the coupon button, the page's
        // buttons and links and the bar's "返回" to "立即投资".
        QVERIFY(keys(u"Tab"_s, 1));
        QVERIFY(m_desk.type(u"300"_s));
        QVERIFY(keys(u"Tab"_s, 10));
        QVERIFY(keys(u"Return"_s, 1));
        pause(1500);
        // "返回", the agreement's box, then the trade password.
        QVERIFY(keys(u"Tab"_s, 3));
        QVERIFY(m_desk.type(QString::fromLatin1(kTradePassword)));
        QVERIFY(keys(u"Return"_s, 1));

        QVERIFY2(waitFor([this, orders] { return count("product/doTrade") == orders + 1; }), "the keys did not order");
        QCOMPARE(m_server.requestsTo(u"product/doTrade"_s).last().param(u"money"_s), u"300"_s);
        pause(2000);
        QCOMPARE(count("product/doTrade"), orders + 1);
        QCOMPARE(useMoney(), before - 300);
    }

    // The product list by Tab and Enter alone, from a fresh start: Shift+Tab
    // round to the tab bar's "产品", Enter; Tab past the four term filters
    // to the second product's row, Enter. The list asks for that product and
    // its page asks for that product's pictures.
    void productListByKeysAlone()
    {
        QVERIFY(startAfresh());
        const auto keys = [this](const QString &key, int times) { return pressKey(key, times); };
        // The list's first page: the products in the server's order.
        const QJsonArray products = m_server.state().value(u"products"_s).toArray();
        QVERIFY(products.size() >= 2);
        const QString second = products.at(1).toObject().value(u"pid"_s).toString();

        const int listsAsked = count("ProductLst/productLst");
        // The tab bar closes the ring: "更多", "账户", then "产品".
        QVERIFY(keys(u"shift+Tab"_s, 3));
        QVERIFY(keys(u"Return"_s, 1));
        QVERIFY2(waitFor([this, listsAsked] { return count("ProductLst/productLst") > listsAsked; }),
                 "Enter did not open the product list");
        pause(1500);
        const int looks = count("product/productLook");
        const int pictures = count("product/productImg");
        // From "产品" past "账户" and "更多" round to the four filters, the
        // first row, then the second.
        QVERIFY(keys(u"Tab"_s, 8));
        QVERIFY(keys(u"Return"_s, 1));
        QVERIFY2(waitFor([this, looks] { return count("product/productLook") > looks; }), "Enter opened no product");
        QCOMPARE(m_server.requestsTo(u"product/productLook"_s).last().param(u"pid"_s), second);
        QVERIFY2(waitFor([this, pictures] { return count("product/productImg") > pictures; }), "no product page");
        QCOMPARE(m_server.requestsTo(u"product/productImg"_s).last().param(u"pid"_s), second);
        pause(1000);
        QCOMPARE(count("product/productLook"), looks + 1);
    }

    void cleanupTestCase()
    {
        const int code = m_desk.closeApp();
        const QByteArray errors = m_desk.appErrors();
        if (code != 0)
            qWarning("%s", errors.constData());
        QCOMPARE(code, 0);
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
