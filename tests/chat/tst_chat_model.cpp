// The chat's message model: the kinds, menu texts and card fields that the
// ext readers give for each ext shape, the models of each body type, the
// visitor's ext, the strings table and the emoji text codes.

#include "chat/core/chat_strings.h"
#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/chat_send_helper.h"
#include "chat/model/emoji.h"
#include "chat/model/message_model.h"
#include "platform/services/im/im_store.h"
#include "tests/chat/chat_fixture.h"
#include "tests/support/camera_photo.h"

#include <QDateTime>
#include <QImage>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace ChatMessageExtKeys;

namespace {

// Returns nullopt for a null pointer; any other text is handed to test_support::json as it stands.
// The JSON texts in this file are written with single quotes.
std::optional<QJsonObject> ext(const char *singleQuoted)
{
    if (!singleQuoted)
        return std::nullopt;
    return test_support::json(singleQuoted);
}

// Builds an incoming message from "yllgiaxk6" to "VISITOR1", already marked delivered, holding the
// one given body and the ext exactly as passed, or no ext when none is given.
platform::ImMessagePtr received(const platform::ImMessageBody &body, const std::optional<QJsonObject> &extension = {})
{
    auto message = std::make_shared<platform::ImMessage>();
    message->messageId = u"m-%1"_s.arg(QDateTime::currentMSecsSinceEpoch());
    message->from = u"yllgiaxk6"_s;
    message->to = u"VISITOR1"_s;
    message->conversationChatter = u"yllgiaxk6"_s;
    message->deliveryState = platform::kImDelivered;
    message->bodies = {body};
    message->ext = extension;
    return message;
}

// Only the text is set; every other body field keeps its default.
platform::ImMessageBody textBody(const QString &text)
{
    platform::ImMessageBody body;
    body.text = text;
    return body;
}

} // namespace

// Each test runs against one ChatFixture member, which init resets before every test function and
// cleanup tidies after it, so no test sees another's sign-in, store or sent frames.
class TestChatModel : public QObject
{
    Q_OBJECT
    chat_test::ChatFixture m_chat;

private Q_SLOTS:
    void init() { m_chat.reset(); }
    void cleanup() { m_chat.cleanup(); }

