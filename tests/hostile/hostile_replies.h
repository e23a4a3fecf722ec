#pragma once
// The kinds of hostile reply a server (or what stands between it and the
// phone) can send, each made from the good reply of the same request: valid
// JSON of the wrong shape, and transport failures (bodies that are no JSON,
// HTTP errors, time-outs, dropped connections, replies above the size cap).
// Shared by the reply table and the screen table.

#include "devserver/dev_server.h"
#include "platform/net/http_client.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace hostile {

enum class Kind {
    // Valid JSON of the wrong shape: the handlers may take it.
    SwappedTypes,    // numbers as texts, texts as numbers, bools as texts
    Containers,      // every scalar leaf a list or an object
    NullLeaves,      // every leaf null
    NullContent,     // "content" and "data" null
    MissingKeys,     // every object emptied but for the top "status"
    StatusOnly,      // {"status":1}
    EmptyObject,     // {}
    ListAtTop,       // [the good reply]
    OutOfRange,      // numbers and numeric texts 1e400, -1e400, 1e19, NaN-like texts, 300 digits
    // Transport failures: nothing may change.
    NotJson,
    Truncated,
    Empty,
    Http500Json,
    Http500Html,
    DeepArrays,      // 100,000 nested lists
    InvalidUtf8,
    TooLarge,        // above the client's cap
    Slow,            // answered after the client's time-out
    Dropped,
};

struct KindInfo
{
    Kind kind;
    const char *name;
    bool transport; // true: the reply must fail as a transport failure
};

inline const QList<KindInfo> &kinds()
{
    static const QList<KindInfo> all{
        {Kind::SwappedTypes, "swapped types", false},
        {Kind::Containers, "containers for scalars", false},
        {Kind::NullLeaves, "null leaves", false},
        {Kind::NullContent, "null content", false},
        {Kind::MissingKeys, "missing keys", false},
        {Kind::StatusOnly, "status only", false},
        {Kind::EmptyObject, "empty object", false},
        {Kind::ListAtTop, "list at the top", false},
        {Kind::OutOfRange, "out-of-range numbers", false},
        {Kind::NotJson, "not JSON", true},
        {Kind::Truncated, "truncated", true},
        {Kind::Empty, "empty body", true},
        {Kind::Http500Json, "500 with JSON", true},
        {Kind::Http500Html, "500 with HTML", true},
        {Kind::DeepArrays, "100k-deep arrays", true},
        {Kind::InvalidUtf8, "invalid UTF-8", true},
        {Kind::TooLarge, "above the size cap", true},
        {Kind::Slow, "slow past the time-out", true},
        {Kind::Dropped, "dropped", true},
    };
    return all;
}

// The client's time-out while slow replies are tried, and how late they come;
// the other kinds keep the client's usual time-out, as the table sends every
// operation at once.
constexpr int kTimeoutMs = 400;
constexpr int kSlowMs = 1200;
constexpr int kUsualTimeoutMs = 60000;

// The client's time-out for `kind`.
inline void setTimeoutFor(Kind kind)
{
    platform::HttpClient::shared().setTimeoutMs(kind == Kind::Slow ? kTimeoutMs : kUsualTimeoutMs);
}

// The numbers of OutOfRange as JSON writes them: none is held by a double or
// a 64-bit integer.
inline const QList<QByteArray> &outOfRangeNumbers()
{
    static const QList<QByteArray> numbers{"1e400", "-1e400", "1e19", "-9223372036854775809", QByteArray(300, '9')};
    return numbers;
}

// Those, and numbers a double holds that no coordinate, size, length,
// duration or time stamp expects: far out, negative and zero.
inline QList<QByteArray> extremeNumbers()
{
    return outOfRangeNumbers() + QList<QByteArray>{"1e20", "1e300", "-1", "0"};
}

namespace detail {

// Placeholders that become raw bytes once the JSON is written out.
inline const QString kBigMark = QStringLiteral("@@hostile-number@@");
inline const QString kBadTextMark = QStringLiteral("@@hostile-utf8@@");

inline bool isNumericText(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// Applies `leaf` to every scalar below `value`; keys named "status" at the
// top, and keys named in `keep` at any depth, keep their value so that the
// handlers read further.
template <typename Leaf>
QJsonValue mapLeaves(const QJsonValue &value, Leaf &&leaf, int &counter, const QStringList &keep, bool top = false)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if ((top && it.key() == QLatin1String("status")) || keep.contains(it.key()))
                continue;
            it.value() = mapLeaves(it.value(), leaf, counter, keep);
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = mapLeaves(array.at(i), leaf, counter, keep);
        return array;
    }
    return leaf(value, counter++);
}

