// The chat's rows: sizes and row heights from the model with a fixed
// measurer, the row kind and reuse identifier of every ext shape, taps on
// links and menu items, card pictures, the chat's time text, picture masks,
// cells (delivery state, reuse, voice), the way an event climbs to the
// screen, and a screenshot of every row kind when VLK_CHAT_ROWS_SCREENSHOT
// names a file.

#include "chat/core/chat_strings.h"
#include "chat/rows/em_chat_media_bubble_views.h"
#include "chat/rows/em_chat_text_bubble_views.h"
#include "chat/rows/em_chat_view_cell.h"
#include "chat/rows/ns_date_category.h"
#include "chat/rows/uiimage_utils.h"
#include "platform/kit/keyboard_stops.h"
#include "platform/kit/window.h"
#include "platform/kit/image_named.h"
#include "platform/kit/kit_test_support.h"
#include "platform/kit/plain_text.h"
#include "platform/ui/image_view.h"
#include "tests/chat_rows/rows_fixture.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace chat;
using namespace rows_test;

namespace {

// The menu used across these tests: title T with items A1 and B2. The menu bubble shows them as
// the three lines "T\nA1\nB2", so character 0 is the title, 2 and 3 are A1, and 5 and 6 are B2.
const char *const kMenu = "{'msgtype': {'choice': {'title': 'T', 'list': ['A1', 'B2']}}}";

// A bubble of the model's kind, given its model and fitted, inside a router
// end that records what reaches it.
struct BubbleOnScreen
{
    // Declared before the bubble, so it is built first and can be the bubble's parent. Every event
    // the bubble sends climbs to this recorder.
    RecordingRouterView end;
    EMChatBaseBubbleView *bubble = nullptr;

    // Builds a bubble the way a cell does: the kind comes from the model, then the model is set
    // and the bubble fitted. It is framed at x 50, y 8, where heightsAndSizes expects a received
    // bubble, inside a 320 by 300 end. Events are processed so the geometry is settled before any
    // tap.
    explicit BubbleOnScreen(const MessageModelPtr &made)
    {
        end.resize(320, 300);
        bubble = EMChatViewCell::bubbleViewForMessageModel(*made);
        // Parenting makes the end own the bubble and puts the recorder above it, so what the
        // bubble sends reaches end.events.
        bubble->setParent(&end);
        bubble->setModel(made);
        bubble->sizeToFit();
        bubble->setFrame(QRectF(QPointF(50, 8), bubble->fittedSize()));
        end.show();
        kit::test::processEvents();
    }
    // Null when the bubble is not a text bubble or one derived from it. menuAndLinkTaps checks
    // this before calling tapCharacter.
    [[nodiscard]] EMChatTextBubbleView *text() const { return qobject_cast<EMChatTextBubbleView *>(bubble); }
    // Taps the middle of character `index` of the shown text.
    void tapCharacter(qsizetype index) const
    {
        // The character's box in the bubble's own coordinates. An empty box means the index lies
        // outside the shown text, and QVERIFY2 names the index in the failure.
        const QRectF box = text()->rectForCharacter(index);
        QVERIFY2(!box.isEmpty(), qPrintable(u"no character %1"_s.arg(index)));
        kit::test::tap(bubble, box.center().toPoint());
    }
};

} // namespace

// Each slot builds its own fixture and widgets, so no state carries over between slots. Each _data
// slot feeds rows through QFETCH to the slot of the same name.
class TestChatRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutMeasurer();
    void heightsAndSizes_data();
    void heightsAndSizes();
    void cardOffsets();
    void kindsAndIdentifiers_data();
    void kindsAndIdentifiers();
    void menuAndLinkTaps_data();
    void menuAndLinkTaps();
    void menuAndLinksByKeys();
    void linksOfText();
    void bubbleButtonsAndTaps();
    void cardPictures();
    void chatTime_data();
    void chatTime();
    void timeStamps();
    void timeStampsBeyondAnyDate_data();
    void timeStampsBeyondAnyDate();
    void maskCutsToTheShape();
    void deliveryStateAndReuse();
    void voiceBubble();
    void eventsClimbToTheScreenOnce();
    void screenshot();
};

// The measurer the rows use by default lays text out as the bubbles draw
// it: a line break breaks the line, long text wraps at the width, an empty
// text is one line high, emoji come from the colour emoji font.
void TestChatRows::layoutMeasurer()
{
    // The fixture lives for the whole slot. Later slots also use its window and clock.
    kit::test::KitFixture phone;
    // No ScopedTextMeasurer is active here, so this is the measurer the rows use by default, not
    // the fixed one.
    const TextMeasurer &measurer = TextMeasurer::current();
    const QFont font = chatSystemFont(16);
    // A one-line reference size. The later checks compare against its height instead of fixed
    // pixels, so they hold whatever size the font renders at.
    const QSizeF one = measurer.sizeOfText(u"A1"_s, font, 200);
    QVERIFY(one.height() > 10 && one.width() > 0);
    QCOMPARE(measurer.sizeOfText(u"T\nA1\nB2"_s, font, 200).height(), 3 * one.height());
    QCOMPARE(measurer.sizeOfText(u""_s, font, 200), QSizeF(0, one.height()));
    // Forty copies of one wide character at width 200 must wrap onto at least three lines and
    // never grow wider than the width.
    const QSizeF wrapped = measurer.sizeOfText(QString(u'字').repeated(40), font, 200);
    QVERIFY(wrapped.width() <= 200);
    QVERIFY(wrapped.height() >= 3 * one.height());
    // Each of the two emoji is a surrogate pair of two UTF-16 units. After "a" they form one
    // merged range that starts at 1 and is 4 units long. The "b" after them gets no emoji format.
    const QList<QTextLayout::FormatRange> emoji = emojiFormats(u"a😀👍b"_s);
    QCOMPARE(emoji.size(), 1);
    QCOMPARE(emoji.first().start, 1);
    QCOMPARE(emoji.first().length, 4);
    QCOMPARE(emoji.first().format.fontFamilies().toStringList(), QStringList(u"Noto Color Emoji"_s));
}