    // Each row gives an ext, the kind textKind should report, the menu text (title, then items,
    // joined by newlines) and the card fields joined by '|'. An empty string in the menu or card
    // column means no menu text and no card.
    void extShapes_data()
    {
        QTest::addColumn<QString>("extJson");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("card"); // "order|title|orderTitle|desc|price|image" or ""
        // The kinds are stored as ints so that the int column can carry them; extShapes casts them
        // back the same way to compare.
        const int menu = int(TextKind::Menu), card = int(TextKind::Card), plain = int(TextKind::Plain);
        const int transfer = int(TextKind::TransferHint), invitation = int(TextKind::SatisfactionInvitation);
        // An empty extJson makes extShapes pass nullopt, not an empty object.
        QTest::newRow("no ext") << QString() << plain << "" << "";
        QTest::newRow("menu") << "{'msgtype':{'choice':{'title':'请选择','list':['查询','人工']}}}" << menu
                              << "请选择\n查询\n人工" << "";
        // Only strings and numbers count as items: 'a', 2 and 1.5 are kept, null, {'x':1}, [1] and
        // true are dropped, and the title 7 becomes "7", giving "7\na\n2\n1.5".
        QTest::newRow("menu of numbers and others") << "{'msgtype':{'choice':{'title':7,'list':['a',2,null,{'x':1},[1],1.5,true]}}}"
                                                    << menu << "7\na\n2\n1.5" << "";
        // A choice dictionary alone makes a menu; with no title and a list that is not an array,
        // the menu text is empty.
        QTest::newRow("menu without title, list not a list") << "{'msgtype':{'choice':{'list':'a'}}}" << menu << "" << "";
        QTest::newRow("choice not a dictionary") << "{'msgtype':{'choice':['a']}}" << plain << "" << "";
        QTest::newRow("msgtype not a dictionary") << "{'msgtype':'choice'}" << plain << "" << "";
        // imageName is read from the top level of the ext, not from inside order, and the number
        // 12 becomes the text "12"; the unknown key 'x' is ignored.
        QTest::newRow("order card") << "{'imageName':'p.png','msgtype':{'order':{'title':'T','order_title':'O','desc':'D','price':12,'x':'y'}}}"
                                    << card << "" << "order|T|O|D|12|p.png";
        // Fields of the wrong type read as empty strings, but the card still exists because order
        // is a dictionary.
        QTest::newRow("order fields of other types") << "{'msgtype':{'order':{'title':{'a':1},'desc':null,'price':[1]}}}"
                                                     << card << "" << "order|||||";
        // A track card leaves orderTitle empty even though order_title is given, and the price
        // text '9.9' is kept as written.
        QTest::newRow("track card") << "{'msgtype':{'track':{'title':'T','order_title':'O','desc':'D','price':'9.9'}}}"
                                    << card << "" << "track|T||D|9.9|";
        // An order that is not a dictionary does not make an order card; the track dictionary is
        // read instead.
        QTest::newRow("order not a dictionary, track used") << "{'msgtype':{'order':'x','track':{'title':'T'}}}"
                                                            << card << "" << "track|T||||";
        // Any msgtype dictionary without a choice is a card, here a track card with every field
        // empty.
        QTest::newRow("empty card") << "{'msgtype':{}}" << card << "" << "track|||||";
        QTest::newRow("transfer hint") << "{'weichat':{'ctrlType':'TransferToKfHint','ctrlArgs':{'label':'转人工'}}}"
                                       << transfer << "" << "";
        QTest::newRow("invitation") << "{'weichat':{'ctrlType':'inviteEnquiry'}}" << invitation << "" << "";
        // ctrlType must be a text; null, a number or a weichat that is not a dictionary all fall
        // back to plain.
        QTest::newRow("ctrlType null") << "{'weichat':{'ctrlType':null}}" << plain << "" << "";
        QTest::newRow("ctrlType a number") << "{'weichat':{'ctrlType':1}}" << plain << "" << "";
        QTest::newRow("weichat not a dictionary") << "{'weichat':'TransferToKfHint'}" << plain << "" << "";
        // msgtype is looked at before weichat, so a choice makes the message a menu even next to
        // an invitation ctrlType.
        QTest::newRow("menu wins over weichat") << "{'weichat':{'ctrlType':'inviteEnquiry'},'msgtype':{'choice':{}}}"
                                                << menu << "" << "";
    }

    // Every is* reader must be true for its own kind only, so the readers can never disagree with
    // textKind on the same ext.
    void extShapes()
    {
        QFETCH(QString, extJson);
        QFETCH(int, kind);
        QFETCH(QString, menu);
        QFETCH(QString, card);
        const std::optional<QJsonObject> e = extJson.isEmpty() ? std::nullopt : ext(extJson.toUtf8().constData());
        QCOMPARE(int(textKind(e)), kind);
        QCOMPARE(isMenuMessage(e), kind == int(TextKind::Menu));
        QCOMPARE(isCardMessage(e), kind == int(TextKind::Card));
        QCOMPARE(isTransferMessage(e), kind == int(TextKind::TransferHint));
        QCOMPARE(isSatisfactionMessage(e), kind == int(TextKind::SatisfactionInvitation));
        QCOMPARE(menuText(e), menu);
        const std::optional<CardFields> fields = cardFields(e);
        QCOMPARE(fields.has_value(), !card.isEmpty());
        // The fields are joined in the same order as the card column, starting with "order" or
        // "track" from isOrder.
        if (fields) {
            const QString got = QStringList{fields->isOrder ? u"order"_s : u"track"_s, fields->title, fields->orderTitle,
                                            fields->desc, fields->price, fields->imageName}
                                    .join(u'|');
            QCOMPARE(got, card);
        }
    }

