/*
 * Reads reply bytes with simdjson when that gives what Qt's parser would, falls back to
 * platform::parseJson otherwise, and exposes either result through ReplyNode. ParsedReply::read
 * creates a shared ReplyDocument for each reply; a ReplyNode holds only a raw pointer to it, and
 * columns that keep cells take a shared_ptr through shared_from_this. Objects and lists that a
 * column stores become Nested cells: ReplyDocument::keep records the element and returns its
 * index, and make converts it with toJsonValue when the column first reads it. toJsonValue follows
 * Qt's conversion, including keeping the last of duplicate keys.
 */
#include "server/reply_reader_p.h"

#include "platform/core/values.h"

#include <atomic>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Relaxed ordering is enough, because the flag only chooses which parser read() uses and publishes
// no other data.
std::atomic<bool> g_qtOnly{false};

// Copies out of simdjson's results (iterating a result's value in place would
// outlive the result). Callers have checked the type.
simdjson::dom::object objectOf(element value)
{
    simdjson::dom::object object;
    // A failed conversion returns an empty object, so a loop over the result runs zero times.
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return {};
    return object;
}

simdjson::dom::array arrayOf(element value)
{
    simdjson::dom::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        return {};
    return array;
}

// Qt's parser refuses a number that underflows to zero ("1e-400") but
// simdjson reads it as 0.0; its texts are gone by now, so every
// floating-point zero sends the reply to Qt, which decides.
bool holdsFloatingZero(element value)
{
    switch (value.type()) {
    case element_type::DOUBLE:
        // Negative zero also compares equal to 0.0, so -0.0 also sends the reply to Qt.
        return value.get_double().value_unsafe() == 0.0;
    case element_type::ARRAY:
        // The recursion goes as deep as the reply's nesting.
        for (element item : arrayOf(value)) {
            if (holdsFloatingZero(item))
                return true;
        }
        return false;
    case element_type::OBJECT:
        for (simdjson::dom::key_value_pair field : objectOf(value)) {
            if (holdsFloatingZero(field.value))
                return true;
        }
        return false;
    default:
        return false;
    }
}