inline QByteArray write(const QJsonValue &value)
{
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace detail

// The hostile body of `kind` made from `good` (a reply body of the same
// request), as the fake server sends it. Keys named in `keep` (the ids by
// which a screen knows its reply) keep their good values in the kinds that
// change values.
inline devserver::Reply replyOf(Kind kind, const QByteArray &good, const QStringList &keep = {})
{
    using devserver::Reply;
    using namespace detail;
    const QJsonDocument document = QJsonDocument::fromJson(good);
    const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    int counter = 0;
    const auto json = [](const QByteArray &body) { return Reply::raw(200, "application/json", body); };
    switch (kind) {
    case Kind::SwappedTypes:
        return json(write(mapLeaves(root, [](const QJsonValue &v, int n) -> QJsonValue {
            if (v.isString())
                return isNumericText(v.toString()) ? QJsonValue(v.toString().toDouble()) : QJsonValue(n);
            if (v.isDouble())
                return QJsonValue(QString::number(v.toDouble(), 'g', 17));
            if (v.isBool())
                return QJsonValue(v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            return QJsonValue(QStringLiteral("x"));
        }, counter, keep, true)));
    case Kind::Containers:
        return json(write(mapLeaves(root, [](const QJsonValue &v, int n) -> QJsonValue {
            if (n % 2)
                return QJsonArray{v, v};
            return QJsonObject{{QStringLiteral("value"), v}};
        }, counter, keep, true)));
    case Kind::NullLeaves:
        return json(write(mapLeaves(root, [](const QJsonValue &, int) { return QJsonValue(QJsonValue::Null); },
                                    counter, keep, true)));
    case Kind::NullContent: {
        QJsonObject object = root.toObject();
        object.insert(QStringLiteral("content"), QJsonValue::Null);
        object.insert(QStringLiteral("data"), QJsonValue::Null);
        return json(write(object));
    }
    case Kind::MissingKeys: {
        QJsonObject object;
        if (root.toObject().contains(QStringLiteral("status")))
            object.insert(QStringLiteral("status"), root.toObject().value(QStringLiteral("status")));
        return json(write(object));
    }
    case Kind::StatusOnly:
        return json(R"({"status":1})");
    case Kind::EmptyObject:
        return json("{}");
    case Kind::ListAtTop:
        return json(write(QJsonArray{root}));
    case Kind::OutOfRange: {
        // Numeric leaves become numbers no double or integer holds, or texts
        // that read as such.
        const QList<QByteArray> &numbers = outOfRangeNumbers();
        static const QString kTexts[] = {QStringLiteral("1e19"), QStringLiteral("nan"), QStringLiteral("inf"),
                                         QStringLiteral("-1e400"), QString(300, u'9')};
        const QByteArray body = write(mapLeaves(root, [](const QJsonValue &v, int n) -> QJsonValue {
            if (v.isDouble() || (v.isString() && isNumericText(v.toString())))
                return n % 2 ? QJsonValue(kBigMark) : QJsonValue(kTexts[(n / 2) % 5]);
            return v;
        }, counter, keep, true));
        QByteArray out;
        const QByteArray mark = '"' + kBigMark.toUtf8() + '"';
        int i = 0;
        QByteArray rest = body;
        qsizetype at;
        while ((at = rest.indexOf(mark)) >= 0) {
            out += rest.left(at) + numbers.at(i++ % numbers.size());
            rest = rest.mid(at + mark.size());
        }
        return json(out + rest);
    }
    case Kind::NotJson:
        return json("<html><body>502 Bad Gateway</body></html>");
    case Kind::Truncated:
        return json(good.left(qMax<qsizetype>(1, good.size() / 2)));
    case Kind::Empty:
        return json(QByteArray());
    case Kind::Http500Json:
        return Reply::raw(500, "application/json", good);
    case Kind::Http500Html:
        return Reply::raw(500, "text/html", "<html><body>Internal Server Error</body></html>");
    case Kind::DeepArrays:
        return json(R"({"status":1,"content":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
    case Kind::InvalidUtf8: {
        QByteArray body = write(mapLeaves(root, [](const QJsonValue &v, int) -> QJsonValue {
            return v.isString() ? QJsonValue(kBadTextMark) : v;
        }, counter, keep, true));
        if (!body.contains(kBadTextMark.toUtf8()))
            body = R"({"status":1,"content":")" + kBadTextMark.toUtf8() + R"("})";
        return json(body.replace(kBadTextMark.toUtf8(), QByteArray("\xff\xfe\xc0\x80\xed\xa0\x80")));
    }
    case Kind::TooLarge: {
        // One body shared by every path.
        static const QByteArray large = R"({"status":1,"content":")"
            + QByteArray(platform::HttpClient::kMaxJsonReplyBytes + 1024, 'a') + R"("})";
        return json(large);
    }
    case Kind::Slow: {
        Reply reply = json(good);
        reply.delayMs = kSlowMs;
        return reply;
    }
    case Kind::Dropped:
        return Reply::dropped();
    }
    return Reply::dropped();
}

} // namespace hostile