// Bubble sizes (fitted, voice extra included) and row heights of every kind,
// measured with 10 x 20 characters.
void TestChatRows::heightsAndSizes_data()
{
    QTest::addColumn<MessageModelPtr>("made");
    QTest::addColumn<QSizeF>("bubble"); // an empty size: not checked
    QTest::addColumn<double>("row");

    const QString longAddress = QString(u'路').repeated(40);
    // With 10 by 20 characters, "abc" measures 30 by 20. The bubble adds 24 to the width, giving
    // 54, and is 40 high. The row is 58, the smallest row in this table: voice, unknown-type and
    // own group rows give it too.
    QTest::newRow("text abc") << textModel(u"abc"_s) << QSizeF(54, 40) << 58.0;
    QTest::newRow("text three lines") << textModel(QString(u'x').repeated(50)) << QSizeF(224, 76) << 84.0;
    // The picture rows match fitting the picture into 120 by 120 with its aspect kept, then adding
    // 5 to the width. 200x100 scales by 0.6 to 120x60, so 125x60 and a row of 68. 100x200 becomes
    // 60x120, so 65x120.
    QTest::newRow("picture 200x100") << pictureModel({200, 100}) << QSizeF(125, 60) << 68.0;
    QTest::newRow("picture 100x200") << pictureModel({100, 200}) << QSizeF(65, 120) << 128.0;
    QTest::newRow("picture 300x300") << pictureModel({300, 300}) << QSizeF(125, 120) << 128.0;
    // A zero size gives no ratio to scale by. Own or received, picture or video, the bubble takes
    // the full 125 by 120.
    QTest::newRow("picture 0x0") << pictureModel({0, 0}, true) << QSizeF(125, 120) << 128.0;
    QTest::newRow("video 0x0") << pictureModel({0, 0}, false, platform::kImBodyVideo) << QSizeF(125, 120) << 128.0;
    // Sizes whose fitted side would be infinite take the road of no size.
    constexpr double kMax = std::numeric_limits<double>::max();
    // Each pair gives a received picture row and an own video row. Their names are built from the
    // numbers so that every QTest row name is distinct.
    for (const auto &[w, h] : {std::pair{1e307, 1e307}, std::pair{kMax, 1e307}, std::pair{1e307, kMax}}) {
        const QByteArray name = QByteArray::number(w) + 'x' + QByteArray::number(h);
        QTest::newRow("picture " + name) << pictureModel({w, h}) << QSizeF(125, 120) << 128.0;
        QTest::newRow("video " + name) << pictureModel({w, h}, true, platform::kImBodyVideo) << QSizeF(125, 120)
                                       << 128.0;
    }
    // 1200x539 scales by 0.1 to 120x53.9. The fractional height stays in the bubble, while the row
    // comes out as the whole number 61.
    QTest::newRow("bubble 53.9") << pictureModel({1200, 539}) << QSizeF(125, 53.9) << 61.0;
    // 400x100 gives a bubble only 30 high, but the row does not fall below 58.
    QTest::newRow("bubble 30") << pictureModel({400, 100}) << QSizeF(125, 30) << 58.0;
    // Place bubbles are 111 high whatever the address. Three characters give 116 wide. Forty
    // characters give only 151, not the 400 that ten per character would add.
    QTest::newRow("place short") << placeModel(u"abc"_s) << QSizeF(116, 111) << 119.0;
    QTest::newRow("place long") << placeModel(longAddress) << QSizeF(151, 111) << 119.0;
    // The voice widths match 81 plus 2.4 per second. 7 s gives 97.8, and 60 s gives 81 + 144 =
    // 225. 75 s stays at 225, and -3 s stays at 81.
    QTest::newRow("voice 7 s") << voiceModel(7) << QSizeF(97.8, 41) << 58.0;
    QTest::newRow("voice 60 s") << voiceModel(60, true) << QSizeF(225, 41) << 58.0;
    QTest::newRow("voice 75 s") << voiceModel(75) << QSizeF(225, 41) << 58.0;
    QTest::newRow("voice -3 s") << voiceModel(-3) << QSizeF(81, 41) << 58.0;
    const char *transfer = "{'weichat': {'ctrlType': 'TransferToKfHint'}}";
    // The transfer hint is 95 high for one line and 131 for three. Its row is 8 more in each case:
    // 103 and 139.
    QTest::newRow("transfer one line") << textModel(u"请稍候"_s, false, json(transfer)) << QSizeF(101, 95) << 103.0;
    QTest::newRow("transfer three lines") << textModel(QString(u'x').repeated(50), false, json(transfer))
                                          << QSizeF(221, 131) << 139.0;
    // Sized on "message.satisfaction" (10 characters), row from its own text.
    const char *invite = "{'weichat': {'ctrlType': 'inviteEnquiry'}}";
    QTest::newRow("satisfaction") << textModel(u"请评价"_s, false, json(invite)) << QSizeF(124, 115) << 119.0;
    // An empty body changes neither the bubble nor the row, which are the same as with text.
    QTest::newRow("satisfaction empty") << textModel(u""_s, false, json(invite)) << QSizeF(124, 115) << 119.0;
    // Type 9 has no bubble kind. The empty expected size tells heightsAndSizes that no bubble may
    // be built, while the row still gets 58.
    QTest::newRow("unknown type") << model(9, false) << QSizeF() << 58.0;
    // In a group chat a received row is at least 70 high.
    const auto group = [](bool own) {
        MessageModelPtr made = textModel(u"abc"_s, own);
        made->isChatGroup = true;
        return made;
    };
    // A received group row is 78, 20 more than the own row with the same text. Only the received
    // row shows the sender's name.
    QTest::newRow("group, received") << group(false) << QSizeF(54, 40) << 78.0;
    QTest::newRow("group, own") << group(true) << QSizeF(54, 40) << 58.0;
    // A menu's row is measured on its menu text "T\nA1\nB2", whatever its own
    // text: three lines.
    QTest::newRow("menu, empty body") << textModel(u""_s, false, json(kMenu)) << QSizeF(44, 76) << 84.0;
    // The body's own text is ignored: the size equals the empty-body row. 44 is the widest menu
    // line, two characters (20), plus the bubble's 24.
    QTest::newRow("menu, one-line body") << textModel(u"body"_s, false, json(kMenu)) << QSizeF(44, 76) << 84.0;
    // Cards are 214 wide. The order card is 20 higher than the track card (126 against 106): that
    // is the title row, which cardOffsets finds 20 high for an order and 0 for a track.
    QTest::newRow("card order") << textModel(u"x"_s, false, json("{'msgtype': {'order': {'title': 'o'}}}"))
                                << QSizeF(214, 126) << 134.0;
    QTest::newRow("card track") << textModel(u"x"_s, false, json("{'msgtype': {'track': {'title': 't'}}}"))
                                << QSizeF(214, 106) << 114.0;
}

void TestChatRows::heightsAndSizes()
{
    QFETCH(MessageModelPtr, made);
    QFETCH(QSizeF, bubble);
    QFETCH(double, row);
    kit::test::KitFixture phone;
    const FixedMeasurer fixed;
    // Installs the 10 by 20 measurer for the rest of the slot, so the height query and the cell's
    // layout below both measure with it.
    const ScopedTextMeasurer measurer(fixed);

    // The height first, from the model alone, as the table asks it.
    QCOMPARE(EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(nullptr, {}, *made), row);
    // With no cell to reuse, the cell is built with the identifier the table would ask for.
    EMChatViewCell cell(made, EMChatViewCell::cellIdentifierForMessageModel(*made));
    // Resized to the height the table asked for before the model is set, so the layout runs at the
    // row's final size. The 375 width fixes the right edge of own bubbles.
    cell.resize(375, int(row));
    cell.setMessageModel(made);
    // An empty expected size marks the unknown type: the cell must then have no bubble, and the
    // layout checks are skipped.
    if (bubble.isEmpty()) {
        QVERIFY(!cell.bubbleView);
        return;
    }
    QVERIFY(cell.bubbleView);
    QCOMPARE(cell.bubbleView->frame().size(), bubble);
    // The sender's name shows under the head image of a received group row only.
    QCOMPARE(!cell.nameLabel->isHidden(), made->isChatGroup && !made->isSender);
    if (made->isChatGroup)
        QCOMPARE(cell.nameLabel->text(), u"演示客户"_s);
    // The bubble sits 8 below the row's top beside the head image.
    QCOMPARE(cell.bubbleView->frame().y(), 8.0);
    // Own bubbles end 45 + 5 from the right, at 325 in a 375-wide row. Received bubbles start at
    // 50.
    if (made->isSender)
        QCOMPARE(cell.bubbleView->frame().right(), 375.0 - 45 - 5);
    else
        QCOMPARE(cell.bubbleView->frame().x(), 50.0);
}

// An order card has a title row; a track card's picture starts right under
// the top label.
void TestChatRows::cardOffsets()
{
    kit::test::KitFixture phone;
    // Each tuple holds an ext, the picture's y and the title row's height. The order card's
    // 20-high title row pushes its picture to y 50, 20 below the track card's 30.
    for (const auto &[ext, pictureY, titleHeight] :
         {std::tuple{"{'msgtype': {'order': {'title': 'o', 'order_title': 'n', 'price': 12.5}}}", 50, 20},
          std::tuple{"{'msgtype': {'track': {'title': 't', 'desc': 'd', 'price': '9'}}}", 30, 0}}) {
        BubbleOnScreen shown(textModel(u"x"_s, false, json(ext)));
        auto *card = qobject_cast<EMChatCustomBubbleView *>(shown.bubble);
        QVERIFY(card);
        // The picture is 40 by 70 at x 10. The name label sits beside it at x 55, level with its
        // top, and the price label sits 40 below that top.
        QCOMPARE(card->cimageView->geometry(), QRect(10, pictureY, 40, 70));
        QCOMPARE(card->_titleLabel->height(), titleHeight);
        QCOMPARE(card->nameLabel->geometry(), QRect(55, pictureY, 150, 35));
        QCOMPARE(card->priceLabel->y(), pictureY + 40);
    }
    // A number price is shown as written: 12.5 becomes the text "12.5".
    BubbleOnScreen order(textModel(u"x"_s, false, json("{'msgtype': {'order': {'title': 'o', 'price': 12.5}}}")));
    QCOMPARE(qobject_cast<EMChatCustomBubbleView *>(order.bubble)->priceLabel->text(), u"12.5"_s);
    // A tap on a card sends nothing.
    kit::test::tap(order.bubble);
    QVERIFY(order.end.events.isEmpty());
}

