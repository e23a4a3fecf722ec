#pragma once
// The rows of a list reply that a screen asks for itself (a raw request),
// read by the same reader as the catalogue's replies: simdjson into compact
// columns, one per key asked for, with Qt's parser where simdjson would read
// otherwise (server/reply_reader_p.h). A cell becomes a QJsonValue when it is
// read. Pages appended one after another keep their own columns, so a later
// page never makes the earlier ones' cells.
//
// Main thread only, like the reply stores.

#include "server/reply_column.h"

#include <QByteArray>
#include <QJsonValue>
#include <initializer_list>
#include <string_view>
#include <vector>

class ReplyRows final
{
public:
    // The keys each row keeps, in the order `value` numbers them.
    ReplyRows(std::initializer_list<std::string_view> keys);

    // Appends one row per object of the list under `listKey` of the reply's
    // top-level object (elements that are not objects are skipped; a key a
    // row lacks reads as absent, of equal keys the last counts). Bytes that
    // are not JSON append nothing and give false; a reply without the list
    // appends nothing and gives true.
    bool appendReply(const QByteArray &body, std::string_view listKey);
    void clear();

    [[nodiscard]] qsizetype size() const { return m_size; }
    [[nodiscard]] bool isEmpty() const { return m_size == 0; }
    [[nodiscard]] int keyCount() const { return int(m_keys.size()); }
    // The value of key number `key` in `row`; absent outside the rows.
    [[nodiscard]] QJsonValue value(qsizetype row, int key) const;
    // platform::textValue(value(row, key)), a text read straight from its
    // cell.
    [[nodiscard]] QString text(qsizetype row, int key) const;

private:
    struct Page;
    [[nodiscard]] const ReplyColumn *column(qsizetype row, int key, qsizetype *index) const;

    struct Page
    {
        qsizetype first = 0;
        std::vector<ReplyColumn> columns;
    };
    std::vector<std::string_view> m_keys;
    std::vector<Page> m_pages;
    qsizetype m_size = 0;
};