    // The flags read like every boolean of the application: a text by its
    // first sign, zeros skipped, then a letter or digit.
    void flagsReadAsBooleans_data()
    {
        // For example '00y' is set because the zeros are skipped before the y, while '0.5' and
        // '-0' are not set. The twenty-digit text is set even though it overflows any integer.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("set");
        const struct { const char *value; bool set; } cases[] = {
            {"true", true}, {"false", false}, {"1", true}, {"0", false}, {"2.5", true}, {"null", false},
            {"'YES'", true}, {"'no'", false}, {"' 1 '", true}, {"'0'", false}, {"''", false},
            // A text that is not a whole number still counts from its first digit or letter.
            {"'1abc'", true}, {"'+t'", true}, {"'00y'", true}, {"'99999999999999999999'", true},
            {"'0.5'", false}, {"'-0'", false}, {"{}", false},
        };
        // Each row is named by its JSON value, so a failing row reports the value that failed.
        for (const auto &c : cases)
            QTest::newRow(c.value) << QString::fromLatin1(c.value) << c.set;
    }
    void flagsReadAsBooleans()
    {
        QFETCH(QString, value);
        QFETCH(bool, set);
        // The value is put into the ext without quotes, so true, 2.5, null and {} stay those JSON
        // types while the quoted cases arrive as texts. hasTransfer and isPlayed must give the
        // same answer for each value.
        QCOMPARE(hasTransfer(ext(u"{'hasTransfer':%1}"_s.arg(value).toUtf8().constData())), set);
        QCOMPARE(isPlayed(ext(u"{'isPlayed':%1}"_s.arg(value).toUtf8().constData())), set);
    }

    void controlFlags()
    {
        // No ext at all reads as no transfer.
        QVERIFY(!hasTransfer(std::nullopt));
        QVERIFY(hasTransfer(ext("{'hasTransfer':true}")));
        QVERIFY(!hasTransfer(ext("{'hasTransfer':false}")));
        // The answer depends only on the enable key being present in weichat: a null value counts,
        // a missing key does not.
        QVERIFY(isInvitationAnswered(ext("{'weichat':{'enable':null}}")));
        QVERIFY(!isInvitationAnswered(ext("{'weichat':{}}")));
        QCOMPARE(*ctrlArgs(ext("{'weichat':{'ctrlArgs':{'a':'1'}}}")), test_support::json("{'a':'1'}"));
        // ctrlArgs gives a value only when ctrlArgs is a dictionary.
        QVERIFY(!ctrlArgs(ext("{'weichat':{'ctrlArgs':'a'}}")));
        // menuItems turns the number 3 into the text "3", as menuText does.
        QCOMPARE(menuItems(ext("{'msgtype':{'choice':{'list':['x',3]}}}")), (QStringList{u"x"_s, u"3"_s}));
    }

    void getWeiChatByQueueType_data()
    {
        // saleType 0 gives the queue "shouqian", 1 gives "shouhou", 2 gives a weichat block
        // without queueName, and any other value, negative ones included, gives no ext at all,
        // which the queue column writes as "-".
        QTest::addColumn<qint64>("saleType");
        QTest::addColumn<QString>("queue"); // "-" for no ext
        QTest::newRow("pre-sale") << qint64(0) << "shouqian";
        QTest::newRow("after-sale") << qint64(1) << "shouhou";
        QTest::newRow("no queue") << qint64(2) << "";
        QTest::newRow("other") << qint64(3) << "-";
        QTest::newRow("negative") << qint64(-1) << "-";
    }

    void getWeiChatByQueueType()
    {
        QFETCH(qint64, saleType);
        QFETCH(QString, queue);
        const std::optional<QJsonObject> weiChat = getWeiChat(saleType, u"客户"_s);
        QCOMPARE(weiChat.has_value(), queue != u"-");
        if (!weiChat)
            return;
        const QJsonObject block = weiChat->value(u"weichat"_s).toObject();
        // With saleType 2 the queueName key must be absent, not present with an empty value.
        QCOMPARE(block.contains(u"queueName"_s), !queue.isEmpty());
        QCOMPARE(block.value(u"queueName"_s).toString(), queue);
        const QJsonObject visitor = block.value(u"visitor"_s).toObject();
        // QJsonObject::keys lists keys sorted, so this pins the six visitor keys and not the order
        // they are sent in; sendingFillsTheVisitorExtAndCodes checks that order.
        QCOMPARE(visitor.keys(), (QStringList{u"companyName"_s, u"email"_s, u"phone"_s, u"qq"_s, u"trueName"_s,
                                             u"userNickname"_s}));
        QCOMPARE(visitor.value(u"trueName"_s).toString(), u"客户"_s);
        // The qq value is fixed at "10000", while trueName and userNickname both take the name
        // passed in.
        QCOMPARE(visitor.value(u"qq"_s).toString(), u"10000"_s);
        QCOMPARE(visitor.value(u"userNickname"_s).toString(), u"客户"_s);
        // Even with an empty name, the nickname is filled in with something.
        QVERIFY(!getUserInfoAttribute({}).value(u"userNickname"_s).toString().isEmpty());
    }