void TestChatRows::kindsAndIdentifiers_data()
{
    QTest::addColumn<MessageModelPtr>("made");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("bubbleClass");

    // Every row uses the body "hi", so the identifier and the bubble class depend only on the ext
    // and the side.
    const auto text = [](bool own, const char *ext) { return textModel(u"hi"_s, own, json(ext)); };
    // Identifiers are "MessageCellReceiver" or "MessageCellSender" followed by a suffix for the
    // kind. Own menus keep the menu bubble.
    QTest::newRow("menu") << text(false, kMenu) << u"MessageCellReceiverMenu"_s << u"chat::EMChatTextMenuBubbleView"_s;
    QTest::newRow("own menu") << text(true, kMenu) << u"MessageCellSenderMenu"_s << u"chat::EMChatTextMenuBubbleView"_s;
    // A dictionary among the list items still makes a menu.
    QTest::newRow("menu, dictionary in list")
        << text(false, "{'msgtype': {'choice': {'title': 'T', 'list': [{'a': 1}, 'B2']}}}")
        << u"MessageCellReceiverMenu"_s << u"chat::EMChatTextMenuBubbleView"_s;
    QTest::newRow("card, number price") << text(false, "{'msgtype': {'order': {'price': 12.5}}}")
                                        << u"MessageCellReceiverCustom"_s << u"chat::EMChatCustomBubbleView"_s;
    // A choice that is a string, not a dictionary with title and list, falls back to a plain text
    // row.
    QTest::newRow("text choice") << text(false, "{'msgtype': {'choice': 'x'}}") << u"MessageCellReceiverText"_s
                                 << u"chat::EMChatTextBubbleView"_s;
    QTest::newRow("transfer") << text(false, "{'weichat': {'ctrlType': 'TransferToKfHint'}}")
                              << u"MessageCellReceivertransfe"_s << u"chat::EMChatTransferBubbleView"_s;
    // The same transfer ext on an own row gives a plain text row: only received rows get the
    // transfer bubble.
    QTest::newRow("own transfer hint") << text(true, "{'weichat': {'ctrlType': 'TransferToKfHint'}}")
                                       << u"MessageCellSenderText"_s << u"chat::EMChatTextBubbleView"_s;
    // A null ctrlType counts as no control type, so the row is plain text.
    QTest::newRow("null ctrlType") << text(false, "{'weichat': {'ctrlType': null}}") << u"MessageCellReceiverText"_s
                                   << u"chat::EMChatTextBubbleView"_s;
    QTest::newRow("satisfaction") << text(false, "{'weichat': {'ctrlType': 'inviteEnquiry'}}")
                                  << u"MessageCellReceiversatisfaction"_s << u"chat::EMChatSatisfactionBubbleView"_s;
    QTest::newRow("own text") << textModel(u"hi"_s, true) << u"MessageCellSenderText"_s << u"chat::EMChatTextBubbleView"_s;
    QTest::newRow("text") << textModel(u"hi"_s) << u"MessageCellReceiverText"_s << u"chat::EMChatTextBubbleView"_s;
    QTest::newRow("picture") << pictureModel({10, 10}, true) << u"MessageCellSenderImage"_s
                             << u"chat::EMChatImageBubbleView"_s;
    QTest::newRow("video") << pictureModel({10, 10}, false, platform::kImBodyVideo) << u"MessageCellReceiverVideo"_s
                           << u"chat::EMChatVideoBubbleView"_s;
    QTest::newRow("place") << placeModel(u"a"_s) << u"MessageCellReceiverLocation"_s
                           << u"chat::EMChatLocationBubbleView"_s;
    QTest::newRow("voice") << voiceModel(3, true) << u"MessageCellSenderAudio"_s << u"chat::EMChatAudioBubbleView"_s;
    // The unknown type 7 gets the bare prefix with no suffix, and the cell builds no bubble. The
    // empty expected class matches the null bubble.
    QTest::newRow("unknown") << model(7, true) << u"MessageCellSender"_s << QString();
}

void TestChatRows::kindsAndIdentifiers()
{
    QFETCH(MessageModelPtr, made);
    QFETCH(QString, identifier);
    QFETCH(QString, bubbleClass);
    kit::test::KitFixture phone;
    QCOMPARE(EMChatViewCell::cellIdentifierForMessageModel(*made), identifier);
    // The class name from the meta object includes the namespace, which is why the expected names
    // start with "chat::".
    EMChatViewCell cell(made, identifier);
    QCOMPARE(cell.bubbleView ? QString::fromLatin1(cell.bubbleView->metaObject()->className()) : QString(), bubbleClass);
    // Only own rows have the status area.
    QCOMPARE(cell.activityView != nullptr, made->isSender);
}

// Taps on the characters of a menu or text: every character of an item or
// link counts, its first one too; an item that also occurs in the title or
// an earlier item taps as itself.
void TestChatRows::menuAndLinkTaps_data()
{
    QTest::addColumn<MessageModelPtr>("made");
    QTest::addColumn<int>("index"); // in the shown text
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("value"); // the item's text or the URL

    const QString menu = QString::fromLatin1(kMenu);
    // Menus are built with an empty body: the shown text comes from the ext alone.
    const auto menuOf = [](const char *ext) { return textModel(u""_s, false, json(ext)); };
    // "T\nA1\nB2"
    QTest::newRow("B of B2") << menuOf(kMenu) << 5 << QString::fromLatin1(kRouterEventMenuTapEventName) << u"B2"_s;
    QTest::newRow("2 of B2") << menuOf(kMenu) << 6 << QString::fromLatin1(kRouterEventMenuTapEventName) << u"B2"_s;
    QTest::newRow("A of A1") << menuOf(kMenu) << 2 << QString::fromLatin1(kRouterEventMenuTapEventName) << u"A1"_s;
    QTest::newRow("title") << menuOf(kMenu) << 0 << QString() << QString();
    // "T\nC\nD"
    QTest::newRow("one-character item") << menuOf("{'msgtype': {'choice': {'title': 'T', 'list': ['C', 'D']}}}") << 2
                                        << QString::fromLatin1(kRouterEventMenuTapEventName) << u"C"_s;
    // "A1 or B2\nA1\nB2": the items' lines, not the title's words.
    const char *inTitle = "{'msgtype': {'choice': {'title': 'A1 or B2', 'list': ['A1', 'B2']}}}";
    // In "A1 or B2\nA1\nB2" the title takes 0 to 7 and the newline 8, so index 10 is the "1" of
    // the item line A1 and must tap A1. Index 0 is the title's own A1 and must not.
    QTest::newRow("item also in the title") << menuOf(inTitle) << 10 << QString::fromLatin1(kRouterEventMenuTapEventName)
                                            << u"A1"_s;
    QTest::newRow("title word equal to an item") << menuOf(inTitle) << 0 << QString() << QString();
    // "T\nB2\nB": the second item occurs first inside the first.
    QTest::newRow("item inside an earlier item")
        << menuOf("{'msgtype': {'choice': {'title': 'T', 'list': ['B2', 'B']}}}") << 5
        << QString::fromLatin1(kRouterEventMenuTapEventName) << u"B"_s;
    // "see " takes 0 to 3, so index 4 is the link's first character. The last index is the full
    // stop after the link, which is not part of it. Index 2 lies inside "see".
    const QString link = u"see http://a.example/x?q=1."_s;
    QTest::newRow("first character of a link") << textModel(link) << 4
                                               << QString::fromLatin1(kRouterEventTextURLTapEventName)
                                               << u"http://a.example/x?q=1"_s;
    QTest::newRow("trailing full stop") << textModel(link) << int(link.size() - 1) << QString() << QString();
    QTest::newRow("before the link") << textModel(link) << 2 << QString() << QString();
    // An own row: "go " takes 0 to 2, so index 5 is the third w. A bare www link is sent with an
    // http scheme added.
    QTest::newRow("www") << textModel(u"go www.b.example now"_s, true) << 5
                         << QString::fromLatin1(kRouterEventTextURLTapEventName) << u"http://www.b.example"_s;
    // An ftp link is not treated as a link: tapping it sends nothing.
    QTest::newRow("other scheme") << textModel(u"ftp://c.example"_s) << 3 << QString() << QString();
    // The invitation shows its own text: a link in the message's body is
    // neither shown nor tappable.
    QTest::newRow("satisfaction body link")
        << textModel(u"http://d.example/rate"_s, false, json("{'weichat': {'ctrlType': 'inviteEnquiry'}}")) << 1
        << QString() << QString();
}

