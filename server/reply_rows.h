#pragma once
// The rows of a list reply that a screen asks for itself, read by the same
// reader as the catalogue's replies: simdjson into compact columns, one per
// key asked for, with Qt's parser where simdjson would read otherwise
// (server/reply_reader_p.h). A cell becomes a QJsonValue when it is read.
// Pages appended one after another keep their own columns, so a later page
// never makes the earlier ones' cells.
//
// Every list reply a screen shows goes through it: the product list, the fund
// records and details, the friend lists and the coupon and experience-gold
// lists. ReplyModelList<Model> is such a list typed by its model, which is
// made when its row is read.
//
// Main thread only, like the reply stores.

#include "server/reply_column.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

class ReplyRows final
{
public:
    // What an element of the list that is not an object becomes.
    enum class NonObjects {
        Skipped,
        // A row whose keys are all absent (what a model made from an empty
        // object shows).
        EmptyRows,
    };

    // The keys each row keeps, in the order `value` numbers them.
    ReplyRows(std::initializer_list<std::string_view> keys);
    explicit ReplyRows(std::vector<std::string_view> keys, NonObjects nonObjects = NonObjects::Skipped);

    // Appends one row per object of the list under `listKey` of the reply's
    // top-level object (a key a row lacks reads as absent, of equal keys the
    // last counts; other elements as NonObjects says). Bytes that are not
    // JSON append nothing and give false; a reply without the list appends
    // nothing and gives true.
    bool appendReply(const QByteArray &body, std::string_view listKey);
    // The same for a list of a reply already read (server/reply_reader_p.h);
    // anything but a list appends nothing.
    void appendList(const ReplyNode &list);
    // Appends the rows of `other`, which keeps the same keys (its pages are
    // shared, not read again).
    void append(const ReplyRows &other);
    void clear();

    [[nodiscard]] qsizetype size() const { return m_size; }
    [[nodiscard]] bool isEmpty() const { return m_size == 0; }
    [[nodiscard]] int keyCount() const { return int(m_keys.size()); }
    // The value of key number `key` in `row`; absent outside the rows.
    [[nodiscard]] QJsonValue value(qsizetype row, int key) const;
    // platform::textValue(value(row, key)), a text read straight from its
    // cell.
    [[nodiscard]] QString text(qsizetype row, int key) const;
    // platform::describe(value(row, key)) of a text, number or boolean;
    // std::nullopt for absent, null, an object or a list.
    [[nodiscard]] std::optional<QString> scalarText(qsizetype row, int key) const;

private:
    struct Page;
    [[nodiscard]] const ReplyColumn *column(qsizetype row, int key, qsizetype *index) const;

    struct Page
    {
        qsizetype first = 0;
        std::vector<ReplyColumn> columns;
    };
    std::vector<std::string_view> m_keys;
    NonObjects m_nonObjects = NonObjects::Skipped;
    std::vector<Page> m_pages;
    qsizetype m_size = 0;
};

// The models of one or more list replies, in order, each made when its row
// is read. Model provides
//   static ReplyRows emptyRows();   // its keys, and what a non-object is
//   static Model fromRow(const ReplyRows &rows, qsizetype row);
template <typename Model>
class ReplyModelList final
{
public:
    ReplyModelList() : m_rows(Model::emptyRows()) {}
    // Rows made by Model::emptyRows() and filled.
    explicit ReplyModelList(ReplyRows rows) : m_rows(std::move(rows)) {}

    // The rows of `other` after these (its pages are shared, not copied).
    void append(const ReplyModelList &other) { m_rows.append(other.m_rows); }
    ReplyModelList &operator+=(const ReplyModelList &other)
    {
        append(other);
        return *this;
    }
    void clear() { m_rows.clear(); }

    [[nodiscard]] qsizetype size() const { return m_rows.size(); }
    [[nodiscard]] qsizetype count() const { return size(); }
    [[nodiscard]] bool isEmpty() const { return m_rows.isEmpty(); }
    // The model of row `index` (a default one outside the rows).
    [[nodiscard]] Model at(qsizetype index) const
    {
        return index < 0 || index >= size() ? Model() : Model::fromRow(m_rows, index);
    }
    [[nodiscard]] Model operator[](qsizetype index) const { return at(index); }
    [[nodiscard]] Model value(qsizetype index) const { return at(index); }
    [[nodiscard]] Model first() const { return at(0); }
    // Every model made at once, for a caller that keeps or reads them all.
    [[nodiscard]] QList<Model> toList() const
    {
        QList<Model> models;
        models.reserve(size());
        for (qsizetype row = 0; row < size(); ++row)
            models.append(at(row));
        return models;
    }
    operator QList<Model>() const { return toList(); }

    [[nodiscard]] ReplyRows &rows() { return m_rows; }
    [[nodiscard]] const ReplyRows &rows() const { return m_rows; }

private:
    ReplyRows m_rows;
};
