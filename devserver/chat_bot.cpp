// The messaging service's bot: the greeting menu and one answer of each kind.
#include "devserver/chat_bot.h"

#include "devserver/chat_service.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace devserver {

using namespace Qt::StringLiterals;

namespace {

// Body type codes for the JSON "type" field. onClientMessage routes on kText and kCommand; answer
// sends the others.
constexpr int kText = 1, kImage = 2, kLocation = 4, kVoice = 5, kCommand = 6;

// The menu items, in the menu's order.
const char *const kItems[] = {"看一段文字", "看一张图片", "听一段语音", "看一段视频", "看一个位置",
                              "看订单卡片", "看浏览足迹", "转人工客服", "评价本次服务"};
// The enumerators index kItems, so their order must match the menu array. item() turns one into
// the menu text that a visitor sends back.
enum Item { TextItem, PictureItem, VoiceItem, VideoItem, LocationItem, OrderItem, TrackItem, TransferItem, RatingItem };

QString item(Item which)
{
    return QString::fromUtf8(kItems[which]);
}

// Encodes through an in-memory buffer. The video frames and their first-frame thumbnail use this.
QByteArray jpeg(const QImage &image, int quality = 80)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Draws a sky gradient, a sun and a ground strip. step and steps place the sun along the width, so
// consecutive video frames show it moving.
QImage picture(QSize size, int step, int steps)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(82, 148, 232));
    sky.setColorAt(1, QColor(190, 220, 250));
    painter.fillRect(image.rect(), sky);
    // A sun that crosses the picture from frame to frame.
    const double t = steps > 1 ? double(step) / (steps - 1) : 0.5;
    const double r = size.height() / 6.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 200, 60));
    // The sun's centre goes from r to width − r, keeping the disc inside the picture. At 480×320,
    // r ≈ 53.3 and t 0.5 put it at x 240.
    painter.drawEllipse(QPointF(r + t * (size.width() - 2 * r), size.height() / 3.0), r, r);
    painter.setBrush(QColor(60, 160, 100));
    painter.drawRect(QRectF(0, size.height() * 0.72, size.width(), size.height() * 0.28));
    return image;
}

// Little-endian writers for the AVI container.
void put32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}
void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}
// A RIFF chunk is a four-character id, a 32-bit little-endian size of the unpadded data, then the
// data. A pad byte follows odd sizes so the next chunk starts on an even offset.
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    put32(out, quint32(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
    return out;
}
// A LIST chunk's body starts with its four-character list type.
QByteArray list(const char *type, const QByteArray &data)
{
    return chunk("LIST", QByteArray(type, 4) + data);
}

} // namespace

ChatBot::ChatBot(ChatService &service, QObject *parent) : QObject(parent), m_service(service)
{
    // Both reactions are driven by service signals; the bot never polls.
    connect(&service, &ChatService::clientMessageStored, this, &ChatBot::onClientMessage);
    connect(&service, &ChatService::accountLoggedIn, this, &ChatBot::onLoggedIn);
}

ChatBot::~ChatBot() = default;

QString ChatBot::menuTitle()
{
    return u"您好，我是小微，请选择您想体验的消息："_s;
}

QStringList ChatBot::menuItems()
{
    QStringList items;
    for (const char *each : kItems)
        items.append(QString::fromUtf8(each));
    return items;
}

