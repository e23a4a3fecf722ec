// The recharge screen against the fake server: what it loads and offers,
// its checks, and both payment clients end to end through the local payment
// gateway, with every result the screen shows.

#include "funds_test_support.h"

#include "app/forms/filled_button.h"
#include "app/web/vlk_user_agreement_view_controller.h"
#include "devserver/routes.h"
#include "funds/recharge/recharge_names.h"
#include "funds/recharge/vlk_recharge_view_controller.h"
#include "funds/recharge/vlk_withdraw_view_controller.h"
#include "platform/kit/alert.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/services/bank_card_payment_client.h"
#include "platform/services/payment_sheet.h"
#include "platform/services/web_cashier_view_controller.h"
#include "server/api_base_url.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace funds_test;
using test_support::AppFixture;

namespace {

// The seed user's full card number as the fake server lists it. The card field shows it masked,
// while `cardNumber()` and the order form's "bankcard" must carry it whole, so tests compare
// against this constant rather than the field text.
constexpr char kSeedCard[] = "6222021234567890123";

// Signs the seed user in at `step` and opens the screen by the recharge segue. It returns nullptr
// when settling fails or another screen ends up on top, so every caller QVERIFYs the result.
// `completionGate` passes 1 to stay below the default 3.
VLKRechargeViewController *openRecharge(AppFixture &phone, int step = 3)
{
    signInLocally(phone, step);
    return open<VLKRechargeViewController>(phone, funds::kRechargeSegue);
}

// Types the amount, picks the channel (row of the drop-down) and commits.
void commit(VLKRechargeViewController *screen, const QString &amount, int channelRow)
{
    // Sets the text directly. No key events are sent and no edit is ended, so the screen must read
    // the field's current text when it commits.
    screen->rechargeMoneyLabel()->setText(amount);
    // Chooses the channel as if the row's button with tag `kChannelButtonTagBase + row` had been
    // pressed. In these tests row 0 is channel "1" and row 1 is channel "8" ("宝付"), as
    // `loadsSessionCardsAndChannels` shows.
    screen->choosePayMethodNameAction(VLKRechargeViewController::kChannelButtonTagBase + channelRow);
    // Calls the commit action itself with the button as sender instead of tapping it, so it runs
    // whether or not the button is enabled. Any refusal to send has to come from the action's own
    // checks.
    screen->comitButton(screen->comitButton());
}

// The texts of the labels inside `widget`.
QStringList labelTexts(QWidget *widget)
{
    // `findChildren` searches recursively, so labels nested anywhere under `widget` count. This is
    // how the sheet's "100.00 元" is found without knowing its layout.
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// Returns the root's presented controller only if it is of type `Flow`. `qobject_cast` yields
// nullptr both when nothing is presented and when another type is, so one QVERIFY checks both.
template <typename Flow>
Flow *presented(AppFixture &phone)
{
    return qobject_cast<Flow *>(phone.root()->presentedViewController());
}

// The three cards of a user who has no quick-pay card yet, or whose second
// card is the quick-pay card.
const char *const kThreeCards =
    "{'status':1,'data':[{'bankcard':'6222000011112222333','bankname':'工商银行','status':'1'},"
    "{'bankcard':'6228000011112222444','bankname':'农业银行','status':'%1'},"
    "{'bankcard':'6217000011112222555','bankname':'建设银行','status':'1'}]}";

// Builds the three-card list with `secondStatus` put into the second card's status. "2" makes that
// card the quick-pay card and "1" leaves none, as the `cardChoice` rows expect.
devserver::Reply threeCards(const char *secondStatus)
{
    // `arg` works on QString and the bank names are not ASCII, hence the UTF-8 round trip. The
    // temporary QByteArray lives until the end of the full expression, so `constData()` stays
    // valid during `jsonReply`.
    return test_support::jsonReply(QString::fromUtf8(kThreeCards).arg(QLatin1StringView(secondStatus)).toUtf8().constData());
}

} // namespace

// Each slot, and each data row, builds its own AppFixture. Server overrides, the sign-in and
// alerts therefore start fresh per case, and the balance starts at 12580.50 every time.
class TestFundsRecharge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The screen shows the session's name, the masked identity, the
    // quick-pay card, the balance and the first channel, asked for once.
    void loadsSessionCardsAndChannels()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("充值"));
        QCOMPARE(screen->nameLabel()->text(), QStringLiteral("张三"));
        QVERIFY(screen->nameLabel()->isReadOnly());
        // The identity keeps its first 3 and last 4 characters with 11 stars between. For the
        // 18-character "110101199001011234" sent in the order form, that gives 3 + 11 + 4 = 18
        // characters.
        QCOMPARE(screen->idNumberLabel()->text(), QStringLiteral("110***********1234"));
        // The masked card is not as long as the number. The 19-digit seed card shows as 4 digits,
        // 9 stars and the last 3 (16 characters), then two spaces and the bank name.
        QCOMPARE(screen->cardNumberLabel()->text(), QStringLiteral("6222*********123  工商银行"));
        // The full number is kept apart from the masked text shown in the field.
        QCOMPARE(screen->cardNumber(), QString::fromLatin1(kSeedCard));
        QCOMPARE(screen->restMoneyLabel()->text(), QStringLiteral("12580.50"));
        QCOMPARE(screen->payMethodLabel()->text(), QStringLiteral("连连支付"));
        QCOMPARE(screen->payMethdoID(), QStringLiteral("1"));
        QVERIFY(screen->agreeButton()->isChecked());
        QCOMPARE(screen->comitButton()->text(), QStringLiteral("确认"));
        // Loading leaves no waiting toast behind.
        QVERIFY(toastTexts(phone).isEmpty());

        // The bank list and the channel list are each asked for exactly once while the screen
        // opens. The card request names the seed user by "user_id".
        const QList<devserver::Request> cards = requests(phone, "UserBank/bankList");
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().param(QStringLiteral("user_id")), QStringLiteral("1001"));
        QCOMPARE(requests(phone, "Recharge/onlinePayList").size(), 1);

        // The drop-down lists the channels; a row chooses its channel.
        screen->choosePayMethodAction(nullptr);
        QVERIFY(screen->payMethodView()->isVisible());
        // One row of `kChannelRowHeight` per channel: the seed channel list has two.
        QCOMPARE(screen->payMethodView()->height(), 2 * VLKRechargeViewController::kChannelRowHeight);
        // "payMethod1990" is the object name of the second row's button (the first is
        // "payMethod1989"). A tap on it picks "宝付" with id "8" and hides the list.
        QVERIFY(kit::test::tap(kit::test::findByObjectName(QStringLiteral("payMethod1990"))));
        QCOMPARE(screen->payMethodLabel()->text(), QStringLiteral("宝付"));
        QCOMPARE(screen->payMethdoID(), QStringLiteral("8"));
        QVERIFY(screen->payMethodView()->isHidden());
    }

    void cardChoice_data()
    {
        // `secondStatus` goes into the second card; `offered` is the picker's rows in the form
        // "number bank" with one space; `shownAtOnce` is the field's masked text right after
        // loading.
        QTest::addColumn<QByteArray>("secondStatus");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("shownAtOnce");
        // With a quick-pay card only that card is offered, and it is shown even though it is not
        // first in the list.
        QTest::newRow("second card is the quick-pay card")
            << QByteArray("2") << QStringList{QStringLiteral("6228000011112222444 农业银行")}
            << QStringLiteral("6228*********444  农业银行");
        // Without a quick-pay card all three are offered and the first one is shown.
        QTest::newRow("no quick-pay card")
            << QByteArray("1")
            << QStringList{QStringLiteral("6222000011112222333 工商银行"), QStringLiteral("6228000011112222444 农业银行"),
                           QStringLiteral("6217000011112222555 建设银行")}
            << QStringLiteral("6222*********333  工商银行");
    }
    // The picker offers the quick-pay card alone, else all cards; it opens
    // at the card the field shows and "完成" takes the row it shows; "取消"
    // keeps the card.
    void cardChoice()
    {
        QFETCH(QByteArray, secondStatus);
        QFETCH(QStringList, offered);
        QFETCH(QString, shownAtOnce);
        AppFixture phone;
        // The override replaces the seed card list before the screen opens, so the first load
        // already sees it.
        phone.fx.server().override(QStringLiteral("UserBank/bankList"), threeCards(secondStatus.constData()));
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        QCOMPARE(screen->cardNumberLabel()->text(), shownAtOnce);
        // `statusBtn` is the button lying over the card field; tapping it brings the picker up.
        QVERIFY(kit::test::tap(screen->statusBtn()));
        VLKRechargePickView *picker = screen->pickView();
        QVERIFY(picker);
        // Reads the rows straight from the picker's list widget, so order and text are both
        // checked.
        QStringList rows;
        for (int row = 0; row < picker->picker()->count(); ++row)
            rows.append(picker->picker()->item(row)->text());
        QCOMPARE(rows, offered);
        // Raised, the picker's top sits half a window above the screen's bottom edge; lowered, it
        // sits exactly at the bottom edge (see below). The two y values are how every test tells
        // up from down.
        QCOMPARE(picker->y(), screen->view()->height() - phone.kit.window().height() / 2);

        // Moves to the last row, then cancels. With one offered card the last row is row 0, so in
        // that case the whole sequence keeps the same card.
        picker->picker()->setCurrentRow(int(offered.size()) - 1);
        QVERIFY(kit::test::tap(picker->cancelButton()));
        QCOMPARE(screen->cardNumberLabel()->text(), shownAtOnce);
        QCOMPARE(picker->y(), screen->view()->height());
        // Opened again at the card shown, confirmed as it stands.
        QVERIFY(kit::test::tap(screen->statusBtn()));
        // On reopening, the selection is back at the card shown, not at the row the cancelled pick
        // was left on.
        QCOMPARE(picker->picker()->currentRow(), 0);
        QVERIFY(kit::test::tap(picker->confirmButton()));
        QCOMPARE(screen->cardNumberLabel()->text(), shownAtOnce);
        QVERIFY(kit::test::tap(screen->statusBtn()));
        picker->picker()->setCurrentRow(int(offered.size()) - 1);
        QVERIFY(kit::test::tap(picker->confirmButton()));
        // `section(' ', 0, 0)` keeps the text before the first space. For example
        // "6228000011112222444 农业银行" gives "6228000011112222444".
        QCOMPARE(screen->cardNumber(), offered.last().section(QLatin1Char(' '), 0, 0));
        QVERIFY(kit::test::tap(screen->statusBtn()));
        // After a confirmed pick, reopening starts at that card's row.
        QCOMPARE(picker->picker()->currentRow(), int(offered.size()) - 1);
        QVERIFY(kit::test::tap(picker->confirmButton()));
        QCOMPARE(screen->cardNumber(), offered.last().section(QLatin1Char(' '), 0, 0));
    }

    // Once the cards have come the card field still takes no keys: Tab never
    // lands on it and typing leaves the card shown, while a click on it
    // reaches the button over it and opens the picker.
    void cardFieldCannotBeTypedOver()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        QLineEdit *card = screen->cardNumberLabel();
        const QString shown = card->text();
        QCOMPARE(shown, QStringLiteral("6222*********123  工商银行"));
        QVERIFY(card->isReadOnly());
        // `NoFocus` keeps Tab from ever landing on the field. It stays enabled and not
        // mouse-transparent, so a click still lands on it and reaches the button over it.
        QCOMPARE(card->focusPolicy(), Qt::NoFocus);
        QVERIFY(card->isEnabled());
        QVERIFY(!card->testAttribute(Qt::WA_TransparentForMouseEvents));

        // Clicks and keys go through the window as real input would, unlike `tap`, which triggers
        // the button directly.
        QVERIFY(kit::test::clickThroughWindow(screen->rechargeMoneyLabel()));
        QVERIFY(screen->rechargeMoneyLabel()->hasFocus());
        // Eight Tab presses, each followed by a "9". A Tab that lands on the card fails at once,
        // and the 9s go to whatever field has focus.
        for (int i = 0; i < 8; ++i) {
            kit::test::keyThroughWindow(Qt::Key_Tab);
            QVERIFY(!card->hasFocus());
            kit::test::typeThroughWindow(QStringLiteral("9"));
        }
        // Both the masked text and the full number must be unchanged after the typing.
        QCOMPARE(card->text(), shown);
        QCOMPARE(screen->cardNumber(), QString::fromLatin1(kSeedCard));

        QVERIFY(kit::test::clickThroughWindow(card));
        VLKRechargePickView *picker = screen->pickView();
        QVERIFY(picker);
        QCOMPARE(picker->y(), screen->view()->height() - phone.kit.window().height() / 2);
        // Opening the picker by a click does not give the card field focus.
        QVERIFY(!card->hasFocus());
    }

    // The card drop-down has the keys while it is up: Esc puts it away
    // below the screen (the screen and the typed amount stay), Down and
    // Enter choose a card without paying; then Esc leaves the screen. With
    // the channel list opened over it, Esc closes the channel list first.
    void dropDownHasTheKeys()
    {
        AppFixture phone;
        // Three cards and no quick-pay card, so the picker has a second row for Down to reach.
        phone.fx.server().override(QStringLiteral("UserBank/bankList"), threeCards("1"));
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        QVERIFY(kit::test::clickThroughWindow(screen->rechargeMoneyLabel()));
        kit::test::typeThroughWindow(QStringLiteral("100"));
        QVERIFY(kit::test::clickThroughWindow(screen->cardNumberLabel()));
        VLKRechargePickView *picker = screen->pickView();
        QVERIFY(picker);
        // The raised position is computed once and reused for every check below.
        const int up = screen->view()->height() - phone.kit.window().height() / 2;
        QCOMPARE(picker->y(), up);
        // The first Esc only lowers the picker. The screen stays on top and the typed amount is
        // kept.
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(topOfAccountTab(phone) == screen);
        QCOMPARE(picker->y(), screen->view()->height());
        QCOMPARE(screen->rechargeMoneyLabel()->text(), QStringLiteral("100"));

        QVERIFY(kit::test::clickThroughWindow(screen->cardNumberLabel()));
        // The channel list is opened while the picker is up. One Esc must close only the list, and
        // the next Esc the picker.
        QVERIFY(kit::test::clickThroughWindow(screen->payMethodLabel()));
        QVERIFY(screen->payMethodView()->isVisible());
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(topOfAccountTab(phone) == screen);
        QVERIFY(screen->payMethodView()->isHidden());
        QCOMPARE(picker->y(), up);
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QCOMPARE(picker->y(), screen->view()->height());

        QVERIFY(kit::test::clickThroughWindow(screen->cardNumberLabel()));
        QCOMPARE(picker->y(), up);
        // While the picker is up, the keys go to its list widget, so Down moves between cards.
        QCOMPARE(QApplication::focusWidget(), picker->picker());
        kit::test::keyThroughWindow(Qt::Key_Down);
        // Return confirms the row (the second card) and lowers the picker. It must not commit,
        // hence the empty "Recharge/onlinePay" check.
        kit::test::keyThroughWindow(Qt::Key_Return);
        QCOMPARE(picker->y(), screen->view()->height());
        QCOMPARE(screen->cardNumber(), QStringLiteral("6228000011112222444"));
        QVERIFY(requests(phone, "Recharge/onlinePay").isEmpty());
        QCOMPARE(topOfAccountTab(phone), screen);
        // With no panel up, Esc leaves the screen.
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(topOfAccountTab(phone) != screen);
    }

    // The channel list by the keys alone: Tab to "支付方式" and Enter open it
    // with the keys on the channel shown, Down and Up move them between its
    // rows (never further: the form behind neither scrolls nor moves under
    // the list), Enter chooses that channel and hands the keys back to the
    // field. Opened by a click while the card drop-down is up, the list lies
    // over the drop-down: a click on its second row reaches that row.
    void channelListByKeys()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        QWidget *window = &phone.kit.window();
        // The focusable part of the channel field is the push button "payMethodButton" inside the
        // label. The label itself is not what Tab reaches.
        auto *field = screen->payMethodLabel()->findChild<QPushButton *>(QStringLiteral("payMethodButton"));
        QWidget *list = screen->payMethodView();
        QVERIFY(field && list);
        auto *first = list->findChild<QPushButton *>(QStringLiteral("payMethod1989"));
        auto *second = list->findChild<QPushButton *>(QStringLiteral("payMethod1990"));
        QVERIFY(first && second);
        // Focus starts at the window, then at most 20 Tabs move it to the field. If it is never
        // reached, the QCOMPARE below fails.
        window->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 20 && QApplication::focusWidget() != field; ++i)
            kit::test::keyThroughWindow(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field);
        const QScrollBar *scroll = screen->scrollView()->verticalScrollBar();
        // Scroll position before the list opens. Moving past the list's last row must not scroll
        // the form.
        const int scrolled = scroll->value();
        // The list's top minus the field's top, in window coordinates. It is measured once after
        // opening and again after Down at the last row, to show the list did not move.
        const auto listUnderField = [&] {
            return list->mapTo(window, QPoint()).y() - screen->payMethodLabel()->mapTo(window, QPoint()).y();
        };

        kit::test::keyThroughWindow(Qt::Key_Return);
        kit::test::processEvents();
        QVERIFY(list->isVisible());
        const int offset = listUnderField();
        // The list must start below the field's top by at most one row height. QVERIFY2 prints the
        // measured offset on failure.
        QVERIFY2(offset > 0 && offset <= VLKRechargeViewController::kChannelRowHeight, qPrintable(QString::number(offset)));
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(kit::showsFocusMark(first));
        kit::test::keyThroughWindow(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(kit::showsFocusMark(second));
        // A Down on the last row keeps focus there. The scroll value and the list's place are
        // unchanged.
        kit::test::keyThroughWindow(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), second);
        QCOMPARE(scroll->value(), scrolled);
        QCOMPARE(listUnderField(), offset);
        // Return chooses the focused row ("宝付", id "8"), hides the list and gives focus back to
        // the field. No order is sent.
        kit::test::keyThroughWindow(Qt::Key_Return);
        kit::test::processEvents();
        QVERIFY(list->isHidden());
        QCOMPARE(screen->payMethodLabel()->text(), QStringLiteral("宝付"));
        QCOMPARE(screen->payMethdoID(), QStringLiteral("8"));
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(requests(phone, "Recharge/onlinePay").isEmpty());

        // Opened again at the channel chosen; Up goes back to the first.
        kit::test::keyThroughWindow(Qt::Key_Return);
        kit::test::processEvents();
        // Reopened, the keys start on the channel chosen last, the second row.
        QCOMPARE(QApplication::focusWidget(), second);
        kit::test::keyThroughWindow(Qt::Key_Up);
        // Two Ups: the second one, on the first row, goes nowhere.
        kit::test::keyThroughWindow(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first);
        kit::test::keyThroughWindow(Qt::Key_Return);
        kit::test::processEvents();
        QCOMPARE(screen->payMethdoID(), QStringLiteral("1"));
        QCOMPARE(scroll->value(), scrolled);

        // The newest panel lies on top.
        QVERIFY(kit::test::clickThroughWindow(screen->cardNumberLabel()));
        VLKRechargePickView *picker = screen->pickView();
        QVERIFY(picker);
        // The picker's raised y, as in `cardChoice`.
        const int up = screen->view()->height() - window->height() / 2;
        QCOMPARE(picker->y(), up);
        QVERIFY(kit::test::clickThroughWindow(screen->payMethodLabel()));
        kit::test::processEvents();
        QVERIFY(list->isVisible());
        // The second channel row overlaps the raised picker on screen. The click at that row
        // therefore tests which panel lies on top.
        QVERIFY(QRect(second->mapTo(window, QPoint()), second->size())
                    .intersects(QRect(picker->mapTo(window, QPoint()), picker->size())));
        // The click picks channel "8", hides the list and leaves the picker up.
        QVERIFY(kit::test::clickThroughWindow(second));
        QCOMPARE(screen->payMethdoID(), QStringLiteral("8"));
        QVERIFY(list->isHidden());
        QCOMPARE(picker->y(), up);
    }

    // Typed without ending the edit, the amount goes out as shown.
    void typedTextWithoutReturn()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        // `typeText` leaves focus in the field (checked next), so editing never ends before the
        // tap.
        kit::test::typeText(screen->rechargeMoneyLabel(), QStringLiteral("88.5"));
        QVERIFY(screen->rechargeMoneyLabel()->hasFocus());
        QVERIFY(kit::test::tap(screen->comitButton()));
        QVERIFY(settle(phone));
        // `value(0)` yields a default request when no order was sent. A missing request then fails
        // the compare instead of crashing.
        QCOMPARE(requests(phone, "Recharge/onlinePay").value(0).param(QStringLiteral("recharge_money")),
                 QStringLiteral("88.5"));
    }

    // On the narrowest screen the masked card text of both forms fits its
    // field from the first digit, in a smaller font or cut at the end.
    void cardTextFitsAt320()
    {
        // A 320×568 window, the narrowest case.
        AppFixture phone(QSize(320, 568));
        // A single quick-pay card with a long bank name, so the masked text risks overflowing.
        phone.fx.server().override(QStringLiteral("UserBank/bankList"),
                                   test_support::jsonReply("{'status':1,'data':[{'bankcard':'6222000011112222333',"
                                                           "'bankname':'上海浦东发展银行','status':'2'}]}"));
        // Fits means: the text starts with the masked number, the cursor is at 0 (so the view
        // starts at the first digit), and the text's width in the field's current font is at most
        // 6 pixels less than the field's width.
        const auto fits = [](QLineEdit *field) {
            return field->text().startsWith(QStringLiteral("6222*********333")) && field->cursorPosition() == 0
                && QFontMetrics(field->font()).horizontalAdvance(field->text()) <= field->width() - 6;
        };
        VLKRechargeViewController *recharge = openRecharge(phone);
        QVERIFY(recharge);
        QVERIFY2(fits(recharge->cardNumberLabel()), qPrintable(recharge->cardNumberLabel()->text()));
        // Pops the recharge screen so the withdraw segue is performed from the account tab's root,
        // since `open` segues from the top controller.
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        kit::test::processEvents();
        auto *withdraw = open<VLKWithdrawViewController>(phone, funds::kWithdrawSegue);
        QVERIFY(withdraw);
        QVERIFY2(fits(withdraw->cardNumberTextField()), qPrintable(withdraw->cardNumberTextField()->text()));
        // ... and does not run under the card row's "▾".
        QWidget *page = withdraw->view();
        // Maps a widget's rectangle into page coordinates, so widgets with different parents can
        // be compared.
        const auto onPage = [page](QWidget *widget) { return QRect(widget->mapTo(page, QPoint()), widget->size()); };
        const QRect field = onPage(withdraw->cardNumberTextField());
        const QList<QLabel *> labels = page->findChildren<QLabel *>();
        // Finds the "▾" label on the field's row: one whose vertical span overlaps the field's,
        // `top < field.bottom` and `bottom > field.top`.
        const auto arrow = std::find_if(labels.cbegin(), labels.cend(), [&](QLabel *label) {
            const QRect shown = onPage(label);
            return label->text() == QStringLiteral("▾") && shown.top() < field.bottom() && shown.bottom() > field.top();
        });
        QVERIFY(arrow != labels.cend());
        // The field must end strictly left of where the arrow starts. The message gives both x
        // values.
        QVERIFY2(field.right() < onPage(*arrow).left(),
                 qPrintable(QStringLiteral("field ends at %1, ▾ starts at %2").arg(field.right()).arg(onPage(*arrow).left())));
    }

    void commitChecks_data()
    {
        // `setup` names how `commitChecks` breaks the form. Each row breaks one thing, so each
        // expects the message of that check.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("signed out") << QStringLiteral("signedOut") << QStringLiteral("请先登录！");
        QTest::newRow("agreement unticked") << QStringLiteral("untick") << QStringLiteral("你输入的信息不完整");
        QTest::newRow("no card") << QStringLiteral("noCards") << QStringLiteral("你输入的信息不完整");
        QTest::newRow("amount -5") << QStringLiteral("negative") << QStringLiteral("充值金额请大于0");
        QTest::newRow("no channel list") << QStringLiteral("noChannels") << QStringLiteral("请选择支付方式");
    }
    // The first failed check shows its message in "结果" (tag 20000) and
    // nothing is sent.
    void commitChecks()
    {
        // The setups act at different times: the server overrides before the screen opens, the
        // others after it has loaded.
        QFETCH(QString, setup);
        QFETCH(QString, message);
        AppFixture phone;
        if (setup == QLatin1StringView("noCards"))
            phone.fx.server().override(QStringLiteral("UserBank/bankList"), test_support::jsonReply("{'status':1,'data':[]}"));
        if (setup == QLatin1StringView("noChannels"))
            phone.fx.server().override(QStringLiteral("Recharge/onlinePayList"), test_support::jsonReply("{'status':1,'content':[]}"));
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        if (setup == QLatin1StringView("signedOut")) {
            // The shared user is marked signed out only after the screen loaded as signed in.
            VLKUser::shareUser()->setIsLoad(false);
            // The amount is cleared here, then set to "100" below and cleared again. The
            // signed-out commit thus runs with an empty amount and must still show the sign-in
            // message.
            screen->rechargeMoneyLabel()->clear();
        }
        if (setup == QLatin1StringView("untick"))
            QVERIFY(kit::test::tap(screen->agreeButton()));
        if (setup == QLatin1StringView("noCards"))
            QVERIFY(screen->statusBtn()->isHidden());
        screen->rechargeMoneyLabel()->setText(setup == QLatin1StringView("negative") ? QStringLiteral("-5")
                                                                                     : QStringLiteral("100"));
        if (setup == QLatin1StringView("signedOut"))
            screen->rechargeMoneyLabel()->clear();
        QVERIFY(kit::test::tap(screen->comitButton()));
        QVERIFY(settle(phone));
        // The check's alert uses `kResultAlertTag`, not the payment result tag.
        const auto alert = kit::test::alertWithTag(funds::kResultAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title + QLatin1Char('|') + alert->message, QStringLiteral("结果|") + message);
        QCOMPARE(alert->buttonTitles, QStringList{QStringLiteral("确认")});
        // Neither order path may have been called, for either channel.
        QVERIFY(requests(phone, "Recharge/onlinePay").isEmpty());
        QVERIFY(requests(phone, "Recharge/onlinePayBaofoo").isEmpty());
    }

    // Channel "1": the signed order goes to the bank-card flow, which has
    // the gateway check its signature; paying there credits the account
    // once and the success alert offers the records or the product list.
    void bankCardPaymentCreditsTheAccount()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), 0);
        // The waiting toast is up right after the commit, before the reply arrives, and is gone
        // once settled.
        QCOMPARE(toastTexts(phone), QStringList{QStringLiteral("正在提交,请稍后")});
        QVERIFY(settle(phone));
        QVERIFY(toastTexts(phone).isEmpty());

        const QList<devserver::Request> orders = requests(phone, "Recharge/onlinePay");
        QCOMPARE(orders.size(), 1);
        // The order form must hold exactly these five fields: the typed amount, the real name, the
        // full identity and the full card number, never the masked texts.
        QCOMPARE(orders.first().form,
                 (QMap<QString, QString>{{"payment_type", "1"},
                                         {"recharge_money", "100"},
                                         {"realname", QStringLiteral("张三")},
                                         {"usercardid", "110101199001011234"},
                                         {"bankcard", QString::fromLatin1(kSeedCard)}}));
        auto *flow = presented<platform::BankCardPaymentViewController>(phone);
        QVERIFY(flow);
        // The sheet shows the amount with two decimals.
        QVERIFY(labelTexts(flow->sheet()).contains(QStringLiteral("100.00 元")));
        // The gateway's verify step is called once with a 32-digit lowercase hex "sign", no "key"
        // parameter, and the seed user's id.
        const QList<devserver::Request> verified = requests(phone, "paygate/card/verify");
        QCOMPARE(verified.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(verified.first().param("sign")).hasMatch());
        QVERIFY(!verified.first().has(QStringLiteral("key")));
        QCOMPARE(verified.first().param("user_id"), QStringLiteral("1001"));
        QVERIFY(flow->sheet()->payButton()->isEnabled());
        // Before paying, the newest recharge record exists with payment_status "0" and the balance
        // is unchanged.
        QCOMPARE(lastRecharge(phone).value("payment_status").toString(), QStringLiteral("0"));
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12580.50"));

        QVERIFY(kit::test::tap(flow->sheet()->payButton()));
        QVERIFY(settle(phone));
        QVERIFY(!phone.root()->presentedViewController());
        // The flow lay over the screen: the result shows on it, the tab
        // bar stays where it was.
        QCOMPARE(phone.root()->selectedIndex(), kAccountTab);
        QCOMPARE(screen->appearanceState(), kit::AppearanceState::Appeared);
        const auto alert = kit::test::alertWithTag(funds::kPaymentResultAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title + QLatin1Char('|') + alert->message, QStringLiteral("结果|充值成功,是否去投资？"));
        QCOMPARE(alert->buttonTitles, (QStringList{QStringLiteral("充值记录"), QStringLiteral("确定")}));
        // 12580.50 + 100 = 12680.50. The record now shows the amount as "100.00" and
        // payment_status "1".
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12680.50"));
        QCOMPARE(lastRecharge(phone).value("payment_status").toString(), QStringLiteral("1"));
        QCOMPARE(lastRecharge(phone).value("recharge_money").toString(), QStringLiteral("100.00"));

        // Esc leaves the alert alone: its cancel button opens the records.
        kit::test::keyThroughWindow(Qt::Key_Escape);
        // Esc does not close this alert; it is still up and the screen still on top.
        QVERIFY(settle(phone));
        QVERIFY(kit::test::alertWithTag(funds::kPaymentResultAlertTag));
        QCOMPARE(topOfAccountTab(phone), screen);

        // "充值记录" opens the recharge records.
        QVERIFY(kit::test::pressAlertButton(funds::kPaymentResultAlertTag, 0));
        // Button 0 pushes the records screen onto the account tab, with its "from" property set to
        // "充值记录".
        kit::ViewController *records = topOfAccountTab(phone);
        QCOMPARE(records->className(), QStringLiteral("VLKRechargeRecordTableViewController"));
        QCOMPARE(records->property("from").toString(), QStringLiteral("充值记录"));

        // The form stays as it was: the same order can be paid again; "确定"
        // on its success returns to the root and shows the product list.
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        // Lets the pop finish before the form is committed again.
        kit::test::processEvents();
        screen->comitButton(screen->comitButton());
        QVERIFY(settle(phone));
        QVERIFY(presented<platform::BankCardPaymentViewController>(phone)->sheet()->payButton()->isEnabled());
        // Pays through the flow's `pay()` instead of tapping.
        presented<platform::BankCardPaymentViewController>(phone)->pay();
        QVERIFY(settle(phone));
        // Clears earlier notifications so the check below sees only what button 1 posts.
        phone.fx.clearPosted();
        QVERIFY(kit::test::pressAlertButton(funds::kPaymentResultAlertTag, 1));
        // "确定" pops the tab back to its root, posts "先去逛逛" and selects tab 1.
        QCOMPARE(phone.tab(kAccountTab)->viewControllers().size(), 1);
        QVERIFY(phone.fx.postedNames().contains(QStringLiteral("先去逛逛")));
        QCOMPARE(phone.root()->selectedIndex(), 1);
        // Second payment: 12680.50 + 100 = 12780.50.
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12780.50"));
    }

    void bankCardResults_data()
    {
        // `action` is the sheet button to press, or "none" when the verify step already ends the
        // flow. `route` and `reply` override one gateway step, with "drop" meaning the connection
        // closes unanswered.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("credited");
        QTest::newRow("processing") << "processing" << QString() << QByteArray() << QStringLiteral("支付单处理中") << false;
        QTest::newRow("refused card") << "failure" << QString() << QByteArray() << QStringLiteral("支付失败") << false;
        QTest::newRow("cancelled") << "cancel" << QString() << QByteArray() << QStringLiteral("支付取消") << false;
        // The verify step fails, so the flow ends before any sheet button can be pressed.
        QTest::newRow("gateway unreachable") << "none" << QStringLiteral("paygate/card/verify") << QByteArray("drop")
                                             << QStringLiteral("钱包初始化异常") << false;
        QTest::newRow("signature refused") << "none" << QStringLiteral("paygate/card/verify")
                                           << QByteArray("{'ret_code':'1001','ret_msg':'签名验证失败'}")
                                           << QStringLiteral("签名验证失败") << false;
        QTest::newRow("refunded") << "pay" << QStringLiteral("paygate/card/pay")
                                  << QByteArray("{'ret_code':'0000','result_pay':'REFUND'}") << QStringLiteral("支付单已退款")
                                  << false;
        QTest::newRow("failure state") << "pay" << QStringLiteral("paygate/card/pay")
                                       << QByteArray("{'ret_code':'0000','result_pay':'FAILURE'}")
                                       << QStringLiteral("支付单失败") << false;
        // The gateway accepts without a "result_pay" state. The success text is shown, but the
        // balance stays, because the override answers in place of the gateway's own pay step.
        QTest::newRow("taken without a state") << "pay" << QStringLiteral("paygate/card/pay")
                                               << QByteArray("{'ret_code':'0000'}")
                                               << QStringLiteral("充值成功,是否去投资？") << false;
        QTest::newRow("answer not understood") << "pay" << QStringLiteral("paygate/card/pay") << QByteArray("{}")
                                               << QStringLiteral("支付异常") << false;
    }
    // Every end of the bank-card flow shows its message in "结果" (tag
    // 20002); only the success offers two buttons, other answers do nothing.
    void bankCardResults()
    {
        // Each row builds its own fixture, so the override applies only to that row.
        QFETCH(QString, action);
        QFETCH(QString, route);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, credited);
        AppFixture phone;
        if (!route.isEmpty()) {
            phone.fx.server().override(route, reply == "drop" ? devserver::Reply::dropped()
                                                              : test_support::jsonReply(reply.constData()));
        }
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), 0);
        QVERIFY(settle(phone));
        // For "none" rows there is no sheet to press. The flow must still be gone and the alert
        // shown.
        if (action != QLatin1StringView("none")) {
            auto *flow = presented<platform::BankCardPaymentViewController>(phone);
            QVERIFY(flow);
            // Maps `action` to a sheet button. Any other value, here "pay", falls through to the
            // pay button.
            QPushButton *button = action == QLatin1StringView("processing") ? flow->sheet()->processingButton()
                                  : action == QLatin1StringView("failure") ? flow->sheet()->failureButton()
                                  : action == QLatin1StringView("cancel")  ? flow->sheet()->cancelButton()
                                                                           : flow->sheet()->payButton();
            QVERIFY(kit::test::tap(button));
            QVERIFY(settle(phone));
        }
        QVERIFY(!phone.root()->presentedViewController());
        const auto alert = kit::test::alertWithTag(funds::kPaymentResultAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title + QLatin1Char('|') + alert->message, QStringLiteral("结果|") + message);
        // Every message but the success has the single "确认" button, and pressing it leaves the
        // recharge screen on top.
        if (message != QStringLiteral("充值成功,是否去投资？")) {
            QCOMPARE(alert->buttonTitles, QStringList{QStringLiteral("确认")});
            QVERIFY(kit::test::pressAlertButton(funds::kPaymentResultAlertTag, 0));
            QCOMPARE(topOfAccountTab(phone), screen);
        }
        QCOMPARE(recordField(phone, "use_money"), credited ? QStringLiteral("12680.50") : QStringLiteral("12580.50"));
    }

    // A payment refused by the gateway in the success's own words is still
    // refused: the one button "确认", whose answer opens nothing.
    void refusalInTheSuccessWordsIsNoSuccess()
    {
        AppFixture phone;
        // The verify step refuses with ret_code 1001, and its message reuses the success text.
        phone.fx.server().override(
            QStringLiteral("paygate/card/verify"),
            test_support::jsonReply("{'ret_code':'1001','ret_msg':'充值成功,是否去投资？'}"));
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), 0);
        QVERIFY(settle(phone));
        const auto alert = kit::test::alertWithTag(funds::kPaymentResultAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->message, QStringLiteral("充值成功,是否去投资？"));
        QCOMPARE(alert->buttonTitles, QStringList{QStringLiteral("确认")});
        // Clears notifications so the check below proves the press posts nothing.
        phone.fx.clearPosted();
        QVERIFY(kit::test::pressAlertButton(funds::kPaymentResultAlertTag, 0));
        kit::test::processEvents();
        // The press leaves the screen on top. Nothing is pushed and the tab is not switched,
        // unlike the real success's buttons.
        QCOMPARE(topOfAccountTab(phone), screen);
        QVERIFY(phone.fx.postedNames().isEmpty());
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12580.50"));
    }

    void refusedOrders_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("alert");
        // A plain refusal: status 0 with the server's text, shown in "结果".
        QTest::newRow("refused") << QByteArray("{'status':0,'content':'充值金额错误'}") << QStringLiteral("结果|充值金额错误");
        // A reply whose order has no signing key cannot be signed or paid.
        QTest::newRow("no key") << QByteArray("{'status':'1','content':{'parameter':{'no_order':'R1'},'llpay_config':{}}}")
                                << QStringLiteral("结果|支付异常");
        // The connection closes without an answer (a stopped server).
        QTest::newRow("lost") << QByteArray("drop") << QString();
    }
    // An order that comes to nothing shows why (a lost one nothing) and
    // opens no flow; the commit button is given back, and the next tap
    // sends the next order.
    void refusedOrders()
    {
        // An empty `alert` means no alert may appear at all.
        QFETCH(QByteArray, reply);
        QFETCH(QString, alert);
        AppFixture phone;
        // The order route answers with the row's reply, or with a dropped connection for "drop".
        phone.fx.server().override(QStringLiteral("Recharge/onlinePay"),
                                   reply == "drop" ? devserver::Reply::dropped() : test_support::jsonReply(reply.constData()));
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), 0);
        // The button is disabled as soon as the commit starts, before any reply.
        QVERIFY(!screen->comitButton()->isEnabled());
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts(), alert.isEmpty() ? QStringList{} : QStringList{alert});
        if (!alert.isEmpty())
            QCOMPARE(kit::test::alerts().first().tag, std::optional<int>(funds::kResultAlertTag));
        QVERIFY(toastTexts(phone).isEmpty());
        QVERIFY(!phone.root()->presentedViewController());
        // No verify call: the bank-card flow never started.
        QVERIFY(requests(phone, "paygate/card/verify").isEmpty());
        QVERIFY(screen->comitButton()->isEnabled());
        // Clears the alert so the next tap reaches the button; the second order must then go out.
        kit::AlertPresenter::instance().dismissAll();
        QVERIFY(kit::test::tap(screen->comitButton()));
        QVERIFY(settle(phone));
        QCOMPARE(requests(phone, "Recharge/onlinePay").size(), 2);
    }

    void oneOrderPerTap_data()
    {
        // `channelRow` picks the channel, `path` its order route, and `ended` the alert its cancel
        // shows.
        QTest::addColumn<int>("channelRow");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ended");
        QTest::newRow("bank card") << 0 << QStringLiteral("Recharge/onlinePay") << QStringLiteral("结果|支付取消");
        QTest::newRow("web cashier") << 1 << QStringLiteral("Recharge/onlinePayBaofoo")
                                     << QStringLiteral("提示|支付结果:支付已取消");
    }
    // An order answered later than the waiting toast lasts: from the tap
    // until its payment flow has ended the commit button takes no touches
    // and a second commit (a key press on the button) sends nothing, so one
    // tap sends one order and opens one flow. The flow's end gives the
    // button back.
    void oneOrderPerTap()
    {
        QFETCH(int, channelRow);
        QFETCH(QString, path);
        QFETCH(QString, ended);
        AppFixture phone;
        // The route's real order handler, kept so the order is still made, only answered 700 ms
        // late.
        const devserver::Handler real = devserver::rechargeOrderHandler(path);
        QVERIFY(real);
        // The override calls the real handler and only adds the delay.
        phone.fx.server().override(path, [real](const devserver::Request &request, devserver::DevServer &server) {
            devserver::Reply late = real(request, server);
            late.delayMs = 700;
            return late;
        });
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        screen->rechargeMoneyLabel()->setText(QStringLiteral("100"));
        screen->choosePayMethodNameAction(VLKRechargeViewController::kChannelButtonTagBase + channelRow);
        // One tap, then a direct call of the action: a second commit while the first order is out.
        QVERIFY(kit::test::tap(screen->comitButton()));
        screen->comitButton(screen->comitButton());
        // Advances 10000 ms, past the waiting toast; the toast must be gone.
        kit::test::advance(10000);
        QVERIFY(toastTexts(phone).isEmpty());
        // A third tap, unchecked because the button may refuse it. After settling, exactly one
        // order has been sent.
        kit::test::tap(screen->comitButton());
        QVERIFY(settle(phone));
        QCOMPARE(requests(phone, path.toLatin1().constData()).size(), 1);
        QVERIFY(alertTexts().isEmpty());

        // The flow is open: still one order.
        kit::ViewController *flow = phone.root()->presentedViewController();
        QVERIFY(flow);
        // With the flow presented, the button stays disabled, and a direct call of the action
        // sends no new order and opens no new flow.
        QVERIFY(!screen->comitButton()->isEnabled());
        screen->comitButton(screen->comitButton());
        QVERIFY(settle(phone));
        QCOMPARE(requests(phone, path.toLatin1().constData()).size(), 1);
        QCOMPARE(phone.root()->presentedViewController(), flow);

        // The flow's "取消" found by its text, since the two clients show different sheets.
        QVERIFY(kit::test::tap(kit::test::findByText(QStringLiteral("取消"))));
        QVERIFY(settle(phone));
        QVERIFY(!phone.root()->presentedViewController());
        QCOMPARE(alertTexts(), QStringList{ended});
        // Once the flow ends with the cancel alert, the button takes touches again. Nothing was
        // paid.
        QVERIFY(screen->comitButton()->isEnabled());
        QCOMPARE(recordField(phone, "use_money"), QStringLiteral("12580.50"));
    }

    void webCashier_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("balance");
        // Paid: 12580.50 + 50 = 12630.50. Every other result leaves the balance unchanged.
        QTest::newRow("paid") << "pay" << QStringLiteral("支付成功") << QStringLiteral("12630.50");
        QTest::newRow("processing") << "processing" << QStringLiteral("支付处理中") << QStringLiteral("12580.50");
        QTest::newRow("refused card") << "failure" << QStringLiteral("银行卡余额不足") << QStringLiteral("12580.50");
        QTest::newRow("cancelled") << "cancel" << QStringLiteral("支付已取消") << QStringLiteral("12580.50");
    }
    // Channel "8": the trade number goes to the web cashier, laid over the
    // screen in production mode; its result text is shown as received.
    void webCashier()
    {
        QFETCH(QString, action);
        QFETCH(QString, result);
        QFETCH(QString, balance);
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("50"), 1);
        QVERIFY(settle(phone));
        // The cashier's order goes to "Recharge/onlinePayBaofoo" with payment_type "8".
        QCOMPARE(requests(phone, "Recharge/onlinePayBaofoo").value(0).param("payment_type"), QStringLiteral("8"));
        auto *cashier = presented<platform::WebCashierViewController>(phone);
        QVERIFY(cashier);
        QVERIFY(cashier->tradeNo().startsWith(QStringLiteral("BF1001")));
        // The cashier gets its production switch as the string "true".
        QCOMPARE(cashier->productionSwitch(), QStringLiteral("true"));
        // Presented over full screen, so the recharge screen stays Appeared beneath it.
        QCOMPARE(cashier->modalPresentationStyle(), kit::ModalPresentationStyle::OverFullScreen);
        QVERIFY(labelTexts(cashier->sheet()).contains(QStringLiteral("50.00 元")));
        QCOMPARE(screen->appearanceState(), kit::AppearanceState::Appeared);
        QPushButton *button = action == QLatin1StringView("processing") ? cashier->sheet()->processingButton()
                              : action == QLatin1StringView("failure") ? cashier->sheet()->failureButton()
                              : action == QLatin1StringView("cancel")  ? cashier->sheet()->cancelButton()
                                                                       : cashier->sheet()->payButton();
        QVERIFY(kit::test::tap(button));
        QVERIFY(settle(phone));
        QVERIFY(!phone.root()->presentedViewController());
        // Cashier results use their own tag, title "提示", the message prefixed with "支付结果:", and
        // one "确定" button.
        const auto alert = kit::test::alertWithTag(funds::kWebCashierResultAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title + QLatin1Char('|') + alert->message, QStringLiteral("提示|支付结果:") + result);
        QCOMPARE(alert->buttonTitles, QStringList{QStringLiteral("确定")});
        QCOMPARE(recordField(phone, "use_money"), balance);
        QCOMPARE(topOfAccountTab(phone), screen);
    }

    void webCashierRefusals_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("alerts");
        // Order accepted, but the trade inside was refused: title "充值失败" with the trade's message.
        QTest::newRow("trade refused") << QByteArray("{'status':1,'content':{'retCode':'0001','retMsg':'交易失败'}}")
                                       << QStringList{QStringLiteral("充值失败|交易失败")};
        // Order refused: title "结果" with the server's text.
        QTest::newRow("order refused") << QByteArray("{'status':0,'content':'充值信息不完整'}")
                                       << QStringList{QStringLiteral("结果|充值信息不完整")};
        // Status 1 without content: no alert at all.
        QTest::newRow("no content") << QByteArray("{'status':1}") << QStringList{};
    }
    void webCashierRefusals()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, alerts);
        AppFixture phone;
        phone.fx.server().override(QStringLiteral("Recharge/onlinePayBaofoo"), test_support::jsonReply(reply.constData()));
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("50"), 1);
        QVERIFY(settle(phone));
        // The whole list is compared, so no second alert may appear either.
        QCOMPARE(alertTexts(), alerts);
        QVERIFY(toastTexts(phone).isEmpty());
        QVERIFY(!phone.root()->presentedViewController());
    }

    // Below step 3 the gate asks at every appearance; "确定" opens the
    // missing step, "取消" leaves the user on the screen.
    void completionGate()
    {
        AppFixture phone;
        // Step 1 is below 3, so the gate's alert shows as the screen appears.
        VLKRechargeViewController *screen = openRecharge(phone, 1);
        QVERIFY(screen);
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("提示|您的信息还未填写完整,现在去填写吧？")});
        // Button 0 of tag 20001 closes the gate and leaves the user on the screen.
        QVERIFY(kit::test::pressAlertButton(20001, 0));
        QCOMPARE(topOfAccountTab(phone), screen);
        // The gate's alert is gone, so no button titled "确定" can be pressed.
        QVERIFY(kit::test::pressAlertButton(QStringLiteral("确定")) == false);

        // Pushing the records screen and popping back makes the recharge screen appear again, and
        // the gate asks again.
        screen->rechargeRecordButton(nullptr);
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        QVERIFY(kit::test::alertWithTag(20001));
        // Button 1 pushes the missing step, `VLKAddBankCardViewController`.
        QVERIFY(kit::test::pressAlertButton(20001, 1));
        QCOMPARE(topOfAccountTab(phone)->className(), QStringLiteral("VLKAddBankCardViewController"));
    }

    // The agreement page, the banks' limits and the records are pushed.
    void links()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        // The agreement link, object name "payPortocol", pushes the agreement page titled "充值协议".
        QVERIFY(kit::test::tap(kit::test::findByObjectName(QStringLiteral("payPortocol"))));
        auto *agreement = qobject_cast<VLKUserAgreementViewController *>(topOfAccountTab(phone));
        QVERIFY(agreement);
        QCOMPARE(agreement->title(), QStringLiteral("充值协议"));
        phone.tab(kAccountTab)->popViewControllerAnimated(false);
        // "bankListButton" pushes the banks' limits screen.
        QVERIFY(kit::test::tap(kit::test::findByObjectName(QStringLiteral("bankListButton"))));
        QCOMPARE(topOfAccountTab(phone)->className(), QStringLiteral("BankListViewController"));
    }

    // Every way into the recharge and withdrawal screens is the real screen.
    void registrations()
    {
        AppFixture phone;
        const struct
        {
            // Each row is a source controller, a segue identifier, and the class the segue must
            // build.
            const char *source;
            const char *identifier;
            const char *target;
        } rows[] = {
            {"VLKPersonalInformationTableViewController", "recharge", "VLKRechargeViewController"},
            {"UIInvestProductViewController", "recharge", "VLKRechargeViewController"},
            {"VLKCashDetailViewController", "zijintochongzhi", "VLKRechargeViewController"},
            {"VLKSetTradePasswordTableViewController", "rechargeNow", "VLKRechargeViewController"},
            {"VLKRechargeViewController", "rechargeThird", "VLKSetTradePasswordTableViewController"},
            {"VLKPersonalInformationTableViewController", "withdraw", "VLKWithdrawViewController"},
            {"VLKCashDetailViewController", "zijintotixian", "VLKWithdrawViewController"},
        };
        for (const auto &row : rows) {
            const auto segue = kit::Storyboard::segue(QString::fromLatin1(row.source), QString::fromLatin1(row.identifier));
            // The segue must be registered and not be a placeholder. The identifier is printed on
            // failure.
            QVERIFY2(segue && !segue->placeholder, row.identifier);
            // Builds a fresh screen from the segue's factory, owned here and never shown; only its
            // class name is compared.
            std::unique_ptr<kit::ViewController> screen(segue->factory());
            QCOMPARE(screen->className(), QString::fromLatin1(row.target));
        }
    }

    void resultCodesOutsideTheGateway_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Codes 7 and -1 show "支付异常"; code 3 shows the same text as an unreachable gateway.
        QTest::newRow("7") << 7 << QStringLiteral("支付异常");
        QTest::newRow("-1") << -1 << QStringLiteral("支付异常");
        QTest::newRow("3") << 3 << QStringLiteral("钱包初始化异常");
    }
    // Codes the local gateway never leads to reach the screen through the
    // client's delegate all the same.
    void resultCodesOutsideTheGateway()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        // The screen is used through its `BankCardPaymentDelegate` base, so the result arrives
        // with no flow presented.
        platform::BankCardPaymentDelegate *delegate = screen;
        // The "ret_msg" must not appear; the message comes from the code alone.
        delegate->paymentEnd_withResult(code, {{QStringLiteral("ret_msg"), QStringLiteral("不应显示")}});
        const auto alert = kit::test::alertWithTag(funds::kPaymentResultAlertTag);
        QVERIFY(alert);
        QCOMPARE(alert->title + QLatin1Char('|') + alert->message, QStringLiteral("结果|") + message);
        QCOMPARE(alert->buttonTitles, QStringList{QStringLiteral("确认")});
    }

    void cancelWhilePaying_data()
    {
        // `cashier` picks the channel, and `answerLost` drops the pay step's answer.
        QTest::addColumn<bool>("cashier");
        QTest::addColumn<bool>("answerLost");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("balance");
        QTest::newRow("bank card, paid") << false << false << QStringLiteral("结果|充值成功,是否去投资？")
                                         << QStringLiteral("12680.50");
        QTest::newRow("bank card, answer lost") << false << true << QStringLiteral("结果|支付异常")
                                                << QStringLiteral("12580.50");
        QTest::newRow("cashier, paid") << true << false << QStringLiteral("提示|支付结果:支付成功")
                                       << QStringLiteral("12680.50");
        QTest::newRow("cashier, answer lost") << true << true << QStringLiteral("提示|支付结果:网络异常")
                                              << QStringLiteral("12580.50");
    }
    // Once the payment is asked for, neither the cancel button nor Esc ends
    // the flow: the outcome shown is the gateway's answer, never "cancelled".
    void cancelWhilePaying()
    {
        QFETCH(bool, cashier);
        QFETCH(bool, answerLost);
        QFETCH(QString, alert);
        QFETCH(QString, balance);
        AppFixture phone;
        // The dropped reply replaces the pay step entirely, so nothing is paid and the balance
        // stays 12580.50.
        if (answerLost) {
            phone.fx.server().override(cashier ? QStringLiteral("paygate/cashier/pay") : QStringLiteral("paygate/card/pay"),
                                       devserver::Reply::dropped());
        }
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), cashier ? 1 : 0);
        QVERIFY(settle(phone));
        platform::PaymentSheet *sheet = nullptr;
        if (cashier) {
            auto *flow = presented<platform::WebCashierViewController>(phone);
            QVERIFY(flow);
            sheet = flow->sheet();
        } else {
            auto *flow = presented<platform::BankCardPaymentViewController>(phone);
            QVERIFY(flow);
            sheet = flow->sheet();
        }
        // Cancel is enabled before paying and disabled right after the pay tap.
        QVERIFY(sheet->cancelButton()->isEnabled());
        QVERIFY(kit::test::tap(sheet->payButton()));
        QVERIFY(!sheet->cancelButton()->isEnabled());
        // This tap goes unchecked because the button is disabled. Esc is then sent straight to the
        // sheet.
        kit::test::tap(sheet->cancelButton());
        QTest::keyClick(sheet, Qt::Key_Escape);
        // Neither the tap nor Esc closed the flow; only the gateway's answer, or its loss, ends
        // it.
        QVERIFY(phone.root()->presentedViewController());
        QVERIFY(settle(phone));
        QVERIFY(!phone.root()->presentedViewController());
        QCOMPARE(alertTexts(), QStringList{alert});
        QCOMPARE(recordField(phone, "use_money"), balance);
    }

    // Before a payment is asked for, Esc cancels as the button does.
    void escapeCancelsBeforePaying()
    {
        AppFixture phone;
        VLKRechargeViewController *screen = openRecharge(phone);
        QVERIFY(screen);
        commit(screen, QStringLiteral("100"), 0);
        QVERIFY(settle(phone));
        auto *flow = presented<platform::BankCardPaymentViewController>(phone);
        QVERIFY(flow);
        // Before paying, Esc on the sheet ends the flow as its cancel button would: "支付取消", and no
        // pay request.
        QTest::keyClick(flow->sheet(), Qt::Key_Escape);
        QVERIFY(settle(phone));
        QCOMPARE(alertTexts(), QStringList{QStringLiteral("结果|支付取消")});
        QVERIFY(requests(phone, "paygate/card/pay").isEmpty());
        // Its one button only closes it: Esc presses it, the screen stays.
        kit::test::keyThroughWindow(Qt::Key_Escape);
        QVERIFY(settle(phone));
        QVERIFY(alertTexts().isEmpty());
        QCOMPARE(topOfAccountTab(phone), screen);
    }
};

QTEST_MAIN(TestFundsRecharge)
#include "tst_funds_recharge_recharge.moc"
