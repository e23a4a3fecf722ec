#pragma once
// Building and queueing the chat's outgoing messages (`ChatSendHelper`), the
// picture options they use (`ChatImageOptions`), and the ext the visitor's
// messages carry: the visitor description and `getWeiChat`.

#include "platform/services/im/im_message.h"

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class ImClient;
}

class ChatImageOptions
{
public:
    [[nodiscard]] double compressionQuality() const { return m_compressionQuality; }
    void setCompressionQuality(double quality) { m_compressionQuality = quality; }

private:
    double m_compressionQuality = 1.0;
};

// Each send builds a message to `username` with the given flags and ext (none
// allowed), hands it to the client's asynchronous send and returns the queued
// message; the outcome comes through the client's message-sent callback.
// The client is the shared one unless given.
class ChatSendHelper
{
public:
    using Ext = std::optional<QJsonObject>;

    static platform::ImMessagePtr sendTextMessageWithString_toUsername_isChatGroup_requireEncryption_ext(
        const QString &text, const QString &username, bool isChatGroup, bool requireEncryption, const Ext &ext,
        platform::ImClient *client = nullptr);
    // The picture is kept as "image.jpg" at compression quality 0.6; the
    // client makes the thumbnail.
    static platform::ImMessagePtr sendImageMessageWithImage_toUsername_isChatGroup_requireEncryption_ext(
        const QImage &image, const QString &username, bool isChatGroup, bool requireEncryption, const Ext &ext,
        platform::ImClient *client = nullptr);
    // `voice` / `video`: an attachment body (local file and, for voice, its
    // duration in seconds).
    static platform::ImMessagePtr sendVoice_toUsername_isChatGroup_requireEncryption_ext(
        const platform::ImMessageBody &voice, const QString &username, bool isChatGroup, bool requireEncryption,
        const Ext &ext, platform::ImClient *client = nullptr);
    static platform::ImMessagePtr sendVideo_toUsername_isChatGroup_requireEncryption_ext(
        const platform::ImMessageBody &video, const QString &username, bool isChatGroup, bool requireEncryption,
        const Ext &ext, platform::ImClient *client = nullptr);
    static platform::ImMessagePtr sendLocationLatitude_longitude_address_toUsername_isChatGroup_requireEncryption_ext(
        double latitude, double longitude, const QString &address, const QString &username, bool isChatGroup,
        bool requireEncryption, const Ext &ext, platform::ImClient *client = nullptr);
    static platform::ImMessagePtr sendMessage_messageBody_isChatGroup_requireEncryption_ext(
        const QString &username, const platform::ImMessageBody &body, bool isChatGroup, bool requireEncryption,
        const Ext &ext, platform::ImClient *client = nullptr);

    // Bodies around a file.
    [[nodiscard]] static platform::ImMessageBody voiceBody(const QString &path, int durationSeconds,
                                                           const QString &displayName = QStringLiteral("audio"));
    [[nodiscard]] static platform::ImMessageBody videoBody(const QString &path,
                                                           const QString &displayName = QStringLiteral("video.mp4"));
};

// The visitor description of the visitor's messages, keys "trueName", "qq",
// "phone", "companyName", "userNickname" (`nickname`, or a sample name when
// empty) and "email".
[[nodiscard]] QJsonObject getUserInfoAttribute(const QString &nickname);
// The description's keys in the order its readers expect them.
[[nodiscard]] QStringList visitorDescriptionKeys();
// The order in which the visitor's ext is written when sent: "visitor", then
// "queueName", then the description's keys (a JSON object keeps none).
[[nodiscard]] QStringList extKeyOrder();
// {"weichat": {"visitor": ..., "queueName": ...}} by queue type: 0
// "shouqian", 1 "shouhou", 2 no queue name; any other type: no ext at all.
[[nodiscard]] std::optional<QJsonObject> getWeiChat(qint64 saleType, const QString &nickname);