    void modelsOfEachBodyType()
    {
        ImClientLogin();
        platform::ImClient &client = m_chat.visitor();

        // Text: codes become emoji.
        const MessageModelPtr text = MessageModelManager::modelWithMessage(received(textBody(u"[):] ok [:d]"_s)), &client);
        QCOMPARE(text->type, 1);
        QVERIFY(!text->isSender);
        QCOMPARE(text->content, u"😊 ok [:d]"_s);
        QCOMPARE(text->username, u"yllgiaxk6"_s);
        // A message received as delivered reports type 1 for text and storedStatus 2.
        QCOMPARE(text->storedStatus, 2);

        // Location.
        platform::ImMessageBody location;
        location.type = platform::kImBodyLocation;
        location.address = u"上海"_s;
        location.latitude = 31.2;
        location.longitude = 121.5;
        const MessageModelPtr place = MessageModelManager::modelWithMessage(received(location), &client);
        QCOMPARE(place->address, u"上海"_s);
        QCOMPARE(place->latitude, 31.2);

        // The id and the delivery state read through.
        const platform::ImMessagePtr message = received(textBody(u"x"_s));
        const MessageModelPtr model = MessageModelManager::modelWithMessage(message, &client);
        message->deliveryState = platform::kImFailed;
        QCOMPARE(model->status(), 3);
        QCOMPARE(model->messageId(), message->messageId);

        // A picture that cannot be decoded is a null image, not a crash.
        platform::ImMessageBody picture;
        picture.type = platform::kImBodyImage;
        // The thumbnail path names a file in the fixture folder that is never written.
        picture.thumbnailLocalPath = m_chat.folder(u"missing.jpg"_s);
        picture.remotePath = u"http://127.0.0.1/Vlk/im/files/x"_s;
        const MessageModelPtr image = MessageModelManager::modelWithMessage(received(picture), &client);
        QVERIFY(image->thumbnailImage().isNull());
        QCOMPARE(image->imageRemoteURL, QUrl(u"http://127.0.0.1/Vlk/im/files/x"_s));
    }

    // A camera's photo sent as it is: its thumbnail is decoded at the
    // thumbnail's size, never whole (the reader may not hold the whole
    // picture here), and both are turned as the camera stored them.
    void aCameraPhotoIsTurnedAndItsThumbnailDecodedSmall()
    {
        ImClientLogin();
        platform::ImClient &client = m_chat.visitor();
        // The camera photo is written to disk first, because the send reads the picture from
        // localPath.
        QFile photo(m_chat.folder(u"photo.jpg"_s));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(test_support::cameraPhoto(QSize(4000, 3000), 6)); // red on the left, a quarter turn clockwise
        photo.close();
        const auto isRed = [](QRgb pixel) { return qRed(pixel) > 200 && qBlue(pixel) < 60; };
        const auto isBlue = [](QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 60; };

        auto message = std::make_shared<platform::ImMessage>();
        message->to = QString::fromLatin1(chat_test::kAgent);
        platform::ImMessageBody body;
        body.type = platform::kImBodyImage;
        body.localPath = photo.fileName();
        message->bodies = {body};
        // Whole, the photo needs 4000 × 3000 × 4 bytes, 48,000,000 bytes or about 46 MiB. With the
        // limit at 16 MiB, the send can succeed only if it decodes at the smaller thumbnail size.
        // The old limit is put back straight after.
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(16); // MiB: the photo whole takes 46
        client.asyncSendMessage(message);
        QImageReader::setAllocationLimit(limit);
        const platform::ImMessageBody &sent = message->bodies.at(0);
        // The stored 4000 × 3000 picture is reported turned as 3000 × 4000, and the thumbnail, one
        // twentieth of that, is 150 × 200.
        QCOMPARE(sent.size, QSizeF(3000, 4000));
        QCOMPARE(sent.thumbnailSize, QSizeF(150, 200));
        const QImage thumbnail = readPictureFile(sent.thumbnailLocalPath);
        QCOMPARE(thumbnail.size(), QSize(150, 200));
        // After the quarter turn clockwise the red that was on the left is on top, so a point near
        // the top is red and one near the bottom is blue.
        QVERIFY(isRed(thumbnail.pixel(75, 40)) && isBlue(thumbnail.pixel(75, 160)));

        // The limit is back to its old value here, so the whole picture can be decoded and checked
        // for the same turn.
        const QImage whole = readPictureFile(photo.fileName());
        QCOMPARE(whole.size(), QSize(3000, 4000));
        QVERIFY(isRed(whole.pixel(1500, 800)) && isBlue(whole.pixel(1500, 3200)));
        // The test passes only once the client reports idle after the send.
        QVERIFY(m_chat.waitIdle(client));
    }

