#pragma once
// Reading a reply's bytes for the list handlers. simdjson reads them when it
// reads them exactly as Qt's parser would; otherwise Qt's parser does (a
// number beyond 64 bits, a floating-point zero that may stand for an
// underflow Qt refuses, or anything simdjson refuses). The handlers see one
// interface, ReplyNode, over either reading.

#include "server/reply_column.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <vector>

// A reply parsed by simdjson, kept alive by the cells that point into it.
class ReplyDocument final : public std::enable_shared_from_this<ReplyDocument>
{
public:
    simdjson::dom::document dom;

    // Registers an object or list that a cell makes on its first read.
    [[nodiscard]] quint32 keep(simdjson::dom::element element) const;
    [[nodiscard]] QJsonValue make(quint32 index) const;

private:
    mutable std::vector<simdjson::dom::element> m_kept;
};

// The QJsonValue Qt's parser gives for the same text.
[[nodiscard]] QJsonValue toJsonValue(simdjson::dom::element element);

// One value of a reply (absent when default-made), from either reading.
class ReplyNode final
{
public:
    ReplyNode() = default;
    explicit ReplyNode(QJsonValue value) : m_json(std::move(value)) {}
    ReplyNode(const ReplyDocument *document, simdjson::dom::element element)
        : m_document(document), m_element(element), m_json(QJsonValue::Null)
    {
    }

    [[nodiscard]] bool isAbsent() const { return !m_document && m_json.isUndefined(); }
    [[nodiscard]] bool isObject() const;
    [[nodiscard]] bool isArray() const;
    // A non-empty object or list.
    [[nodiscard]] bool hasEntries() const;
    // The member named `key`; of equal keys the last, as Qt's parser keeps.
    [[nodiscard]] ReplyNode member(std::string_view key) const;
    [[nodiscard]] QJsonValue toJson() const;
    // simdjson's reading only: the compact cell of this value (objects and
    // lists are made from the document on first read).
    [[nodiscard]] reply_cells::Cell cell() const;
    // The same for a value of `document`.
    [[nodiscard]] static reply_cells::Cell cellOf(const ReplyDocument *document, simdjson::dom::element element);

    // simdjson's reading (nullptr: Qt's).
    [[nodiscard]] const ReplyDocument *document() const { return m_document; }
    [[nodiscard]] simdjson::dom::element element() const { return m_element; }

    // f(std::string_view key, const ReplyNode &value), in the reply's order.
    template<typename F>
    void forEachMember(F &&f) const;
    // f(const ReplyNode &value), in order.
    template<typename F>
    void forEachElement(F &&f) const;

private:
    const ReplyDocument *m_document = nullptr;
    simdjson::dom::element m_element;
    QJsonValue m_json{QJsonValue::Undefined};
};

// A reply's bytes read for handling.
class ParsedReply final
{
public:
    // std::nullopt when the bytes are not a JSON object or list (what the
    // HTTP client reports as not JSON).
    [[nodiscard]] static std::optional<ParsedReply> read(const QByteArray &bytes);
    [[nodiscard]] ReplyNode root() const;
    [[nodiscard]] bool readBySimdjson() const { return m_document != nullptr; }

    // Tests comparing the two readings: true reads every reply with Qt.
    static void setQtOnly(bool qtOnly);

private:
    std::shared_ptr<ReplyDocument> m_document;
    simdjson::dom::element m_root;
    QJsonValue m_qt;
};

template<typename F>
void ReplyNode::forEachMember(F &&f) const
{
    if (m_document) {
        simdjson::dom::object object;
        if (m_element.get_object().get(object) != simdjson::SUCCESS)
            return;
        for (simdjson::dom::key_value_pair field : object)
            f(field.key, ReplyNode(m_document, field.value));
        return;
    }
    if (!m_json.isObject())
        return;
    const QJsonObject object = m_json.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QByteArray key = it.key().toUtf8();
        f(std::string_view(key.constData(), size_t(key.size())), ReplyNode(it.value()));
    }
}

template<typename F>
void ReplyNode::forEachElement(F &&f) const
{
    if (m_document) {
        simdjson::dom::array array;
        if (m_element.get_array().get(array) != simdjson::SUCCESS)
            return;
        for (simdjson::dom::element item : array)
            f(ReplyNode(m_document, item));
        return;
    }
    if (!m_json.isArray())
        return;
    const QJsonArray array = m_json.toArray();
    for (const QJsonValue &item : array)
        f(ReplyNode(item));
}