void TestChatRows::menuAndLinkTaps()
{
    QFETCH(MessageModelPtr, made);
    QFETCH(int, index);
    QFETCH(QString, event);
    QFETCH(QString, value);
    kit::test::KitFixture phone;
    BubbleOnScreen shown(made);
    // Each row here must give a text bubble or one derived from it (menu, invitation), or
    // tapCharacter has no character boxes to use.
    QVERIFY(shown.text());
    shown.tapCharacter(index);
    // An empty event column means the tap must send nothing at all.
    if (event.isEmpty()) {
        QVERIFY(shown.end.events.isEmpty());
        return;
    }
    // Exactly one event: the character tap must not also go out as a plain bubble tap.
    QCOMPARE(shown.end.events.size(), 1);
    const Event &sent = shown.end.events.first();
    QCOMPARE(sent.name, event);
    // The event must carry the same model pointer the bubble was given.
    QCOMPARE(routerMessage(sent.userInfo), made);
    // Menu events carry the item under "text"; link events carry the URL under "url".
    if (event == QLatin1StringView(kRouterEventMenuTapEventName))
        QCOMPARE(sent.userInfo.value(u"text"_s).toString(), value);
    else
        QCOMPARE(sent.userInfo.value(u"url"_s).toUrl(), QUrl(value));
}