    void voiceMessagesAndTheirPlayedMark()
    {
        ImClientLogin();
        platform::ImClient &client = m_chat.visitor();
        platform::ImMessageBody voice;
        voice.type = platform::kImBodyVoice;
        voice.duration = 12;
        voice.remotePath = u"r"_s;

        // With only "weichat": not played, the ext unchanged.
        const platform::ImMessagePtr withExt = received(voice, test_support::json("{'weichat':{'visitor':{}}}"));
        const MessageModelPtr first = MessageModelManager::modelWithMessage(withExt, &client);
        QVERIFY(!first->isPlayed);
        QCOMPARE(first->time, 12);
        QCOMPARE(*withExt->ext, test_support::json("{'weichat':{'visitor':{}}}"));

        // Without any ext: {"isPlayed": false}, kept in the store.
        m_chat.service().sendAttachment(chat_test::appKey(), u"yllgiaxk6"_s, u"VISITOR1"_s, platform::kImBodyVoice,
                                        "#!AMR\n", u"a"_s, 3);
        QTRY_VERIFY(client.conversationForChatter(u"yllgiaxk6"_s).latestMessage());
        const platform::ImMessagePtr stored = client.conversationForChatter(u"yllgiaxk6"_s).latestMessage();
        // The stored message has no ext until a model is built from it; building the model then
        // writes {"isPlayed": false} into both the message and the client's store, so this check
        // must come before modelWithMessage.
        QVERIFY(!stored->ext);
        QVERIFY(!MessageModelManager::modelWithMessage(stored, &client)->isPlayed);
        QCOMPARE(*stored->ext, test_support::json("{'isPlayed':false}"));
        QCOMPARE(client.store().message(stored->messageId).value(u"ext"_s).toObject(),
                 test_support::json("{'isPlayed':false}"));

        const MessageModelPtr played =
            MessageModelManager::modelWithMessage(received(voice, test_support::json("{'isPlayed':true}")), &client);
        QVERIFY(played->isPlayed);
    }

    void sendingFillsTheVisitorExtAndCodes()
    {
        ImClientLogin();
        platform::ImClient &client = m_chat.visitor();
        // The thumbs-up is turned into its text code "[(D)]" before sending; saleType 2 gives a
        // weichat block without queueName.
        const platform::ImMessagePtr text = ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
            u"好👍"_s, u"yllgiaxk6"_s, false, false, getWeiChat(2, u"客户"_s), &client);
        QCOMPARE(text->firstBody()->text, u"好[(D)]"_s);
        QCOMPARE(text->to, u"yllgiaxk6"_s);
        QVERIFY(!text->ext->value(u"weichat"_s).toObject().contains(u"queueName"_s));
        // A message this client sent gives a model marked as sender.
        QVERIFY(MessageModelManager::modelWithMessage(text, &client)->isSender);
        // The description reaches the service with its keys in the listed
        // order (a JSON object of Qt's would list them sorted).
        QTRY_COMPARE(m_chat.service().messagesTo(u"yllgiaxk6"_s).size(), 1);
        const QString sent = m_chat.service().lastFrameText();
        const QStringList order{u"\"visitor\""_s, u"\"trueName\""_s, u"\"qq\""_s, u"\"phone\""_s,
                                u"\"companyName\""_s, u"\"userNickname\""_s, u"\"email\""_s};
        // Each key must appear after the one before it. The first, "visitor", must start past
        // index 0, since the frame begins before it.
        qsizetype at = 0;
        for (const QString &key : order) {
            const qsizetype next = sent.indexOf(key, at);
            QVERIFY2(next > at, qPrintable(key + u" in "_s + sent));
            at = next;
        }

