/*
 * Builds outgoing chat messages of each body type and passes them to an IM client, along with the
 * sample visitor description and queue choice that go into a message's ext. Every typed sender
 * fills a platform::ImMessageBody and funnels into
 * sendMessage_messageBody_isChatGroup_requireEncryption_ext. That function wraps the body in a
 * message, sets the ext key order on the client and returns what asyncSendMessage gives back.
 * getWeiChat assembles the "weichat" block from getUserInfoAttribute, whose keys come from
 * visitorDescriptionKeys, the same list that extKeyOrder appends after "visitor" and "queueName".
 */
#include "chat/model/chat_send_helper.h"

#include "chat/model/chat_message_ext_keys.h"
#include "chat/model/emoji.h"
#include "platform/services/im/im_client.h"

#include <QFile>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

constexpr double kImageCompressionQuality = 0.6;
constexpr char kImageDisplayName[] = "image.jpg";

// Sample values of the visitor description.
constexpr char kSamplePhone[] = "13800000000";
constexpr char kSampleCompany[] = "微理财演示公司";
constexpr char kSampleName[] = "访客";
constexpr char kSampleEmail[] = "visitor@vlicai.example";

// A null client means the shared one, so callers may pass nullptr to every sender.
platform::ImClient &clientOr(platform::ImClient *client)
{
    return client ? *client : platform::ImClient::shared();
}

} // namespace

platform::ImMessagePtr ChatSendHelper::sendMessage_messageBody_isChatGroup_requireEncryption_ext(
    const QString &username, const platform::ImMessageBody &body, bool isChatGroup, bool requireEncryption,
    const Ext &ext, platform::ImClient *client)
{
    auto message = std::make_shared<platform::ImMessage>();
    // The recipient also names the conversation, and each message carries exactly the one body
    // given.
    message->to = username;
    message->conversationChatter = username;
    message->bodies = {body};
    message->isGroup = isChatGroup;
    message->requireEncryption = requireEncryption;
    message->ext = ext;
    platform::ImClient &im = clientOr(client);
    // The agents' side reads the visitor description in its listed order.
    // Given with every send (a shared list: no copy), so that whichever
    // client sends, a new one after a restart included, writes it so.
    im.setKeyOrder(extKeyOrder());
    return im.asyncSendMessage(message);
}

platform::ImMessagePtr ChatSendHelper::sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
    const QString &text, const QString &username, bool isChatGroup, bool requireEncryption, const Ext &ext,
    platform::ImClient *client)
{
    platform::ImMessageBody body;
    body.type = platform::kImBodyText;
    body.text = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(text);
    return sendMessage_messageBody_isChatGroup_requireEncryption_ext(username, body, isChatGroup, requireEncryption,
                                                                     ext, client);
}

platform::ImMessagePtr ChatSendHelper::sendImageMessageWithImage_toUsername_isChatGroup_requireEncryption_ext(
    const QImage &image, const QString &username, bool isChatGroup, bool requireEncryption, const Ext &ext,
    platform::ImClient *client)
{
    ChatImageOptions options;
    // The quality 0.6 becomes 60 on the JPEG encoder's 0 to 100 scale below.
    options.setCompressionQuality(kImageCompressionQuality);
    platform::ImClient &im = clientOr(client);
    platform::ImMessageBody body;
    body.type = platform::kImBodyImage;
    body.displayName = QString::fromLatin1(kImageDisplayName);
    // The file path comes from the same client that will send, which is why &im rather than client
    // is passed on below.
    body.localPath = im.newFilePath(u".jpg"_s);
    body.size = image.size();
    // A picture that cannot be kept leaves no file: the send then fails.
    if (body.localPath.isEmpty() || !image.save(body.localPath, "JPEG", int(options.compressionQuality() * 100)))
        QFile::remove(body.localPath);
    else
        QFile::setPermissions(body.localPath, QFile::ReadOwner | QFile::WriteOwner);
    return sendMessage_messageBody_isChatGroup_requireEncryption_ext(username, body, isChatGroup, requireEncryption,
                                                                     ext, &im);
}

platform::ImMessagePtr ChatSendHelper::sendVoice_toUsername_isChatGroup_requireEncryption_ext(
    const platform::ImMessageBody &voice, const QString &username, bool isChatGroup, bool requireEncryption,
    const Ext &ext, platform::ImClient *client)
{
    // The copy keeps the caller's path, duration and length, and the type is forced to voice
    // whatever the given body said.
    platform::ImMessageBody body = voice;
    body.type = platform::kImBodyVoice;
    return sendMessage_messageBody_isChatGroup_requireEncryption_ext(username, body, isChatGroup, requireEncryption,
                                                                     ext, client);
}

