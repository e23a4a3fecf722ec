#pragma once
// A list column of a reply store: one value per row of the reply's list,
// read as a QJsonValue. The list handlers fill columns straight from the
// reply's bytes into compact cells (a kind tag and a number, or a text inside
// the parsed reply, which the column keeps alive); a cell becomes a
// QJsonValue only when it is read. Cells that take work to make, formatted
// dates and whole objects or lists, are made on their first read and kept.
//
// What readers see is what a list of QJsonValues would give: a size, a value
// per row with absent (QJsonValue::Undefined), null and text kept apart, and
// range-for over QJsonValues. A row past the end reads as absent.
//
// Reading makes cells lazily: main thread only, like the stores themselves.

#include <QDebug>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

class ReplyDocument;
class ReplyNode;

namespace reply_cells {

// One value, compact. Texts point into the column's document.
struct Cell
{
    enum class Kind : quint8 { Absent, Null, False, True, Integer, Number, Text, Nested, Value };
    Kind kind = Kind::Absent;
    // Non-zero: the value is a time stamp shown with this date-stamp code.
    quint8 dateCode = 0;
    // Text: its length in bytes.
    quint32 size = 0;
    union Payload {
        const char *text;
        qint64 integer;
        double number;
        quint32 index; // Nested: in the document; Value: in the column's values
    } payload{};
};

} // namespace reply_cells

class ReplyColumn final
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QJsonValue;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QJsonValue;

        const_iterator() = default;
        const_iterator(const ReplyColumn *column, qsizetype row) : m_column(column), m_row(row) {}
        [[nodiscard]] QJsonValue operator*() const { return m_column->at(m_row); }
        const_iterator &operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_row;
            return before;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_row == b.m_row; }

    private:
        const ReplyColumn *m_column = nullptr;
        qsizetype m_row = 0;
    };

    ReplyColumn();
    // A column of the given values as they are (no date formatting).
    // Implicit: the stores' setters and comparisons take lists.
    ReplyColumn(const QList<QJsonValue> &values);
    ReplyColumn(std::initializer_list<QJsonValue> values);
    ReplyColumn(const ReplyColumn &other);
    ReplyColumn(ReplyColumn &&other) noexcept;
    ReplyColumn &operator=(const ReplyColumn &other);
    ReplyColumn &operator=(ReplyColumn &&other) noexcept;
    ~ReplyColumn();

    [[nodiscard]] qsizetype size() const { return qsizetype(m_cells.size()); }
    [[nodiscard]] qsizetype count() const { return size(); }
    [[nodiscard]] bool isEmpty() const { return m_cells.empty(); }
    [[nodiscard]] QJsonValue at(qsizetype row) const;
    [[nodiscard]] QJsonValue value(qsizetype row) const { return at(row); }
    [[nodiscard]] QJsonValue value(qsizetype row, const QJsonValue &fallback) const;
    [[nodiscard]] QJsonValue operator[](qsizetype row) const { return at(row); }
    // platform::textValue(at(row)), a text read straight from its cell.
    [[nodiscard]] QString textAt(qsizetype row) const;
    // platform::describe(at(row)) of a text, number or boolean; std::nullopt
    // for absent, null, an object or a list (what a model's text field
    // leaves as it was).
    [[nodiscard]] std::optional<QString> scalarTextAt(qsizetype row) const;
    [[nodiscard]] const_iterator begin() const { return {this, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, size()}; }
    [[nodiscard]] const_iterator cbegin() const { return begin(); }
    [[nodiscard]] const_iterator cend() const { return end(); }
    [[nodiscard]] QList<QJsonValue> toList() const;

    friend bool operator==(const ReplyColumn &a, const ReplyColumn &b);
    friend bool operator==(const ReplyColumn &a, const QList<QJsonValue> &b);

    // Filling: the reply stores' part.
    void clear();
    void reserve(qsizetype rows);
    // A value as it is; with a date code a value other than null is a time
    // stamp, shown as that date when read.
    void append(const QJsonValue &value, int dateCode = 0);
    // A value of a parsed reply, the same way. Its texts stay in the reply,
    // which the column keeps while any of its cells refer to it.
    void append(const ReplyNode &value, int dateCode = 0);
    // A cell of `document` made by ReplyNode::cellOf, as it is.
    void appendCell(const reply_cells::Cell &cell, const ReplyDocument &document);

private:
    using Cell = reply_cells::Cell;
    [[nodiscard]] QJsonValue make(const Cell &cell) const;
    // A time stamp cell as its date text; `value` is the cell made as it is
    // (texts are read from the cell).
    [[nodiscard]] QJsonValue dateOf(const Cell &cell, const QJsonValue &value = {}) const;
    // Cells that point into the document become values of their own.
    void detachFromDocument();

    // Made cells are swapped for Value cells on their first read.
    mutable std::vector<Cell> m_cells;
    mutable QList<QJsonValue> m_values;
    std::shared_ptr<const ReplyDocument> m_document;
};

QDebug operator<<(QDebug debug, const ReplyColumn &column);