// Tab reaches every item of a menu and every link of a text, each a stop
// of its own with the focus mark, and Enter on it taps it as a click on it
// does.
void TestChatRows::menuAndLinksByKeys()
{
    kit::test::KitFixture phone;
    // The end is a child of the fixture's window, so Tab presses sent through the window reach the
    // bubbles' stops.
    RecordingRouterView end(&phone.window());
    end.setGeometry(0, 0, 375, 600);
    // Stacks the two bubbles: the menu at y 8, then the text bubble 20 below the menu's bottom.
    double top = 8;
    for (const MessageModelPtr &made :
         {textModel(u""_s, false, json(kMenu)), textModel(u"see http://a.example/x?q=1."_s)}) {
        EMChatBaseBubbleView *bubble = EMChatViewCell::bubbleViewForMessageModel(*made);
        bubble->setParent(&end);
        bubble->setModel(made);
        bubble->sizeToFit();
        bubble->setFrame(QRectF(QPointF(50, top), bubble->fittedSize()));
        top += bubble->fittedSize().height() + 20;
    }
    end.show();
    kit::test::processEvents();
    // Focus starts on the window, so the first Tab begins from a known place.
    phone.window().setFocus(Qt::OtherFocusReason);
    QStringList tapped;
    QWidget *first = nullptr;
    // Tab at most 12 times. The loop stops once focus comes back to the first widget it reached,
    // after one full cycle, and the 12 bound ends it if focus never comes back.
    for (int i = 0; i < 12; ++i) {
        kit::test::keyThroughWindow(Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        if (focus == first)
            break;
        if (!first)
            first = focus;
        // Other widgets in the focus chain are passed over. Only stops named chatLinkStop are
        // checked and pressed.
        if (!focus || focus->objectName() != u"chatLinkStop"_s)
            continue;
        QVERIFY(kit::showsFocusMark(focus));
        // Return on the focused stop. Its events are collected and then cleared, so each stop's
        // tap is counted once.
        kit::test::keyThroughWindow(Qt::Key_Return);
        for (const Event &sent : std::as_const(end.events))
            tapped << sent.userInfo.value(u"text"_s).toString() + sent.userInfo.value(u"url"_s).toString();
        end.events.clear();
    }
    // Menu items in order from top to bottom, then the text's link, each once.
    QCOMPARE(tapped, (QStringList{u"A1"_s, u"B2"_s, u"http://a.example/x?q=1"_s}));
}

// Links the text bubble finds, their ranges, and the colour and underline
// they are drawn with.
void TestChatRows::linksOfText()
{
    // Writes each link found as "location+length URL" so that a whole list compares in one
    // QCOMPARE.
    const auto urls = [](const QString &text) {
        QStringList out;
        for (const TextCheckingResult &link : linkMatchesInText(text))
            out << u"%1+%2 %3"_s.arg(link.location).arg(link.length).arg(link.URL.toString());
        return out;
    };
    // The opening parenthesis and the comma after the link are left out, giving 5+19. The www link
    // at 32, 13 long, gets an http scheme.
    QCOMPARE(urls(u"(see https://a.example/p), then www.b.example!"_s),
             QStringList({u"5+19 https://a.example/p"_s, u"32+13 http://www.b.example"_s}));
    // The first link stops before the first non-ASCII path character, so it is 18 long. A bare
    // scheme, a javascript scheme and a www with a letter before it give no link.
    QCOMPARE(urls(u"https://a.example/路径 and http:// and javascript:alert(1) and xwww.c.example"_s),
             QStringList({u"0+18 https://a.example/"_s}));
    // The scheme and host are lowered while the path's case is kept. The trailing ";:" is dropped,
    // leaving 18 characters.
    QCOMPARE(urls(u"HTTP://A.EXAMPLE/X;:"_s), QStringList({u"0+18 http://a.example/X"_s}));

    kit::test::KitFixture phone;
    BubbleOnScreen shown(textModel(u"a http://e.example b"_s));
    // One format range covers just the link: "a " puts it at 2, and it is 16 long.
    const QList<QTextLayout::FormatRange> formats = shown.text()->textLabel->formats();
    QCOMPARE(formats.size(), 1);
    QCOMPARE(formats.first().start, 2);
    QCOMPARE(formats.first().length, 16);
    QCOMPARE(formats.first().format.foreground().color(), QColor(242, 83, 131));
    QVERIFY(formats.first().format.fontUnderline());
}

// Each bubble's taps and buttons: the event it sends, and buttons that a
// used transfer hint or an answered invitation switch off.
void TestChatRows::bubbleButtonsAndTaps()
{
    kit::test::KitFixture phone;
    // Builds a fresh bubble, taps the widget that target picks, and returns the names of the
    // events sent. A marker is added after any event that carries a model other than made.
    const auto tapped = [](const MessageModelPtr &made, const std::function<QWidget *(EMChatBaseBubbleView *)> &target) {
        BubbleOnScreen shown(made);
        QWidget *widget = target(shown.bubble);
        kit::test::tap(widget);
        QStringList names;
        for (const Event &event : std::as_const(shown.end.events)) {
            names << event.name;
            if (routerMessage(event.userInfo) != made)
                names << u"(another model)"_s;
        }
        return names;
    };
    // A target that taps the bubble itself.
    const auto bubble = [](EMChatBaseBubbleView *b) { return static_cast<QWidget *>(b); };
    const auto name = [](const char *event) { return QStringList{QString::fromLatin1(event)}; };
    const MessageModelPtr video = pictureModel({160, 120}, false, platform::kImBodyVideo);
    QCOMPARE(tapped(video, [](EMChatBaseBubbleView *b) { return qobject_cast<EMChatVideoBubbleView *>(b)->videoPlayButton; }),
             name(kRouterEventChatCellVideoTapEventName));
    // A child that lets mouse events through passes the tap to the video bubble at that corner,
    // away from the play button, and the bubble sends the image-bubble event.
    QCOMPARE(tapped(video, [](EMChatBaseBubbleView *b) {
                 auto *corner = new QWidget(b);
                 corner->setAttribute(Qt::WA_TransparentForMouseEvents);
                 corner->setGeometry(10, 10, 10, 10);
                 corner->show();
                 return corner;
             }),
             name(kRouterEventImageBubbleTapEventName));
    QCOMPARE(tapped(placeModel(u"a"_s, true), bubble), name(kRouterEventLocationBubbleTapEventName));

    const char *transfer = "{'weichat': {'ctrlType': 'TransferToKfHint'}}";
    const auto transferButton = [](EMChatBaseBubbleView *b) {
        return static_cast<QWidget *>(qobject_cast<EMChatTransferBubbleView *>(b)->transferBtn);
    };
    QCOMPARE(tapped(textModel(u"转人工"_s, false, json(transfer)), transferButton),
             name(kRouterEventTransferBubbleTapEventName));
    // hasTransfer at the top level of the ext marks the hint as already used: its button sends
    // nothing.
    QCOMPARE(tapped(textModel(u"转人工"_s, false, json("{'weichat': {'ctrlType': 'TransferToKfHint'}, 'hasTransfer': true}")),
                    transferButton),
             QStringList());
    {
        BubbleOnScreen shown(textModel(u"转人工"_s, false, json(transfer)));
        auto *hint = qobject_cast<EMChatTransferBubbleView *>(shown.bubble);
        // The button under the speech bubble, which ends 55 above the bottom.
        QCOMPARE(hint->transferBtn->geometry(), QRect(5, 95 - 45, 80, 35));
        QCOMPARE(hint->backImageView->height(), 95 - 55);
    }

    const auto rateButton = [](EMChatBaseBubbleView *b) {
        return static_cast<QWidget *>(qobject_cast<EMChatSatisfactionBubbleView *>(b)->satisfactionBtn);
    };
    QCOMPARE(tapped(textModel(u"评价"_s, false, json("{'weichat': {'ctrlType': 'inviteEnquiry'}}")), rateButton),
             name(kRouterEventSatisfactionBubbleTapEventName));
    // enable false and enable null both count as answered.
    for (const char *answered : {"{'weichat': {'ctrlType': 'inviteEnquiry', 'enable': false}}",
                                 "{'weichat': {'ctrlType': 'inviteEnquiry', 'enable': null}}"}) {
        BubbleOnScreen shown(textModel(u"评价"_s, false, json(answered)));
        auto *button = qobject_cast<EMChatSatisfactionBubbleView *>(shown.bubble)->satisfactionBtn;
        // An answered invitation's button is checked, disabled and titled as evaluated, and
        // tapping it sends nothing.
        QVERIFY(button->isChecked());
        QVERIFY(!button->isEnabled());
        QCOMPARE(kit::buttonTitle(button), localizedString("satisfaction.evaluated"));
        kit::test::tap(button);
        QVERIFY(shown.end.events.isEmpty());
    }

    // A bubble that keeps the base's tap sends the plain bubble event.
    RecordingRouterView end;
    // The plain base class, with no subclass tap. Its frame is set directly because nothing is
    // fitted.
    auto *base = new EMChatBaseBubbleView(&end);
    base->setModel(textModel(u"x"_s));
    base->setFrame(QRectF(0, 0, 60, 40));
    end.show();
    kit::test::tap(base);
    QCOMPARE(end.events.size(), 1);
    QCOMPARE(end.events.first().name, QString::fromLatin1(kRouterEventChatCellBubbleTapEventName));
}

// Only a plain resource name shows the named picture; a path from the peer
// never reads a file, even one that lies where the path points.
void TestChatRows::cardPictures()
{
    kit::test::KitFixture phone;
    // The temporary folder and the files below are removed when dir leaves scope.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"images/a"_s));
    const auto write = [&](const QString &path, QColor colour) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(dir.filePath(path)));
    };
    // x.png lies outside images and is reachable only as "../x". a/b.png sits in a subfolder and
    // .x.png is hidden. plain.png is the only file a plain name should reach.
    write(u"x.png"_s, Qt::red);
    write(u"images/a/b.png"_s, Qt::green);
    write(u"images/.x.png"_s, Qt::blue);
    write(u"images/plain.png"_s, Qt::yellow);
    // Card pictures are looked up in this folder, as the "plain" case showing yellow proves.
    qputenv("VLK_IMAGE_DIR", dir.filePath(u"images"_s).toUtf8());
    // The download-fail picture, which every rejected name must show instead.
    const QImage fail = kit::imageNamed(u"imageDownloadFail.png"_s).toImage();
    QVERIFY(!fail.isNull());
    for (const auto &[name, shows] :
         {std::pair{u"plain"_s, QColor(Qt::yellow)}, std::pair{u"kefu"_s, QColor()}, std::pair{u""_s, QColor()},
          std::pair{u"../x"_s, QColor()}, std::pair{u"a/b"_s, QColor()}, std::pair{u".x"_s, QColor()}}) {
        // imageName goes at the ext's top level, beside msgtype.
        QJsonObject extension = json("{'msgtype': {'track': {'title': 't'}}}");
        extension.insert(u"imageName"_s, name);
        BubbleOnScreen shown(textModel(u"x"_s, false, extension));
        const QImage picture = qobject_cast<EMChatCustomBubbleView *>(shown.bubble)->cimageView->image();
        // kefu is a built-in picture, not a file in the folder, so it is compared whole against
        // imageNamed.
        if (name == u"kefu")
            QCOMPARE(picture, kit::imageNamed(u"kefu"_s).toImage());
        else if (shows.isValid())
            QCOMPARE(picture.pixelColor(1, 1), shows);
        else
            QVERIFY2(picture == fail, qPrintable(name));
    }
    // Unset so that later slots do not look up pictures in a folder that has been deleted.
    qunsetenv("VLK_IMAGE_DIR");
}

// The chat's time text in Shanghai, on a 24-hour (zh_CN) and a 12-hour
// (en_US) device: hours from today's midnight rounded down pick the pattern.
void TestChatRows::chatTime_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");

    // The same day for most rows, with now at 15:00.
    const QString day = u"2016-06-04T"_s;
    // Same-day messages show a bare time. From 23:30 back to 00:00 of the day before, the time
    // gets the yesterday prefix, and 23:30 two days back shows only the date.
    QTest::newRow("today") << day + u"15:00"_s << day + u"09:05"_s << u"zh_CN"_s << u"09:05"_s;
    QTest::newRow("midnight today") << day + u"15:00"_s << day + u"00:00"_s << u"zh_CN"_s << u"00:00"_s;
    QTest::newRow("23:30 yesterday") << day + u"15:00"_s << u"2016-06-03T23:30"_s << u"zh_CN"_s << u"昨天 23:30"_s;
    QTest::newRow("22:10 yesterday") << day + u"15:00"_s << u"2016-06-03T22:10"_s << u"zh_CN"_s << u"昨天 22:10"_s;
    QTest::newRow("00:00 yesterday") << day + u"15:00"_s << u"2016-06-03T00:00"_s << u"zh_CN"_s << u"昨天 00:00"_s;
    QTest::newRow("23:30 two days ago") << day + u"15:00"_s << u"2016-06-02T23:30"_s << u"zh_CN"_s << u"2016-06-02"_s;
    // 00:40 the next day is 24 hours after today's midnight once rounded down and still shows a
    // bare time. 01:10 is 25 and shows the date.
    QTest::newRow("00:40 tomorrow") << day + u"15:00"_s << u"2016-06-05T00:40"_s << u"zh_CN"_s << u"00:40"_s;
    QTest::newRow("01:10 tomorrow") << day + u"15:00"_s << u"2016-06-05T01:10"_s << u"zh_CN"_s << u"2016-06-05"_s;
    // 12-hour devices pick a prefix by the hour: 06:59 and 07:00 get different prefixes, and 12:00
    // and 18:00 start the next two. The hour has no leading zero.
    QTest::newRow("12h 06:59") << day + u"15:00"_s << day + u"06:59"_s << u"en_US"_s << u"凌晨 6:59"_s;
    QTest::newRow("12h 07:00") << day + u"15:00"_s << day + u"07:00"_s << u"en_US"_s << u"上午 7:00"_s;
    QTest::newRow("12h 12:00") << day + u"15:00"_s << day + u"12:00"_s << u"en_US"_s << u"下午 12:00"_s;
    QTest::newRow("12h 18:00") << day + u"15:00"_s << day + u"18:00"_s << u"en_US"_s << u"晚上 6:00"_s;
    // 00:30 the next day falls in the evening prefix as 12:30.
    QTest::newRow("12h 00:30 tomorrow") << day + u"15:00"_s << u"2016-06-05T00:30"_s << u"en_US"_s << u"晚上 12:30"_s;
    // On a 12-hour device the day before shows yesterday, then pm, then 11:30.
    QTest::newRow("12h 23:30 yesterday") << day + u"15:00"_s << u"2016-06-03T23:30"_s << u"en_US"_s << u"昨天 pm 11:30"_s;
    QTest::newRow("12h two days ago") << day + u"15:00"_s << u"2016-06-02T10:00"_s << u"en_US"_s << u"2016-06-02"_s;
    // The last rows cross a year's end. The same day stays a bare time, and a message 30 minutes
    // before the new year, read just after it, is yesterday.
    QTest::newRow("31 December") << u"2016-12-31T23:59"_s << u"2016-12-31T00:01"_s << u"zh_CN"_s << u"00:01"_s;
    QTest::newRow("1 January") << u"2017-01-01T00:20"_s << u"2017-01-01T00:05"_s << u"zh_CN"_s << u"00:05"_s;
    QTest::newRow("New Year's Eve from 1 January") << u"2017-01-01T00:20"_s << u"2016-12-31T23:50"_s << u"zh_CN"_s
                                                   << u"昨天 23:50"_s;
}