QByteArray ChatBot::voiceBytes()
{
    // The voice sample is read from the built-in seed directory. An unreadable file gives an empty
    // array, which answer reports as unavailable.
    QFile file(QStringLiteral(VLK_DEVSERVER_SEED_DIR "/chat_bot_voice.amr"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a Motion-JPEG AVI in memory. Each frame is a JPEG of picture(), stored as a 00dc chunk
// inside movi and listed in idx1. The first JPEG is handed back for the thumbnail.
QByteArray ChatBot::makeVideo(QSize size, int frames, int fps, QByteArray *firstFrameJpeg)
{
    QList<QByteArray> images;
    for (int i = 0; i < frames; ++i)
        images.append(jpeg(picture(size, i, frames)));
    if (firstFrameJpeg && !images.isEmpty())
        *firstFrameJpeg = images.first();
    // The largest frame sets the suggested buffer size and, multiplied by fps, the
    // max-bytes-per-second estimate.
    quint32 largest = 0;
    for (const QByteArray &frame : images)
        largest = std::max(largest, quint32(frame.size()));

    QByteArray avih;
    // Integer division, so fps must be nonzero: 5 fps gives 200000 microseconds.
    put32(avih, quint32(1000000 / fps)); // microseconds per frame
    put32(avih, largest * quint32(fps)); // max bytes per second
    put32(avih, 0);                      // padding granularity
    put32(avih, 0x10);                   // flags: has index
    put32(avih, quint32(frames));
    put32(avih, 0);                      // initial frames
    put32(avih, 1);                      // streams
    put32(avih, largest);                // suggested buffer size
    put32(avih, quint32(size.width()));
    put32(avih, quint32(size.height()));
    for (int i = 0; i < 4; ++i)
        put32(avih, 0);

    // The stream header starts with the fourcc type vids and the handler MJPG.
    QByteArray strh("vidsMJPG", 8);
    put32(strh, 0);      // flags
    put16(strh, 0);      // priority
    put16(strh, 0);      // language
    put32(strh, 0);      // initial frames
    put32(strh, 1);      // scale
    put32(strh, quint32(fps)); // rate: fps frames per second
    put32(strh, 0);      // start
    put32(strh, quint32(frames));
    put32(strh, largest);
    put32(strh, 0xffffffff); // quality: default
    put32(strh, 0);      // sample size
    put16(strh, 0);
    put16(strh, 0);
    put16(strh, quint16(size.width()));
    put16(strh, quint16(size.height()));

    QByteArray strf; // BITMAPINFOHEADER
    put32(strf, 40);
    put32(strf, quint32(size.width()));
    put32(strf, quint32(size.height()));
    put16(strf, 1);
    put16(strf, 24);
    strf.append("MJPG", 4);
    // The image-size field is width × height × 3, as for 24-bit pixels: 320×240 gives 230400.
    put32(strf, quint32(size.width() * size.height() * 3));
    for (int i = 0; i < 4; ++i)
        put32(strf, 0);

    // movi starts with its list type, so index offsets count from that marker and the first
    // frame's offset is 4.
    QByteArray movi("movi", 4);
    QByteArray index;
    for (const QByteArray &frame : images) {
        index.append("00dc", 4);
        put32(index, 0x10); // key frame
        // The offset is taken before appending, so it points at this frame's own chunk header.
        put32(index, quint32(movi.size()));
        put32(index, quint32(frame.size()));
        movi.append(chunk("00dc", frame));
    }
    // hdrl holds avih and one strl made of strh and strf. The file is RIFF "AVI " with hdrl, the
    // movi list and idx1, in that order.
    const QByteArray header = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    const QByteArray body = QByteArray("AVI ", 4) + header + chunk("LIST", movi) + chunk("idx1", index);
    return chunk("RIFF", body);
}

// Sends the menu title as text, with an ext msgtype.choice object carrying the title and the item
// list, from the service account to the visitor.
void ChatBot::greet(const QString &appKey, const QString &visitor)
{
    QJsonArray items;
    for (const QString &each : menuItems())
        items.append(each);
    const QJsonObject ext{{u"msgtype"_s, QJsonObject{{u"choice"_s, QJsonObject{{u"title"_s, menuTitle()},
                                                                               {u"list"_s, items}}}}}};
    m_service.sendText(appKey, QString::fromLatin1(kServiceAccount), visitor, menuTitle(), ext);
}

void ChatBot::onLoggedIn(const QString &appKey, const QString &account)
{
    const QString bot = QString::fromLatin1(kServiceAccount);
    // The service account logging in is not a visitor and gets no greeting.
    if (account == bot)
        return;
    // Any earlier message from the bot in this account's inbox counts as already greeted, so only
    // a first contact gets the menu.
    for (const QJsonValue &each : m_service.messagesTo(account, appKey)) {
        if (each.toObject().value(u"from"_s).toString() == bot)
            return;
    }
    greet(appKey, account);
}

void ChatBot::onClientMessage(const QString &appKey, const QJsonObject &record)
{
    // Only messages addressed to the bot's own account are answered.
    if (record.value(u"to"_s).toString() != QLatin1StringView(kServiceAccount))
        return;
    const QString visitor = record.value(u"from"_s).toString();
    const QJsonArray bodies = record.value(u"bodies"_s).toArray();
    if (bodies.isEmpty())
        return;
    // Only the first body is read; a record with no bodies is ignored above.
    const QJsonObject body = bodies.at(0).toObject();
    const QJsonObject weichat = record.value(u"ext"_s).toObject().value(u"weichat"_s).toObject();
    const int type = body.value(u"type"_s).toInt();
    QString text;
    // The message is reduced to one text key: enquiry replies, transfer commands and non-text
    // messages become markers starting with \x01, and plain text passes through as it is.
    if (weichat.value(u"ctrlType"_s).toString() == u"enquiry") {
        // Before the acknowledgement: the visitor's reload finds it answered.
        markInvitationAnswered(appKey, visitor, weichat);
        text = u"\x01enquiry"_s;
    } else if (type == kCommand) {
        // Commands other than TransferToKf are dropped without an answer.
        if (body.value(u"action"_s).toString() != u"TransferToKf")
            return;
        text = u"\x01transfer"_s;
    } else if (type == kText) {
        text = body.value(u"text"_s).toString();
    } else {
        text = u"\x01other"_s;
    }
    // The answer is deferred to the event loop, so it goes out after the incoming message has been
    // handled. The QPointer drops it if the bot was destroyed in between.
    QPointer<ChatBot> self(this);
    QTimer::singleShot(0, this, [self, appKey, visitor, text] {
        if (self)
            self->answer(appKey, visitor, text);
    });
}

// Only an invitation the bot sent to this visitor, the latest first: ids
// start again with every run of the bot, and a visitor answers only its own.
void ChatBot::markInvitationAnswered(const QString &appKey, const QString &visitor, const QJsonObject &reply)
{
    // A reply without an inviteId cannot be matched, so nothing is marked.
    const QJsonValue inviteId = reply.value(u"ctrlArgs"_s).toObject().value(u"inviteId"_s);
    if (inviteId.isUndefined())
        return;
    const QJsonArray received = m_service.messagesTo(visitor, appKey);
    // Walks from newest to oldest, so the most recent matching invitation is the one enabled.
    for (qsizetype i = received.size() - 1; i >= 0; --i) {
        const QJsonObject message = received.at(i).toObject();
        if (message.value(u"from"_s).toString() != QLatin1StringView(kServiceAccount))
            continue;
        QJsonObject ext = message.value(u"ext"_s).toObject();
        QJsonObject weichat = ext.value(u"weichat"_s).toObject();
        if (weichat.value(u"ctrlType"_s).toString() != u"inviteEnquiry"
            || weichat.value(u"ctrlArgs"_s).toObject().value(u"inviteId"_s) != inviteId)
            continue;
        // Sets enable to true inside the invitation's weichat and writes the whole ext back
        // through changeExt by msgId. Only the first match found is changed.
        weichat.insert(u"enable"_s, true);
        ext.insert(u"weichat"_s, weichat);
        m_service.changeExt(appKey, message.value(u"msgId"_s).toString(), ext);
        return;
    }
}

void ChatBot::answer(const QString &appKey, const QString &visitor, const QString &text)
{
    const QString bot = QString::fromLatin1(kServiceAccount);
    // Every answer takes a new serial, whatever its kind. The serial feeds the order number, the
    // transfer id, the invite id and the s- session ids.
    const QString serial = QString::number(++m_serial);
    if (text == u"\x01enquiry") {
        m_service.sendText(appKey, bot, visitor, u"感谢您的评价，祝您生活愉快！"_s);
    } else if (text == u"\x01transfer") {
        m_service.sendText(appKey, bot, visitor, u"已为您转接人工客服，客服小李稍后为您服务。"_s);
    } else if (text == u"\x01other") {
        m_service.sendText(appKey, bot, visitor, u"已收到您发来的消息。"_s);
    } else if (text == item(TextItem)) {
        m_service.sendText(appKey, bot, visitor,
                           u"微理财是一个网络投资平台 [):] 了解更多请访问 https://www.vlicai.example/about 。"_s);
    } else if (text == item(PictureItem)) {
        // The still picture uses step 1 of 3, which puts the sun in the middle.
        m_service.sendAttachment(appKey, bot, visitor, kImage, png(picture(QSize(480, 320), 1, 3)),
                                 u"picture.png"_s);
    } else if (text == item(VoiceItem)) {
        const QByteArray voice = voiceBytes();
        // Without the seed file the bot says so instead of sending an empty attachment.
        if (voice.isEmpty())
            m_service.sendText(appKey, bot, visitor, u"语音暂时无法发送。"_s);
        else
            m_service.sendAttachment(appKey, bot, visitor, kVoice, voice, u"voice.amr"_s, 2);
    } else if (text == item(VideoItem)) {
        QByteArray first;
        const QSize size(320, 240);
        // Ten 320×240 frames at 5 fps make two seconds of video; the first frame's JPEG becomes
        // the thumbnail.
        const QByteArray video = makeVideo(size, 10, 5, &first);
        m_service.sendVideo(appKey, bot, visitor, video, first, size, u"video.avi"_s, 2);
    } else if (text == item(LocationItem)) {
        // A location has no text, so it goes through sendMessage with a raw body.
        m_service.sendMessage(appKey, bot, visitor,
                              {{u"bodies"_s, QJsonArray{QJsonObject{{u"type"_s, kLocation},
                                                                    {u"latitude"_s, 39.908692},
                                                                    {u"longitude"_s, 116.397477},
                                                                    {u"address"_s, u"北京市东城区天安门广场"_s}}}}});
    } else if (text == item(OrderItem)) {
        m_service.sendText(appKey, bot, visitor, u"订单信息"_s,
                           {{u"imageName"_s, u"photoPlaceholder.png"_s},
                            {u"msgtype"_s, QJsonObject{{u"order"_s, QJsonObject{{u"title"_s, u"订单号：VL2016060400"_s + serial},
                                                                                 {u"order_title"_s, u"新手专享 12个月"_s},
                                                                                 {u"desc"_s, u"年化收益 9.6%"_s},
                                                                                 {u"price"_s, u"￥10,000.00"_s}}}}}});
    } else if (text == item(TrackItem)) {
        m_service.sendText(appKey, bot, visitor, u"浏览足迹"_s,
                           {{u"imageName"_s, u"photoPlaceholder.png"_s},
                            {u"msgtype"_s, QJsonObject{{u"track"_s, QJsonObject{{u"title"_s, u"稳盈宝 6个月"_s},
                                                                                 {u"desc"_s, u"年化收益 8.2%，100元起投"_s},
                                                                                 {u"price"_s, u"￥100.00"_s}}}}}});
    } else if (text == item(TransferItem)) {
        m_service.sendText(appKey, bot, visitor, u"人工客服在线，需要为您转接人工客服吗？"_s,
                           {{u"weichat"_s, QJsonObject{{u"ctrlType"_s, u"TransferToKfHint"_s},
                                                       {u"ctrlArgs"_s, QJsonObject{{u"label"_s, u"转人工客服"_s},
                                                                                   {u"id"_s, serial},
                                                                                   {u"serviceSessionId"_s, u"s-"_s + serial}}}}}});
    } else if (text == item(RatingItem)) {
        m_service.sendText(appKey, bot, visitor, u"请对本次服务进行评价"_s,
                           {{u"weichat"_s, QJsonObject{{u"ctrlType"_s, u"inviteEnquiry"_s},
                                                       {u"ctrlArgs"_s, QJsonObject{{u"inviteId"_s, serial},
                                                                                   {u"serviceSessionId"_s, u"s-"_s + serial}}}}}});
    } else if (text.trimmed() == u"菜单") {
        greet(appKey, visitor);
    } else {
        // Any other text is echoed back, cut to 200 characters, and followed by the menu.
        m_service.sendText(appKey, bot, visitor, u"小微收到了：“%1”。请选择下面的内容："_s.arg(text.left(200)));
        greet(appKey, visitor);
    }
}

} // namespace devserver
