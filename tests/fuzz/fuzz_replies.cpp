// A reply's bytes as the request catalogue handles them: read (simdjson, or
// Qt's parser where simdjson would read otherwise), rows appended to list
// stores, fields and key-value passes taken, every cell read back; and the
// session user's readers of the sign-in, summary and invite-code contents.
// Beyond crashes: every store keeps its columns parallel.
#include "server/reply_reader_p.h"
#include "server/reply_stores.h"
#include "server/vlk_user.h"
#include "platform/core/values.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

namespace {

// Reads back every part of the store (its content, each field, each column's cells) and aborts if
// any column's length differs from column 0's, which is the parallel-columns rule this target
// checks.
void readBack(const ReplyStore &store)
{
    (void)store.content();
    for (int i = 0; i < store.schema().fieldCount(); ++i)
        (void)store.field(i);
    const int columns = store.schema().columnCount();
    for (int i = 0; i < columns; ++i) {
        if (store.column(i).size() != store.column(0).size())
            std::abort();
        for (const QJsonValue &cell : store.column(i))
            (void)platform::describe(cell);
    }
}

void handleLike(ReplyStore &store, const ReplyNode &root, bool list)
{
    // The stores are shared singletons kept across inputs and across both parser passes, so each
    // handling starts from a reset store rather than from leftovers of the last one.
    store.reset();
    const ReplyNode data = root.member("data");
    // List stores get their columns cleared once, then rows appended from both "data" and
    // "content". The other stores take fields from "data", then run key-value passes over the
    // whole root and over "data".
    if (list) {
        store.clearColumns();
        store.appendRows(data);
        store.appendRows(root.member("content"));
    } else {
        store.takeFields(data);
        store.keyValuePass(root);
        store.keyValuePass(data);
    }
    store.setContent(root.member("content"));
    readBack(store);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QCoreApplication needs an argc and argv that outlive it. The statics make one application on
    // the first input and keep it for the whole run.
    static int argc = 1;
    static char name[] = "fuzz_replies";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Each input is read twice, once by the default reader and once by Qt's parser alone. Every
    // store is fed from both readings.
    for (bool qtOnly : {false, true}) {
        ParsedReply::setQtOnly(qtOnly);
        const std::optional<ParsedReply> reply = ParsedReply::read(bytes);
        if (!reply)
            continue;
        const ReplyNode root = reply->root();
        (void)root.toJson();
        handleLike(*ProductLstInformation::sharedManager(), root, true);
        handleLike(*bankListInformation::sharedManager(), root, true);
        handleLike(*rechargeListInformation::sharedManager(), root, true);
        handleLike(*ProductLookInformation::sharedManager(), root, false);
        handleLike(*ConfirmTradeInformation::sharedManager(), root, false);
        handleLike(*getUserAccountInformation::sharedManager(), root, false);
    }
    // Restores the default reader for the code below and for the next input.
    ParsedReply::setQtOnly(false);

    // The user's readers run only on bytes parseJson accepts. A top value that is not an object
    // becomes an empty object, so the "data" and "content" reads give empty objects.
    if (const std::optional<QJsonValue> json = platform::parseJson(bytes)) {
        const QJsonObject object = json->toObject();
        VLKUser *user = VLKUser::shareUser();
        user->initUserByDic_sender(object, true);
        user->initUserByDic_sender(object.value(QLatin1StringView("data")).toObject(), false);
        user->initUserInfoByDic(object.value(QLatin1StringView("content")).toObject());
        user->initEmployeeNumber(object.value(QLatin1StringView("content")).toObject());
        // Clears the shared user so that no state from this input reaches the next.
        VLKUser::resetForTests();
    }
    return 0;
}
