#pragma once
// Internals of the main request catalogue: the endpoint table entries and the
// shared send and reply-handling routines.

#include "platform/net/http_client.h"
#include "server/reply_reader_p.h"
#include "server/reply_store.h"

#include <QJsonObject>
#include <QJsonValue>
#include <functional>

namespace catalogue {

// What a reply does to its store.
enum class Shape {
    Plain,                // status and content only
    Columns,              // columns emptied by every reply, filled on success
    ColumnsKeptOnFailure, // columns replaced on success only; content on failure
    Fields,               // single fields from an object of the reply on success
};

// When the notification is posted.
enum class PostWhen { Always, OnSuccess };

// When `content` takes the reply's "content".
enum class ContentWhen { Always, OnFailure, OnFailureOrEmpty };

struct Endpoint
{
    const char *path;
    platform::HttpMethod method;
    Shape shape = Shape::Plain;
    ReplyStore *(*store)() = nullptr;
    const char *notification = nullptr; // nullptr: posts none
    PostWhen post = PostWhen::Always;
    const char *source = "data";        // the reply key of the rows or fields
    ContentWhen content = ContentWhen::Always;
    bool fieldsNeedEntries = true;      // Fields: only from a non-empty object
};

template <typename Store>
ReplyStore *storeOf()
{
    return Store::sharedManager();
}

using Handler = std::function<void(const QJsonObject &reply)>;
using ReadHandler = std::function<void(const ReplyNode &reply)>;
// Told of a transport failure (the client's time-out included).
using FailureHandler = std::function<void()>;

// Sends the request; on a reply calls `handler` on the main thread with the
// reply (a reply that is not an object reads as an empty one). A transport
// failure calls nothing.
void send(const Endpoint &endpoint, const platform::Params &params, Handler handler);
// The same for the handlers of list replies: the reply is read from its bytes
// (ParsedReply), its values stay compact in the stores until read.
void sendReading(const Endpoint &endpoint, const platform::Params &params, ReadHandler handler,
                 FailureHandler failure = {});
// Told that a reply has been handled: its store filled, its notification
// posted.
using RepliedHandler = std::function<void()>;
// Sends and handles the reply by the endpoint's table entry, then calls
// `replied` when given; a transport failure calls `failure` when given, and
// stores and posts nothing.
void request(const Endpoint &endpoint, const platform::Params &params = {}, FailureHandler failure = {},
             RepliedHandler replied = {});

// The integer value of "status"; absent, null or not numeric gives 0.
[[nodiscard]] int statusOf(const QJsonObject &reply);
[[nodiscard]] int statusOf(const ReplyNode &reply);
// A non-empty object or list.
[[nodiscard]] bool hasEntries(const QJsonValue &value);
// The table entry's handling applied to `store`, then its notification.
void handle(const Endpoint &endpoint, ReplyStore &store, const ReplyNode &reply);
void postNotification(const char *name);

} // namespace catalogue
