#pragma once
// The messaging client's messages: a sender and addressee, an id, a time in
// milliseconds, a delivery state, bodies (the chat uses the first) and an
// extension dictionary that travels with the message. One live object per
// message id inside a client (ImClient hands out shared pointers).
//
// Records: a message as a JSON object, for the store (every field) and for
// the wire (no local paths, download or delivery states).

#include <QJsonObject>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

// Body types.
enum ImBodyType : int { kImBodyText = 1, kImBodyImage = 2, kImBodyVideo = 3, kImBodyLocation = 4, kImBodyVoice = 5,
                        kImBodyCommand = 6 };
// Delivery states of an outgoing message.
enum ImDeliveryState : int { kImDelivering = 1, kImDelivered = 2, kImFailed = 3 };
// Download states of an attachment or a thumbnail.
enum ImDownloadState : int { kImDownloading = 0, kImDownloaded = 1, kImDownloadFailed = 2 };

// An error of the client or the service; code 1007: the account exists.
struct ImError
{
    enum Code : int {
        kAccountExists = 1007,
        kBadCredentials = 1002,
        kNotLoggedIn = 1003,
        kBadRequest = 1004,
        kRefused = 1005,
        kTimeout = 2001,
        kConnection = 2002,
        kDownload = 2003,
        kTooLarge = 2004,
        kNoKey = 2005,
    };
    int code = 0;
    QString description; // for logs and tests
};
using ImResult = std::optional<ImError>; // empty: success

struct ImMessageBody
{
    int type = kImBodyText;
    QString text;           // text
    QString action;         // command
    // Attachments (image, video, voice): the file here and on the service.
    QString localPath;
    QString remotePath;
    QString displayName;
    qint64 fileLength = 0;
    int downloadState = kImDownloaded;
    // Pictures and videos: the thumbnail here and on the service.
    QString thumbnailLocalPath;
    QString thumbnailRemotePath;
    int thumbnailDownloadState = kImDownloaded;
    QSizeF size;
    QSizeF thumbnailSize;
    // Voice length in seconds.
    int duration = 0;
    // Location.
    double latitude = 0;
    double longitude = 0;
    QString address;

    [[nodiscard]] bool hasAttachment() const
    {
        return type == kImBodyImage || type == kImBodyVideo || type == kImBodyVoice;
    }
};

struct ImMessage
{
    QString messageId;
    QString from;
    QString to;
    // The conversation's other party.
    QString conversationChatter;
    qint64 timestamp = 0; // ms since 1970
    bool isRead = false;
    bool isGroup = false;
    QString groupSenderName;
    bool requireEncryption = false;
    int deliveryState = kImDelivering;
    QList<ImMessageBody> bodies;
    // Absent and empty differ: a voice message without any ext gets one.
    std::optional<QJsonObject> ext;
    // Sent without being kept: the client never writes it to its store, so
    // no conversation reads it, during its send or after (not a record
    // field: it lives only on the object handed to the send).
    bool unstored = false;

    [[nodiscard]] bool isCommand() const { return !bodies.isEmpty() && bodies.first().type == kImBodyCommand; }
    // Written to the store when sent: neither a command nor unstored.
    [[nodiscard]] bool isKept() const { return !isCommand() && !unstored; }
    [[nodiscard]] const ImMessageBody *firstBody() const { return bodies.isEmpty() ? nullptr : &bodies.first(); }
    [[nodiscard]] ImMessageBody *firstBody() { return bodies.isEmpty() ? nullptr : &bodies.first(); }
};
using ImMessagePtr = std::shared_ptr<ImMessage>;

[[nodiscard]] QJsonObject storeRecord(const ImMessage &message);
[[nodiscard]] QJsonObject wireRecord(const ImMessage &message);
// Fields absent or of the wrong type keep their defaults.
[[nodiscard]] ImMessage messageFromRecord(const QJsonObject &record);
[[nodiscard]] QJsonObject bodyRecord(const ImMessageBody &body, bool withLocal);
[[nodiscard]] ImMessageBody bodyFromRecord(const QJsonObject &record);
// Whether a record is a command message's (its first body a command).
[[nodiscard]] bool isCommandRecord(const QJsonObject &record);

} // namespace platform