void TestChatRows::chatTime()
{
    QFETCH(QString, now);
    QFETCH(QString, message);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    kit::test::KitFixture phone;
    // Sets the zone the time text is computed in. The nullopt call below resets it.
    const QTimeZone shanghai("Asia/Shanghai");
    setDeviceTimeZoneForTests(shanghai);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    // Splits "yyyy-MM-ddTHH:mm" at 10 and 11 into a date and a time in Shanghai.
    const auto at = [&](const QString &iso) {
        return QDateTime(QDate::fromString(iso.left(10), Qt::ISODate), QTime::fromString(iso.mid(11), u"HH:mm"_s), shanghai);
    };
    // The fixture's clock decides "now" for formattedTime.
    phone.clock().setNowMs(at(now).toMSecsSinceEpoch());
    const QDateTime date = NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(double(at(message).toMSecsSinceEpoch()));
    const QString shown = NSDateCategory::formattedTime(date);
    // The locale and zone are restored before QCOMPARE, which returns on failure, so a failed row
    // leaves neither set for the rows after it.
    QLocale::setDefault(before);
    setDeviceTimeZoneForTests(std::nullopt);
    // Both sides are lowercased, so the case of "pm" does not matter.
    QCOMPARE(shown.toLower(), text.toLower());
}

void TestChatRows::timeStamps()
{
    using namespace NSDateCategory;
    const QDateTime instant(QDate(2015, 12, 13), QTime(9, 46, 40), QTimeZone::utc());
    // The same instant comes from milliseconds and from seconds: a value this small is read as
    // seconds.
    QCOMPARE(dateWithTimeIntervalInMilliSecondSince1970(1450000000000.0), instant);
    QCOMPARE(dateWithTimeIntervalInMilliSecondSince1970(1450000000.0), instant);
    // 1.4e11 is still read as seconds, not milliseconds.
    QCOMPARE(dateWithTimeIntervalInMilliSecondSince1970(1.4e11), QDateTime::fromSecsSinceEpoch(qint64(1.4e11), QTimeZone::utc()));
    QCOMPARE(timeIntervalSince1970InMilliSecond(instant), 1450000000000.0);
    // hoursAfterDate: truncated toward zero.
    QCOMPARE(hoursAfterDate(instant.addSecs(-1800), instant), 0);
    QCOMPARE(hoursAfterDate(instant.addSecs(-5400), instant), -1);
    QCOMPARE(hoursAfterDate(instant.addSecs(7199), instant), 1);
    QCOMPARE(NSDateFormatterCategory::defaultDateFormatter().dateFormat, u"yyyy-MM-dd HH:mm:ss"_s);
    // The en_US and zh_CN locales of chatTime fall on opposite sides of the 12-hour test.
    QVERIFY(NSDateCategory::uses12HourClock(QLocale(u"en_US"_s)));
    QVERIFY(!NSDateCategory::uses12HourClock(QLocale(u"zh_CN"_s)));
}

void TestChatRows::timeStampsBeyondAnyDate_data()
{
    QTest::addColumn<double>("stamp");
    // qint64's maximum as a double rounds up to 2^63, one past the largest qint64.
    QTest::newRow("the largest time stamp") << double(std::numeric_limits<qint64>::max());
    QTest::newRow("1e19") << 1e19;
    QTest::newRow("1e20") << 1e20;
    QTest::newRow("1e300") << 1e300;
    QTest::newRow("-1e300") << -1e300;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("not a number") << std::nan("");
}

// A time stamp beyond the milliseconds a date holds is no date (it once
// wrapped round to a year 292 million years before ours), and its time text
// is empty.
void TestChatRows::timeStampsBeyondAnyDate()
{
    QFETCH(double, stamp);
    kit::test::KitFixture phone;
    const QDateTime date = NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(stamp);
    // On failure, the message prints the date that came back.
    QVERIFY2(!date.isValid(), qPrintable(date.toString(Qt::ISODate)));
    QCOMPARE(NSDateCategory::formattedTime(date), QString());
    // The largest qint64 interval also gives an empty text.
    QCOMPARE(NSDateCategory::formattedTimeFromTimeInterval(qint64(std::numeric_limits<qint64>::max())), QString());
}

