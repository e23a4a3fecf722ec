/*
 * Converts chat messages and their bodies to JSON records and back. record() writes either the
 * full store form or the smaller wire form, depending on a withLocal flag. messageFromRecord and
 * bodyFromRecord read either form. Their anonymous helpers read each field on its own, so a
 * missing or mistyped field falls back to a default instead of failing the whole record.
 * isCommandRecord checks a raw record without building a message.
 */
#include "platform/services/im/im_message.h"

#include "platform/core/values.h"

#include <QJsonArray>

#include <limits>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

// Any value that is not a JSON string, including a number or null, yields an empty string; nothing
// is converted.
QString str(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    return v.isString() ? v.toString() : QString();
}

// Only a JSON number is accepted; a numeric string such as "12" gives the fallback.
double num(const QJsonObject &o, const char *key, double fallback = 0)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    return v.isDouble() ? v.toDouble() : fallback;
}

// A whole number of a record: a number, truncated toward zero and held to the
// range (a record comes from the wire too, so any double may arrive).
qint64 whole(const QJsonObject &o, const char *key, qint64 fallback = 0)
{
    const QJsonValue v = o.value(QLatin1StringView(key));
    return v.isDouble() ? truncateToInt64(v.toDouble()) : fallback;
}

// Clamps the qint64 reading to int, so a wire value such as 1e12 becomes INT_MAX instead of
// wrapping on the cast.
int smallWhole(const QJsonObject &o, const char *key, int fallback = 0)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), whole(o, key, fallback),
                      qint64(std::numeric_limits<int>::max())));
}

// Values outside 0 to 3, such as 7 or -1, give the fallback, as does a missing or non-numeric
// field.
int state(const QJsonObject &o, const char *key, int fallback)
{
    const int value = smallWhole(o, key, fallback);
    return value >= 0 && value <= 3 ? value : fallback;
}

} // namespace

// Writes only the fields that fit the body's type. Any type other than text, command or location,
// including an unknown number, is written as an attachment. withLocal adds the paths and download
// states that belong to this device only.
QJsonObject bodyRecord(const ImMessageBody &body, bool withLocal)
{
    QJsonObject o{{u"type"_s, body.type}};
    switch (body.type) {
    case kImBodyText:
        o.insert(u"text"_s, body.text);
        break;
    case kImBodyCommand:
        o.insert(u"action"_s, body.action);
        break;
    case kImBodyLocation:
        o.insert(u"latitude"_s, body.latitude);
        o.insert(u"longitude"_s, body.longitude);
        o.insert(u"address"_s, body.address);
        break;
    default:
        o.insert(u"remotePath"_s, body.remotePath);
        o.insert(u"thumbnailRemotePath"_s, body.thumbnailRemotePath);
        o.insert(u"displayName"_s, body.displayName);
        // On reading, whole() truncates and clamps this number back to qint64.
        o.insert(u"fileLength"_s, double(body.fileLength));
        o.insert(u"width"_s, body.size.width());
        o.insert(u"height"_s, body.size.height());
        o.insert(u"thumbnailWidth"_s, body.thumbnailSize.width());
        o.insert(u"thumbnailHeight"_s, body.thumbnailSize.height());
        o.insert(u"duration"_s, body.duration);
        if (withLocal) {
            o.insert(u"localPath"_s, body.localPath);
            o.insert(u"thumbnailLocalPath"_s, body.thumbnailLocalPath);
            o.insert(u"downloadState"_s, body.downloadState);
            o.insert(u"thumbnailDownloadState"_s, body.thumbnailDownloadState);
        }
        break;
    }
    return o;
}

