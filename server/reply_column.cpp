/*
 * Stores one reply list column as compact cells and turns each cell into a QJsonValue only when it
 * is read. A cell holds a kind tag with an inline payload: a pointer to text inside the parsed
 * reply, an index into the ReplyDocument's kept nodes, or an index into m_values for values stored
 * whole. at() builds the value with make(); for dated and nested cells it stores the result in
 * m_values and rewrites the cell as a Value cell, so later reads skip the work. The column keeps
 * only one document alive, so when cells from another document arrive, detachFromDocument first
 * copies the texts and nodes of the old one into m_values.
 */
#include "server/reply_column.h"

#include "platform/core/values.h"
#include "server/date_stamp.h"
#include "server/reply_reader_p.h"

using reply_cells::Cell;
using Kind = reply_cells::Cell::Kind;

namespace {

// Dated texts up to this many bytes are widened into a stack buffer in dateOf; longer ones go
// through QString.
constexpr qsizetype kShortText = 64;

bool isAscii(const char *text, quint32 size)
{
    for (quint32 i = 0; i < size; ++i) {
        // A byte with the top bit set belongs to a multi-byte UTF-8 sequence, so the text needs
        // UTF-8 decoding; pure ASCII reads the same as Latin-1.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

// Most reply texts are ASCII: they go into the value without a detour
// through a QString.
QJsonValue textValue(const char *text, quint32 size)
{
    if (isAscii(text, size))
        return QJsonValue(QLatin1StringView(text, qsizetype(size)));
    return QJsonValue(QString::fromUtf8(text, qsizetype(size)));
}

} // namespace

ReplyColumn::ReplyColumn() = default;

// Each value becomes an Absent, Null or Value cell with date code zero, so a column built this way
// holds no document.
ReplyColumn::ReplyColumn(const QList<QJsonValue> &values)
{
    reserve(values.size());
    for (const QJsonValue &value : values)
        append(value);
}

ReplyColumn::ReplyColumn(std::initializer_list<QJsonValue> values)
{
    reserve(qsizetype(values.size()));
    for (const QJsonValue &value : values)
        append(value);
}

ReplyColumn::ReplyColumn(const ReplyColumn &other) = default;
ReplyColumn::ReplyColumn(ReplyColumn &&other) noexcept = default;
ReplyColumn &ReplyColumn::operator=(const ReplyColumn &other) = default;
ReplyColumn &ReplyColumn::operator=(ReplyColumn &&other) noexcept = default;
ReplyColumn::~ReplyColumn() = default;

QJsonValue ReplyColumn::at(qsizetype row) const
{
    // A row out of range gives Undefined, the same value an absent cell gives.
    if (row < 0 || row >= size())
        return QJsonValue(QJsonValue::Undefined);
    Cell &cell = m_cells[size_t(row)];
    // Plain cells are cheap to build and stay as they are; an undated Value cell is simply read
    // back from m_values.
    if (cell.dateCode == 0 && cell.kind != Kind::Nested)
        return make(cell);
    // Made once, then read as a value of its own.
    const QJsonValue made = make(cell);
    // The made value is appended to m_values and the cell becomes an undated Value cell pointing
    // at it, so a dated text is formatted once and never formatted a second time on later reads.
    m_values.append(made);
    cell = Cell{};
    cell.kind = Kind::Value;
    cell.payload.index = quint32(m_values.size() - 1);
    return made;
}

QString ReplyColumn::textAt(qsizetype row) const
{
    // This is a fast path for undated text cells: it decodes straight from the cell's bytes and
    // skips the QJsonValue that at() would build; every other kind, and any row out of range, goes
    // through platform::textValue(at(row)).
    if (row >= 0 && row < size()) {
        const Cell &cell = m_cells[size_t(row)];
        if (cell.kind == Kind::Text && cell.dateCode == 0) {
            if (isAscii(cell.payload.text, cell.size))
                return QString::fromLatin1(cell.payload.text, qsizetype(cell.size));
            return QString::fromUtf8(cell.payload.text, qsizetype(cell.size));
        }
    }
    return platform::textValue(at(row));
}

std::optional<QString> ReplyColumn::scalarTextAt(qsizetype row) const
{
    if (row >= 0 && row < size()) {
        const Cell &cell = m_cells[size_t(row)];
        // An undated text cell gives its text directly, taken as what describe gives for a string.
        if (cell.kind == Kind::Text && cell.dateCode == 0)
            return textAt(row);
    }
    const QJsonValue value = at(row);
    // Absent, null, objects and lists give std::nullopt, which the model mapping reads as "leave
    // the field unchanged".
    if (value.isString() || value.isDouble() || value.isBool())
        return platform::describe(value);
    return std::nullopt;
}

QJsonValue ReplyColumn::value(qsizetype row, const QJsonValue &fallback) const
{
    return row < 0 || row >= size() ? fallback : at(row);
}

// Nothing is cached here; at() and detachFromDocument decide whether to keep the result.
QJsonValue ReplyColumn::make(const Cell &cell) const
{
    QJsonValue value;
    switch (cell.kind) {
    case Kind::Absent:
        return QJsonValue(QJsonValue::Undefined);
    case Kind::Null:
        return QJsonValue(QJsonValue::Null);
    case Kind::False:
        value = QJsonValue(false);
        break;
    case Kind::True:
        value = QJsonValue(true);
        break;
    case Kind::Integer:
        value = QJsonValue(cell.payload.integer);
        break;
    case Kind::Number:
        value = QJsonValue(cell.payload.number);
        break;
    case Kind::Text:
        // A dated text is parsed from its bytes in dateOf, so no intermediate string value is
        // built.
        if (cell.dateCode != 0)
            return dateOf(cell);
        return textValue(cell.payload.text, cell.size);
    case Kind::Nested:
        // A Nested cell with no document gives Undefined rather than failing.
        value = m_document ? m_document->make(cell.payload.index) : QJsonValue(QJsonValue::Undefined);
        break;
    case Kind::Value:
        // QList::value falls back to Undefined for an index past the end of m_values.
        value = m_values.value(cell.payload.index, QJsonValue(QJsonValue::Undefined));
        break;
    }
    // Dated non-text values are formatted from the value just made; for example, an Integer cell
    // holding a time stamp reaches dateOf's last branch as a number.
    if (cell.dateCode == 0)
        return value;
    return dateOf(cell, value);
}

QJsonValue ReplyColumn::dateOf(const Cell &cell, const QJsonValue &value) const
{
    double seconds = 0;
    // Widening each ASCII byte to char16_t gives the same UTF-16 text a QString would, so the
    // platform's parse sees the same input without an allocation.
    if (cell.kind == Kind::Text && cell.size <= kShortText && isAscii(cell.payload.text, cell.size)) {
        // The platform's reading of a numeric text, without making the text.
        char16_t wide[kShortText];
        for (quint32 i = 0; i < cell.size; ++i)
            wide[i] = char16_t(cell.payload.text[i]);
        seconds = platform::doubleValueOfText(QStringView(wide, qsizetype(cell.size)));
    } else if (cell.kind == Kind::Text) {
        seconds = platform::doubleValueOfText(QString::fromUtf8(cell.payload.text, qsizetype(cell.size)));
    } else {
        // Value cells with a date code also arrive here, with their stored value passed in by
        // make.
        seconds = value.isDouble() ? value.toDouble() : platform::doubleValue(value);
    }
    char buffer[32];
    const int length = dateStampLatin1(seconds, cell.dateCode, buffer);
    // A negative length sends the stamp to dateStampTextOfValue instead of using the buffer.
    if (length >= 0)
        return QJsonValue(QLatin1StringView(buffer, length));
    return QJsonValue(dateStampTextOfValue(seconds, cell.dateCode));
}

QList<QJsonValue> ReplyColumn::toList() const
{
    QList<QJsonValue> list;
    list.reserve(size());
    // Reading through at() also caches each dated or nested cell along the way.
    for (qsizetype row = 0; row < size(); ++row)
        list.append(at(row));
    return list;
}

bool operator==(const ReplyColumn &a, const ReplyColumn &b)
{
    // Comparison uses the made values, so a Text cell and a Value cell holding the same string are
    // equal, and dated cells compare by their formatted text.
    if (a.size() != b.size())
        return false;
    for (qsizetype row = 0; row < a.size(); ++row) {
        if (a.at(row) != b.at(row))
            return false;
    }
    return true;
}

bool operator==(const ReplyColumn &a, const QList<QJsonValue> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype row = 0; row < a.size(); ++row) {
        if (a.at(row) != b.at(row))
            return false;
    }
    return true;
}

void ReplyColumn::clear()
{
    m_cells.clear();
    m_values.clear();
    m_document.reset();
}

void ReplyColumn::reserve(qsizetype rows)
{
    m_cells.reserve(size_t(rows));
}

void ReplyColumn::append(const QJsonValue &value, int dateCode)
{
    Cell cell;
    // Only the Value branch stores the date code, so null and undefined are never formatted as
    // dates.
    if (value.isUndefined()) {
        cell.kind = Kind::Absent;
    } else if (value.isNull()) {
        cell.kind = Kind::Null;
    } else {
        cell.kind = Kind::Value;
        cell.dateCode = quint8(dateCode);
        cell.payload.index = quint32(m_values.size());
        m_values.append(value);
    }
    m_cells.push_back(cell);
}

void ReplyColumn::append(const ReplyNode &value, int dateCode)
{
    const ReplyDocument *document = value.document();
    // A node from Qt's reading has no document, so its value is stored whole.
    if (!document) {
        append(value.toJson(), dateCode);
        return;
    }
    // Switching documents first copies every cell that points into the old one, so dropping the
    // old document leaves no cell pointing into it.
    if (m_document.get() != document) {
        detachFromDocument();
        m_document = document->shared_from_this();
    }
    Cell cell = value.cell();
    // Null cells keep date code zero, so a null is never formatted as a date.
    if (cell.kind != Kind::Null)
        cell.dateCode = quint8(dateCode);
    m_cells.push_back(cell);
}

void ReplyColumn::appendCell(const Cell &cell, const ReplyDocument &document)
{
    // The cell is taken to come from `document`, and its date code is kept as given.
    if (m_document.get() != &document) {
        detachFromDocument();
        m_document = document.shared_from_this();
    }
    m_cells.push_back(cell);
}

void ReplyColumn::detachFromDocument()
{
    if (!m_document)
        return;
    for (Cell &cell : m_cells) {
        // Only Text and Nested cells refer into the document; numbers, booleans and Value cells
        // already stand on their own.
        if (cell.kind != Kind::Text && cell.kind != Kind::Nested)
            continue;
        const quint8 dateCode = cell.dateCode;
        // The date code is cleared before make() so the text is copied raw, then restored on the
        // Value cell so the date is still formatted on the first read.
        cell.dateCode = 0;
        m_values.append(make(cell));
        cell = Cell{};
        cell.kind = Kind::Value;
        cell.dateCode = dateCode;
        cell.payload.index = quint32(m_values.size() - 1);
    }
    m_document.reset();
}

QDebug operator<<(QDebug debug, const ReplyColumn &column)
{
    return debug << column.toList();
}
