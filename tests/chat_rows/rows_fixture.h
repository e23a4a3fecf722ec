#pragma once
// The rows tests' helpers: message models of every kind made directly (no
// client), ext dictionaries written with single quotes, a measurer with
// fixed metrics, and a router end that records the events that reach it.

#include "chat/model/message_model.h"
#include "chat/rows/router.h"
#include "chat/rows/text_measurer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <cmath>
#include <optional>

namespace rows_test {

// {'a': 1} as a JSON object.
inline QJsonObject json(const char *singleQuoted)
{
    QByteArray text(singleQuoted);
    text.replace('\'', '"');
    return QJsonDocument::fromJson(text).object();
}

inline MessageModelPtr model(int type, bool own, const std::optional<QJsonObject> &ext = std::nullopt)
{
    auto message = std::make_shared<platform::ImMessage>();
    message->messageId = QStringLiteral("m1");
    message->from = own ? QStringLiteral("VISITOR1") : QStringLiteral("yllgiaxk6");
    message->deliveryState = own ? platform::kImDelivering : platform::kImDelivered;
    platform::ImMessageBody body;
    body.type = type;
    message->bodies = {body};
    message->ext = ext;
    auto made = std::make_shared<MessageModel>();
    made->message = message;
    made->messageBody = body;
    made->type = type;
    made->isSender = own;
    return made;
}

inline MessageModelPtr textModel(const QString &content, bool own = false,
                                 const std::optional<QJsonObject> &ext = std::nullopt)
{
    MessageModelPtr made = model(platform::kImBodyText, own, ext);
    made->content = content;
    made->message->bodies.first().text = content;
    return made;
}

inline MessageModelPtr pictureModel(QSizeF size, bool own = false, int type = platform::kImBodyImage)
{
    MessageModelPtr made = model(type, own);
    made->size = size;
    return made;
}

inline MessageModelPtr voiceModel(int seconds, bool own = false)
{
    MessageModelPtr made = model(platform::kImBodyVoice, own);
    made->time = seconds;
    made->chatVoice.type = platform::kImBodyVoice;
    made->chatVoice.duration = seconds;
    return made;
}

inline MessageModelPtr placeModel(const QString &address, bool own = false)
{
    MessageModelPtr made = model(platform::kImBodyLocation, own);
    made->address = address;
    return made;
}

// Every character 10 wide, every line 20 high, lines broken at the width and
// at "\n"; an empty text one line high.
class FixedMeasurer final : public chat::TextMeasurer
{
public:
    QSizeF sizeOfText(const QString &text, const QFont &, qreal width) const override
    {
        const int perLine = std::max(1, int(width / 10));
        int lines = 0;
        double widest = 0;
        for (const QString &paragraph : text.split(u'\n')) {
            const auto n = int(paragraph.size());
            lines += std::max(1, (n + perLine - 1) / perLine);
            widest = std::max(widest, std::min(10.0 * n, width));
        }
        return {widest, 20.0 * lines};
    }
};

struct Event
{
    QString name;
    QVariantMap userInfo;
};

// The end of the climb, as the chat screen's view.
class RecordingRouterView final : public chat::RouterView
{
public:
    explicit RecordingRouterView(QWidget *parent = nullptr)
        : chat::RouterView([this](const QString &name, const QVariantMap &info) { events.append({name, info}); }, parent)
    {
    }
    QList<Event> events;
};

} // namespace rows_test