// The picture covers the mask, centred; what lies outside the mask's shape
// is clear.
void TestChatRows::maskCutsToTheShape()
{
    // Red in columns 0 to 9, blue in columns 10 to 19.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    // An opaque 20 by 20 mask except for a clear 3 by 3 top-left corner.
    QImage mask(20, 20, QImage::Format_ARGB32);
    mask.fill(Qt::black);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            mask.setPixelColor(x, y, Qt::transparent);
    // The result takes the mask's size, not the picture's.
    const QImage cut = UIImageUtils::maskWithImage(picture, mask);
    QCOMPARE(cut.size(), QSize(20, 20));
    // Both ends of the clear corner are fully transparent.
    QCOMPARE(cut.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(cut.pixelColor(2, 2).alpha(), 0);
    // Scaled by 2 to cover the height: the middle half of the picture shows.
    QCOMPARE(cut.pixelColor(3, 10), QColor(Qt::red));
    QCOMPARE(cut.pixelColor(6, 19), QColor(Qt::red));
    // Centred, the 40-wide scaled picture starts at x -10. Mask columns 0 to 9 take scaled columns
    // 10 to 19, red, and mask columns 10 to 19 take 20 to 29, blue.
    QCOMPARE(cut.pixelColor(12, 0), QColor(Qt::blue));
    QCOMPARE(cut.pixelColor(19, 19), QColor(Qt::blue));
    // A null picture gives a null result.
    QVERIFY(UIImageUtils::maskWithImage(QImage(), mask).isNull());

    // The speech-bubble mask keeps its arrow on the sender's side.
    kit::test::KitFixture phone;
    // Both masks are rendered at 200 by 100. Alpha above 200 counts as inside the shape.
    const QImage own = UIImageUtils::renderAtSize(bubbleMask(true), QSize(200, 100));
    const QImage received = UIImageUtils::renderAtSize(bubbleMask(false), QSize(200, 100));
    QCOMPARE(own.size(), QSize(200, 100));
    QVERIFY(own.pixelColor(196, 20).alpha() > 200 && own.pixelColor(1, 20).alpha() > 200);
    // The own mask's far-right column is opaque near the top but clear at y 60. The received mask
    // mirrors this on the left.
    QCOMPARE(own.pixelColor(198, 60).alpha(), 0);
    QCOMPARE(received.pixelColor(1, 60).alpha(), 0);
    QVERIFY(received.pixelColor(3, 20).alpha() > 200);
}

void TestChatRows::deliveryStateAndReuse()
{
    kit::test::KitFixture phone;
    // An own message that starts in the delivering state.
    const MessageModelPtr made = textModel(u"hello"_s, true);
    EMChatViewCell cell(made, EMChatViewCell::cellIdentifierForMessageModel(*made));
    cell.resize(375, 58);
    // Shown so that isVisible reflects what the cell decides.
    cell.show();
    // Sets the state on the message and applies the model again. Returns three flags: the status
    // area is visible, the spinner is visible and turning, and the retry button is visible.
    const auto state = [&](int status) {
        made->message->deliveryState = status;
        cell.setMessageModel(made);
        return std::tuple{cell.activityView->isVisible(), cell.activtiy->isVisible() && cell.activtiy->isAnimating(),
                          cell.retryButton->isVisible()};
    };
    QCOMPARE(state(platform::kImDelivering), std::tuple(true, true, false));
    QCOMPARE(state(platform::kImFailed), std::tuple(true, false, true));
    // A resend: the spinner again, the retry button gone.
    QCOMPARE(state(platform::kImDelivering), std::tuple(true, true, false));
    // Delivered hides the whole status area.
    QCOMPARE(state(platform::kImDelivered), std::tuple(false, false, false));
    // Pending and unknown states leave it as it is.
    QCOMPARE(state(0), std::tuple(false, false, false));
    // The status area sits left of the bubble, centred on it.
    QCOMPARE(cell.activityView->x() + 20 + 5, qRound(cell.bubbleView->frame().x()));

    // A reused cell keeps its bubble and shows the new model.
    EMChatBaseBubbleView *bubble = cell.bubbleView;
    // A longer text for the same identifier, as a table would hand a reused cell.
    const MessageModelPtr next = textModel(u"a second, longer message"_s, true);
    cell.setMessageModel(next);
    QCOMPARE(cell.bubbleView, bubble);
    QCOMPARE(qobject_cast<EMChatTextBubbleView *>(bubble)->textLabel->text(), u"a second, longer message"_s);
    // Still ending at 325 with the longer text: the own bubble grows leftwards.
    QCOMPARE(qRound(bubble->frame().right()), 375 - 45 - 5);
}

void TestChatRows::voiceBubble()
{
    kit::test::KitFixture phone;
    const MessageModelPtr voice = voiceModel(7);
    RecordingRouterView end;
    // The cell is a child of the end, so any event it sent would be recorded. The last check
    // expects none.
    end.resize(375, 60);
    auto *cell = new EMChatViewCell(voice, EMChatViewCell::cellIdentifierForMessageModel(*voice), &end);
    cell->resize(375, 58);
    cell->setMessageModel(voice);
    end.show();
    auto *audio = qobject_cast<EMChatAudioBubbleView *>(cell->bubbleView);
    QVERIFY(audio);
    // The duration is the seconds followed by an apostrophe.
    QCOMPARE(audio->_timeLabel->text(), u"7'"_s);
    // Beside the bubble on the chat's light background the duration is gray.
    QCOMPARE(audio->_timeLabel->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    // A received unplayed voice shows the mark beside the duration, outside
    // the bubble and not cut off by it.
    QVERIFY(audio->_isReadView->isVisible());
    QVERIFY(audio->_timeLabel->isVisible());
    const QRect label = audio->_timeLabel->geometry();
    // The label's parent is the cell's content view, not the bubble, so the bubble cannot clip it.
    // Its x is 5 left of the bubble's right end.
    QCOMPARE(audio->_timeLabel->parentWidget(), cell->contentView());
    QCOMPARE(label.x(), audio->geometry().right() + 1 - 5);
    // The unread mark sits 25 right of the label's x and 5 above the bubble's top.
    QCOMPARE(audio->_isReadView->geometry().topLeft(), QPoint(label.x() + 25, audio->y() - 5));
    // When idle, the full image shows and nothing animates.
    QCOMPARE(audio->shownImageName(), u"chat_receiver_audio_playing_full"_s);
    QVERIFY(!audio->isAnimating());

    // Playing: four frames a second until the row shows it stopped.
    voice->isPlaying = true;
    // Marking the voice played as well hides the unread mark.
    voice->isPlayed = true;
    // The change takes effect only when the model is applied again.
    cell->setMessageModel(voice);
    QVERIFY(audio->isAnimating());
    QVERIFY(!audio->_isReadView->isVisible());
    QStringList frames{audio->shownImageName()};
    // Four steps of kFrameMs go through frames 000 to 003 and back to 000: four frames in a cycle.
    for (int i = 0; i < 4; ++i) {
        kit::test::advance(EMChatAudioBubbleView::kFrameMs);
        frames << audio->shownImageName();
    }
    QCOMPARE(frames, QStringList({u"chat_receiver_audio_playing000"_s, u"chat_receiver_audio_playing001"_s,
                                  u"chat_receiver_audio_playing002"_s, u"chat_receiver_audio_playing003"_s,
                                  u"chat_receiver_audio_playing000"_s}));
    voice->isPlaying = false;
    // Stopping, with the model applied again, ends the animation and brings back the full image.
    cell->setMessageModel(voice);
    QVERIFY(!audio->isAnimating());
    QCOMPARE(audio->shownImageName(), u"chat_receiver_audio_playing_full"_s);

    // The bubble goes, and the parts it put in the cell with it.
    QPointer<QLabel> timeLabel = audio->_timeLabel;
    // Deleting the cell deletes the bubble and the label it put in the content view, so the
    // QPointer goes null.
    delete cell;
    QVERIFY(!timeLabel);
    QCOMPARE(end.events.size(), 0);
}

// Taps in a row of a table reach the screen's view once each, with the
// model (or the cell for a resend).
void TestChatRows::eventsClimbToTheScreenOnce()
{
    kit::test::KitFixture phone;
    // A local source and delegate. Cells are reused by identifier through dequeue, as a chat
    // screen would do it.
    struct Rows : platform::TableViewDataSource, platform::TableViewDelegate
    {
        QList<MessageModelPtr> models;
        int tableView_numberOfRowsInSection(platform::TableView *, int) override { return int(models.size()); }
        platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *table,
                                                                 const platform::IndexPath &at) override
        {
            const MessageModelPtr &made = models.at(at.row);
            const QString identifier = EMChatViewCell::cellIdentifierForMessageModel(*made);
            // Dequeue gives null when no cell is free, and then a new cell is built. Either way
            // the model is applied.
            auto *cell = static_cast<EMChatViewCell *>(table->dequeueReusableCellWithIdentifier(identifier));
            if (!cell)
                cell = new EMChatViewCell(made, identifier);
            cell->setMessageModel(made);
            return cell;
        }
        double tableView_heightForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &at) override
        {
            return EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(table, at, *models.at(at.row));
        }
    } rows;
    // A failed own row has a retry button to tap.
    MessageModelPtr failed = textModel(u"failed"_s, true);
    failed->message->deliveryState = platform::kImFailed;
    rows.models = {pictureModel({100, 50}), failed, voiceModel(2)};

    RecordingRouterView end;
    end.resize(375, 400);
    // The table is a child of the end, so taps inside a row climb through the table to the
    // recorder.
    auto *table = new platform::TableView(platform::TableView::Style::Plain, &end);
    table->setGeometry(end.rect());
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    end.show();
    kit::test::processEvents();

    // Index paths are {section, row}.
    auto *picture = static_cast<EMChatViewCell *>(table->cellForRowAtIndexPath({0, 0}));
    QVERIFY(kit::test::tap(picture->bubbleView));
    QVERIFY(kit::test::tap(picture->headImageView));
    auto *own = static_cast<EMChatViewCell *>(table->cellForRowAtIndexPath({0, 1}));
    QVERIFY(kit::test::tap(own->retryButton));
    auto *voice = static_cast<EMChatViewCell *>(table->cellForRowAtIndexPath({0, 2}));
    QVERIFY(kit::test::tap(voice->bubbleView));

    // Four taps give four events: none is sent twice on its way up through the cell and the table.
    QCOMPARE(end.events.size(), 4);
    QCOMPARE(end.events.at(0).name, QString::fromLatin1(kRouterEventImageBubbleTapEventName));
    QCOMPARE(routerMessage(end.events.at(0).userInfo), rows.models.at(0));
    QCOMPARE(end.events.at(1).name, QString::fromLatin1(kRouterEventChatHeadImageTapEventName));
    QCOMPARE(end.events.at(2).name, QString::fromLatin1(kResendButtonTapEventName));
    // The resend event carries the cell, not the model.
    QCOMPARE(routerCell(end.events.at(2).userInfo), own);
    QCOMPARE(end.events.at(3).name, QString::fromLatin1(kRouterEventAudioBubbleTapEventName));
    QCOMPARE(routerMessage(end.events.at(3).userInfo), rows.models.at(2));
    // Detached so the table holds no pointer to the local rows at the end of the slot.
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

namespace {

// The rows of the screenshot: a time row, then an own and a received row of
// every kind.
struct SampleRows : platform::TableViewDataSource, platform::TableViewDelegate
{
    QList<MessageModelPtr> models; // null: a time row

    // A leading time row, then own and received pairs, then one failed own row and one
    // unknown-type row.
    SampleRows()
    {
        const auto picture = [](QSize size, QColor from, QColor to) {
            QImage image(size, QImage::Format_RGB32);
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, size.width(), size.height());
            gradient.setColorAt(0, from);
            gradient.setColorAt(1, to);
            painter.fillRect(image.rect(), gradient);
            return image;
        };
        // Appends the own row first, then the received one.
        const auto pair = [this](const std::function<MessageModelPtr(bool own)> &make) {
            models << make(true) << make(false);
        };
        models << nullptr;
        pair([](bool own) {
            return textModel(own ? u"你好，我想问一下投资的问题 😀👍"_s
                                 : u"您好，请问有什么可以帮您？常见问题见 www.vlicai.example/help 。"_s,
                             own);
        });
        pair([](bool own) {
            return textModel(u""_s, own, json("{'msgtype': {'choice': {'title': '请选择您要咨询的问题', "
                                              "'list': ['如何充值', '如何提现', '忘记密码怎么办']}}}"));
        });
        // The own card is a track with a resource picture. The received order names "../secret",
        // which the lookup rejects (see cardPictures), so it shows the fail picture.
        pair([](bool own) {
            return textModel(u"x"_s, own,
                             json(own ? "{'msgtype': {'track': {'title': '我正在看', 'desc': '稳盈宝 12 个月 年化 9.6%', "
                                        "'price': '￥1000起'}}, 'imageName': 'photoPlaceholder'}"
                                      : "{'msgtype': {'order': {'title': '订单', 'order_title': '订单号 2016060400012', "
                                        "'desc': '稳盈宝 12 个月', 'price': 12.5}}, 'imageName': '../secret'}"));
        });
        pair([](bool own) {
            return textModel(u"正在为您转接人工客服，请稍候。"_s, own, json("{'weichat': {'ctrlType': 'TransferToKfHint'}}"));
        });
        pair([](bool own) {
            return textModel(u"请对本次服务进行评价"_s, own,
                             json("{'weichat': {'ctrlType': 'inviteEnquiry', 'ctrlArgs': {'label': 'a'}}}"));
        });
        // A received invitation with enable true, beside the false and null cases that
        // bubbleButtonsAndTaps covers.
        models << textModel(u"请对本次服务进行评价"_s, false,
                            json("{'weichat': {'ctrlType': 'inviteEnquiry', 'enable': true}}"));
        pair([&](bool own) {
            // Own pictures are landscape at 200 by 100 and received ones portrait at 90 by 160.
            // The thumbnail is the same image.
            MessageModelPtr made = pictureModel(own ? QSizeF(200, 100) : QSizeF(90, 160), own);
            made->setImage(picture(own ? QSize(200, 100) : QSize(90, 160), QColor(250, 200, 80), QColor(60, 140, 220)));
            made->setThumbnailImage(made->image());
            return made;
        });
        pair([&](bool own) {
            MessageModelPtr made = pictureModel({160, 120}, own, platform::kImBodyVideo);
            made->setImage(picture(QSize(160, 120), QColor(40, 40, 60), QColor(120, 160, 90)));
            return made;
        });
        pair([](bool own) {
            return placeModel(own ? u"上海市浦东新区世纪大道 100 号"_s : u"北京市"_s, own);
        });
        pair([](bool own) { return voiceModel(own ? 7 : 75, own); });
        // A failed own row shows the retry button. Type 9 then gives a row with no bubble.
        MessageModelPtr failed = textModel(u"这条没有发出去"_s, true);
        failed->message->deliveryState = platform::kImFailed;
        models << failed << model(9, false);
    }

    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return int(models.size()); }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *table,
                                                             const platform::IndexPath &at) override
    {
        const MessageModelPtr &made = models.at(at.row);
        // Time rows are built fresh each time with a fixed text and are never dequeued.
        if (!made) {
            auto *cell = new EMChatTimeCell;
            kit::setPlainText(cell->textLabel(), u"昨天 23:30"_s);
            return cell;
        }
        const QString identifier = EMChatViewCell::cellIdentifierForMessageModel(*made);
        auto *cell = static_cast<EMChatViewCell *>(table->dequeueReusableCellWithIdentifier(identifier));
        // Only new cells get the transparent background, no selection look and a head image by
        // side. Reused cells keep theirs.
        if (!cell) {
            cell = new EMChatViewCell(made, identifier);
            cell->setBackgroundColor(Qt::transparent);
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
            cell->headImageView->setImage(kit::imageNamed(made->isSender ? u"usrPhoto"_s : u"kefu"_s).toImage());
        }
        cell->setMessageModel(made);
        return cell;
    }
    double tableView_heightForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &at) override
    {
        const MessageModelPtr &made = models.at(at.row);
        // Time rows take the time cell's fixed height.
        return made ? EMChatViewCell::tableView_heightForRowAtIndexPath_withObject(table, at, *made) : EMChatTimeCell::kHeight;
    }
};

} // namespace