QString textOf(std::string_view text)
{
    // simdjson strings carry their length rather than relying on a terminator, so the size is
    // passed explicitly.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

quint32 ReplyDocument::keep(element value) const
{
    // The index is the element's position in m_kept, which stays stable because entries are only
    // ever appended.
    m_kept.push_back(value);
    return quint32(m_kept.size() - 1);
}

QJsonValue ReplyDocument::make(quint32 index) const
{
    // A new value is built on every call; the column is what caches it.
    return index < m_kept.size() ? toJsonValue(m_kept[index]) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue toJsonValue(element value)
{
    switch (value.type()) {
    case element_type::NULL_VALUE:
        return QJsonValue(QJsonValue::Null);
    case element_type::BOOL:
        return QJsonValue(value.get_bool().value_unsafe());
    case element_type::INT64:
        return QJsonValue(qint64(value.get_int64().value_unsafe()));
    case element_type::UINT64:
        // Beyond the signed range Qt keeps a double.
        return QJsonValue(double(value.get_uint64().value_unsafe()));
    case element_type::DOUBLE:
        return QJsonValue(value.get_double().value_unsafe());
    case element_type::STRING:
        return QJsonValue(textOf(value.get_string().value_unsafe()));
    case element_type::ARRAY: {
        QJsonArray array;
        for (element item : arrayOf(value))
            array.append(toJsonValue(item));
        return array;
    }
    case element_type::OBJECT: {
        // Inserting in order keeps the last of equal keys, as Qt's parser.
        QJsonObject object;
        for (simdjson::dom::key_value_pair field : objectOf(value))
            object.insert(textOf(field.key), toJsonValue(field.value));
        return object;
    }
    }
    return QJsonValue(QJsonValue::Undefined);
}

bool ReplyNode::isObject() const
{
    // A node from simdjson's reading has m_json set to Null, so the document has to be checked
    // first.
    return m_document ? m_element.type() == element_type::OBJECT : m_json.isObject();
}

bool ReplyNode::isArray() const
{
    return m_document ? m_element.type() == element_type::ARRAY : m_json.isArray();
}

bool ReplyNode::hasEntries() const
{
    // Only a first entry is looked for; nothing is counted.
    if (m_document) {
        switch (m_element.type()) {
        case element_type::OBJECT: {
            const simdjson::dom::object object = objectOf(m_element);
            return object.begin() != object.end();
        }
        case element_type::ARRAY: {
            const simdjson::dom::array array = arrayOf(m_element);
            return array.begin() != array.end();
        }
        default:
            return false;
        }
    }
    if (m_json.isObject())
        return !m_json.toObject().isEmpty();
    if (m_json.isArray())
        return !m_json.toArray().isEmpty();
    return false;
}

ReplyNode ReplyNode::member(std::string_view key) const
{
    // Qt's object already kept the last of duplicate keys, so a single lookup matches the loop
    // below.
    if (!m_document)
        return m_json.isObject() ? ReplyNode(m_json.toObject().value(QLatin1StringView(key.data(), qsizetype(key.size()))))
                                 : ReplyNode();
    simdjson::dom::object object;
    if (m_element.get_object().get(object) != simdjson::SUCCESS)
        return {};
    ReplyNode found;
    // The loop scans the whole object and keeps overwriting found, so for {"a":1,"a":2}
    // member("a") gives 2.
    for (simdjson::dom::key_value_pair field : object) {
        if (field.key == key)
            found = ReplyNode(m_document, field.value);
    }
    return found;
}

QJsonValue ReplyNode::toJson() const
{
    return m_document ? toJsonValue(m_element) : m_json;
}

reply_cells::Cell ReplyNode::cell() const
{
    // Qt's reading gives a default cell, whose kind is Absent.
    return m_document ? cellOf(m_document, m_element) : reply_cells::Cell();
}

reply_cells::Cell ReplyNode::cellOf(const ReplyDocument *document, simdjson::dom::element value)
{
    using Kind = reply_cells::Cell::Kind;
    reply_cells::Cell cell;
    switch (value.type()) {
    case element_type::NULL_VALUE:
        cell.kind = Kind::Null;
        break;
    case element_type::BOOL:
        cell.kind = value.get_bool().value_unsafe() ? Kind::True : Kind::False;
        break;
    case element_type::INT64:
        cell.kind = Kind::Integer;
        cell.payload.integer = value.get_int64().value_unsafe();
        break;
    case element_type::UINT64:
        cell.kind = Kind::Number;
        cell.payload.number = double(value.get_uint64().value_unsafe());
        break;
    case element_type::DOUBLE:
        cell.kind = Kind::Number;
        cell.payload.number = value.get_double().value_unsafe();
        break;
    case element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        cell.kind = Kind::Text;
        // Text cells point into the document's string storage and stay valid only while the
        // document, which the column holds, is alive.
        cell.size = quint32(text.size());
        cell.payload.text = text.data();
        break;
    }
    case element_type::ARRAY:
    case element_type::OBJECT:
        cell.kind = Kind::Nested;
        // Containers are not converted here; only their index is recorded.
        cell.payload.index = document->keep(value);
        break;
    }
    return cell;
}

std::optional<ParsedReply> ParsedReply::read(const QByteArray &bytes)
{
    if (!g_qtOnly.load(std::memory_order_relaxed)) {
        // The parser's buffers are reused; each reply gets its own document.
        thread_local simdjson::dom::parser parser;
        auto document = std::make_shared<ReplyDocument>();
        element root;
        const auto error =
            parser.parse_into_document(document->dom, bytes.constData(), size_t(bytes.size())).get(root);
        // Parse errors, scalar roots and any floating zero all fall through to Qt's parser.
        if (!error && (root.type() == element_type::OBJECT || root.type() == element_type::ARRAY)
            && !holdsFloatingZero(root)) {
            ParsedReply reply;
            reply.m_document = std::move(document);
            reply.m_root = root;
            return reply;
        }
    }
    // What platform::parseJson accepts is kept as a QJsonValue, and its rejection becomes
    // std::nullopt.
    std::optional<QJsonValue> json = platform::parseJson(bytes);
    if (!json)
        return std::nullopt;
    ParsedReply reply;
    reply.m_qt = std::move(*json);
    return reply;
}

ReplyNode ParsedReply::root() const
{
    return m_document ? ReplyNode(m_document.get(), m_root) : ReplyNode(m_qt);
}

void ParsedReply::setQtOnly(bool qtOnly)
{
    // Affects later read() calls on every thread.
    g_qtOnly.store(qtOnly, std::memory_order_relaxed);
}