platform::ImMessagePtr ChatSendHelper::sendVideo_toUsername_isChatGroup_requireEncryption_ext(
    const platform::ImMessageBody &video, const QString &username, bool isChatGroup, bool requireEncryption,
    const Ext &ext, platform::ImClient *client)
{
    platform::ImMessageBody body = video;
    body.type = platform::kImBodyVideo;
    return sendMessage_messageBody_isChatGroup_requireEncryption_ext(username, body, isChatGroup, requireEncryption,
                                                                     ext, client);
}

platform::ImMessagePtr
ChatSendHelper::sendLocationLatitude_longitude_address_toUsername_isChatGroup_requireEncryption_ext(
    double latitude, double longitude, const QString &address, const QString &username, bool isChatGroup,
    bool requireEncryption, const Ext &ext, platform::ImClient *client)
{
    platform::ImMessageBody body;
    body.type = platform::kImBodyLocation;
    body.latitude = latitude;
    body.longitude = longitude;
    body.address = address;
    return sendMessage_messageBody_isChatGroup_requireEncryption_ext(username, body, isChatGroup, requireEncryption,
                                                                     ext, client);
}

platform::ImMessageBody ChatSendHelper::voiceBody(const QString &path, int durationSeconds, const QString &displayName)
{
    platform::ImMessageBody body;
    body.type = platform::kImBodyVoice;
    body.localPath = path;
    body.displayName = displayName;
    body.duration = durationSeconds;
    // The length is read from disk at this moment, so the recording must already be written before
    // the body is built.
    body.fileLength = QFile(path).size();
    return body;
}

platform::ImMessageBody ChatSendHelper::videoBody(const QString &path, const QString &displayName)
{
    platform::ImMessageBody body;
    body.type = platform::kImBodyVideo;
    body.localPath = path;
    body.displayName = displayName;
    body.fileLength = QFile(path).size();
    return body;
}

QJsonObject getUserInfoAttribute(const QString &nickname)
{
    const QStringList keys = visitorDescriptionKeys();
    // Values pair with visitorDescriptionKeys() by position (trueName, qq, phone, companyName,
    // userNickname, email), and the static_assert keeps their count at six; an empty nickname
    // falls back to the sample name.
    const QString values[] = {
        u"客户"_s,
        u"10000"_s,
        QString::fromLatin1(kSamplePhone),
        QString::fromUtf8(kSampleCompany),
        nickname.isEmpty() ? QString::fromUtf8(kSampleName) : nickname,
        QString::fromLatin1(kSampleEmail),
    };
    static_assert(std::size(values) == 6);
    QJsonObject description;
    for (qsizetype i = 0; i < keys.size(); ++i)
        description.insert(keys.at(i), values[i]);
    return description;
}

QStringList visitorDescriptionKeys()
{
    // A function-local static, built once and shared by getUserInfoAttribute and extKeyOrder.
    static const QStringList keys{u"trueName"_s, u"qq"_s, u"phone"_s, u"companyName"_s, u"userNickname"_s, u"email"_s};
    return keys;
}

QStringList extKeyOrder()
{
    using namespace ChatMessageExtKeys;
    // The order is "visitor", "queueName", then the six description keys: eight entries in all.
    static const QStringList order =
        QStringList{QLatin1StringView(kVisitor), QLatin1StringView(kQueueName)} + visitorDescriptionKeys();
    return order;
}

std::optional<QJsonObject> getWeiChat(qint64 saleType, const QString &nickname)
{
    using namespace ChatMessageExtKeys;
    QJsonObject block{{QLatin1StringView(kVisitor), getUserInfoAttribute(nickname)}};
    // Sale type 0 sets the pre-sale queue and 1 the after-sale queue. Type 2 sends the visitor
    // description with no queue, and any other number yields no ext at all.
    switch (saleType) {
    case 0:
        block.insert(QLatin1StringView(kQueueName), QLatin1StringView(kQueuePreSale));
        break;
    case 1:
        block.insert(QLatin1StringView(kQueueName), QLatin1StringView(kQueueAfterSale));
        break;
    case 2:
        break;
    default:
        return std::nullopt;
    }
    // The result is the whole ext, {"weichat": {"visitor": {...}, "queueName": ...}}, ready to
    // pass as a sender's ext.
    return QJsonObject{{QLatin1StringView(kWeichat), block}};
}