// With VLK_CHAT_ROWS_SCREENSHOT set, saves the rows at 320, 375 and 414
// points wide, side by side, to that path.
void TestChatRows::screenshot()
{
    const QString path = qEnvironmentVariable("VLK_CHAT_ROWS_SCREENSHOT");
    // Without the variable the slot is skipped, not failed.
    if (path.isEmpty())
        QSKIP("VLK_CHAT_ROWS_SCREENSHOT not set");
    kit::test::KitFixture phone;
    SampleRows rows;
    double height = 0;
    // The total height is summed with a null table, which the height call accepts as in
    // heightsAndSizes. Every table is made this tall, so no rows scroll.
    for (int row = 0; row < rows.models.size(); ++row)
        height += rows.tableView_heightForRowAtIndexPath(nullptr, {0, row});
    QWidget page;
    // The three table widths plus two 10-point gaps: 1129.
    page.resize(320 + 375 + 414 + 20, int(height));
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor(235, 235, 235));
    page.setPalette(palette);
    int x = 0;
    // All three tables share one rows object. Each table dequeues from its own reuse pool.
    for (const int width : {320, 375, 414}) {
        auto *table = new platform::TableView(platform::TableView::Style::Plain, &page);
        table->setGeometry(x, 0, width, int(height));
        table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
        table->setBackgroundColor(QColor(235, 235, 235));
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        x += width + 10;
    }
    page.show();
    // Waits until the page is exposed, so grab captures drawn rows.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.grab().save(path));
    // Detaches every table from the local rows before the slot returns.
    for (auto *table : page.findChildren<platform::TableView *>()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// Builds the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestChatRows)
#include "tst_chat_rows.moc"