        const platform::ImMessagePtr location =
            ChatSendHelper::sendLocationLatitude_longitude_address_toUsername_isChatGroup_requireEncryption_ext(
                1, 2, u"here"_s, u"yllgiaxk6"_s, false, false, std::nullopt, &client);
        QVERIFY(!location->ext);
        QVERIFY(ChatMessageExtKeys::isPlayed(std::nullopt) == false);
        QTRY_COMPARE(m_chat.service().messagesTo(u"yllgiaxk6"_s).size(), 2);
        // The second frame the service received, the location, carries no ext key at all.
        QVERIFY(!m_chat.service().messagesTo(u"yllgiaxk6"_s).at(1).toObject().contains(u"ext"_s));
        QVERIFY(m_chat.waitIdle(client));
    }

    void emojiCodes()
    {
        const QString smile = Emoji::emojiWithCode(0x1F60A), grin = Emoji::emojiWithCode(0x1F603);
        const QString thumb = Emoji::emojiWithCode(0x1F44D);
        // Faces become their text codes: the smiling face becomes "[):]" and the thumbs-up becomes
        // "[(D)]".
        QCOMPARE(ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(u"hi"_s + smile + thumb), u"hi[):][(D)]"_s);
        QCOMPARE(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(u"[):][:D]x"_s), smile + grin + u"x"_s);
        // An empty input gives an empty text that is not null, and so does a QVariant that is not
        // text.
        QCOMPARE(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(QString()), u""_s);
        QVERIFY(!ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(QString()).isNull());
        QCOMPARE(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(QVariant(42)), u""_s);
        // Lowercase "[:d]", the unknown "[hi]" and the unclosed "[:D" are all left untouched.
        QCOMPARE(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(u"[:d] [hi] [:D"_s), u"[:d] [hi] [:D"_s);

        const QStringList faces = Emoji::allEmoji();
        // allEmoji lists 35 faces, beginning with the smiling face.
        QCOMPARE(faces.size(), 35);
        QCOMPARE(faces.first(), smile);
        // Entries 29 and 30 are pinned in both allEmoji and conversionOrder, so swapping those two
        // neighbours in either list is caught.
        QCOMPARE(faces.at(29), Emoji::emojiWithCode(0x1F60D));
        QCOMPARE(faces.at(30), Emoji::emojiWithCode(0x1F61A));
        const auto order = ConvertToCommonEmoticonsHelper::conversionOrder();
        QCOMPARE(QString::fromLatin1(order.at(29).textCode), u"[(})]"_s);
        QCOMPARE(QString::fromLatin1(order.at(30).textCode), u"[({)]"_s);
        // Every face goes there and back.
        const QString all = faces.join(u' ');
        QCOMPARE(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(
                     ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(all)),
                 all);
        QCOMPARE(EmojiEmoticons::grinningFace(), Emoji::emojiWithCode(0x1F600));
        QCOMPARE(EmojiEmoticons::personWithFoldedHands(), Emoji::emojiWithCode(0x1F64F));
    }

    void stringsTable()
    {
        QCOMPARE(chat::localizedString("message.noMessage"), u"暂无消息记录"_s);
        // A missing key gives an empty text that is not null.
        QCOMPARE(chat::localizedString("no.such.key"), u""_s);
        QVERIFY(!chat::localizedString("no.such.key").isNull());
        // Of the numbers in 9:05 on 4 June 2016, only the minute contains a 5, so each date
        // pattern text8 to text13 must show the minutes.
        const QDateTime sample(QDate(2016, 6, 4), QTime(9, 5));
        for (int i = 8; i <= 13; ++i) {
            const QString pattern = chat::localizedString(u"NSDateCategory.text%1"_s.arg(i));
            QVERIFY2(sample.toString(pattern).contains(u'5'), qPrintable(pattern));
        }
        // Each of these keys must be present in the table with a non-empty text.
        for (const char *key : {"copy", "delete", "send", "receiveCmd", "transferToKf.fail", "message.thumImageFail",
                                "message.downloadingAudio", "message.camera", "satisfaction.message"})
            QVERIFY2(!chat::localizedString(key).isEmpty(), key);
    }

private:
    // Signs the visitor in through the fixture and fails the running test if that does not
    // succeed.
    void ImClientLogin() { QVERIFY(m_chat.signInVisitor()); }
};

// QTEST_MAIN provides main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestChatModel)
#include "tst_chat_model.moc"