// Reads every field whatever the type, so a text body comes back with empty attachment and
// location fields. Download states default to downloaded when absent or out of range.
ImMessageBody bodyFromRecord(const QJsonObject &o)
{
    ImMessageBody body;
    // An absent type gives a text body; an unknown number is kept as it is.
    body.type = smallWhole(o, "type", kImBodyText);
    body.text = str(o, "text");
    body.action = str(o, "action");
    body.localPath = str(o, "localPath");
    body.remotePath = str(o, "remotePath");
    body.displayName = str(o, "displayName");
    body.fileLength = whole(o, "fileLength");
    body.downloadState = state(o, "downloadState", kImDownloaded);
    body.thumbnailLocalPath = str(o, "thumbnailLocalPath");
    body.thumbnailRemotePath = str(o, "thumbnailRemotePath");
    body.thumbnailDownloadState = state(o, "thumbnailDownloadState", kImDownloaded);
    body.size = QSizeF(num(o, "width"), num(o, "height"));
    body.thumbnailSize = QSizeF(num(o, "thumbnailWidth"), num(o, "thumbnailHeight"));
    body.duration = smallWhole(o, "duration");
    body.latitude = num(o, "latitude");
    body.longitude = num(o, "longitude");
    body.address = str(o, "address");
    return body;
}

// Shared by storeRecord and wireRecord. The wire form leaves out chatter, read flag, delivery
// state, group sender and encryption flag, as well as the local body fields.
static QJsonObject record(const ImMessage &m, bool withLocal)
{
    QJsonArray bodies;
    for (const ImMessageBody &body : m.bodies)
        bodies.append(bodyRecord(body, withLocal));
    QJsonObject o{{u"msgId"_s, m.messageId},       {u"from"_s, m.from},       {u"to"_s, m.to},
                  {u"timestamp"_s, double(m.timestamp)}, {u"isGroup"_s, m.isGroup}, {u"bodies"_s, bodies}};
    // ext is written only when present, so an absent ext and an empty object stay distinct after a
    // round trip.
    if (m.ext)
        o.insert(u"ext"_s, *m.ext);
    if (withLocal) {
        o.insert(u"chatter"_s, m.conversationChatter);
        o.insert(u"isRead"_s, m.isRead);
        o.insert(u"state"_s, m.deliveryState);
        o.insert(u"groupSender"_s, m.groupSenderName);
        o.insert(u"encrypted"_s, m.requireEncryption);
    }
    return o;
}

QJsonObject storeRecord(const ImMessage &message)
{
    return record(message, true);
}

QJsonObject wireRecord(const ImMessage &message)
{
    return record(message, false);
}

ImMessage messageFromRecord(const QJsonObject &o)
{
    ImMessage m;
    m.messageId = str(o, "msgId");
    m.from = str(o, "from");
    m.to = str(o, "to");
    m.conversationChatter = str(o, "chatter");
    // Truncated toward zero and clamped, so 1500.9 reads as 1500.
    m.timestamp = whole(o, "timestamp");
    m.isRead = o.value(u"isRead"_s).toBool();
    m.isGroup = o.value(u"isGroup"_s).toBool();
    m.groupSenderName = str(o, "groupSender");
    m.requireEncryption = o.value(u"encrypted"_s).toBool();
    // Defaults to delivered, not the struct's delivering, so a wire record without a state reads
    // as delivered. Unlike download states, no range check applies here.
    m.deliveryState = smallWhole(o, "state", kImDelivered);
    // Entries that are not objects are skipped, so the body list can be shorter than the array.
    for (const QJsonValue &body : o.value(u"bodies"_s).toArray()) {
        if (body.isObject())
            m.bodies.append(bodyFromRecord(body.toObject()));
    }
    const QJsonValue ext = o.value(u"ext"_s);
    if (ext.isObject())
        m.ext = ext.toObject();
    return m;
}

bool isCommandRecord(const QJsonObject &record)
{
    // The first body is the first object of the list, as messageFromRecord
    // reads it.
    for (const QJsonValue &body : record.value(u"bodies"_s).toArray()) {
        // Only the first object entry decides; a record with no object bodies is not a command,
        // matching ImMessage::isCommand on an empty body list.
        if (body.isObject())
            return smallWhole(body.toObject(), "type", kImBodyText) == kImBodyCommand;
    }
    return false;
}

} // namespace platform
