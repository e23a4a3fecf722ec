#pragma once
// A record of a list reply that lists its reply keys once: each field as a
// (reply key, member) pair in Record::fields(). ReplyRecord<Record> reads the
// record from that one table, both from a reply element (a JSON object) and
// from a row of the server's list reader (server/reply_rows.h), so it serves
// ReplyModelList<Record> as it is.
//
// A field of the record is a QString or a QJsonValue. A QString field takes
// the text of its key's value (platform::textValue: a text as it is, a
// number in its "%@" form, anything else ""); a QJsonValue field the value
// as received. From an element, only the fields whose keys the element has
// are set (key-value coding: the others keep what they held); from a row,
// every field is set, a key the row lacks reading as absent ("" for a text).
//
//     struct Friend : ReplyRecord<Friend>
//     {
//         QJsonValue name;
//         QString id;
//         static std::span<const ReplyField<Friend>> fields();
//     };
//     // In its source file, the keys once:
//     std::span<const ReplyField<Friend>> Friend::fields()
//     {
//         static constexpr ReplyField<Friend> kFields[] = {{"name", &Friend::name}, {"id", &Friend::id}};
//         return kFields;
//     }

#include "platform/core/values.h"
#include "server/reply_rows.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

// One field of Record: the reply key and the member it fills.
template <typename Record>
struct ReplyField
{
    std::string_view key;
    std::variant<QString Record::*, QJsonValue Record::*> member;

    constexpr ReplyField(std::string_view replyKey, QString Record::*text) : key(replyKey), member(text) {}
    constexpr ReplyField(std::string_view replyKey, QJsonValue Record::*value) : key(replyKey), member(value) {}

    // Sets the field of `record` from an element's value.
    void set(Record &record, const QJsonValue &value) const
    {
        if (const auto *text = std::get_if<QString Record::*>(&member))
            record.*(*text) = platform::textValue(value);
        else
            record.*std::get<QJsonValue Record::*>(member) = value;
    }
    // Sets the field of `record` from cell `key` of `row` (a text straight
    // from its cell).
    void set(Record &record, const ReplyRows &rows, qsizetype row, int key) const
    {
        if (const auto *text = std::get_if<QString Record::*>(&member))
            record.*(*text) = rows.text(row, key);
        else
            record.*std::get<QJsonValue Record::*>(member) = rows.value(row, key);
    }
};

template <typename Record>
class ReplyRecord
{
public:
    // The record of an element (an empty one for an empty object).
    [[nodiscard]] static Record fromJson(const QJsonObject &element)
    {
        Record record;
        record.takeFields(element);
        return record;
    }
    // One record per element of a list, in order (an element that is not an
    // object gives an empty record); anything but a list gives none.
    [[nodiscard]] static QList<Record> listFromJson(const QJsonValue &content)
    {
        QList<Record> records;
        for (const QJsonValue &element : content.toArray())
            records.append(fromJson(element.toObject()));
        return records;
    }

    // For ReplyModelList<Record>: rows of the record's keys, in the order of
    // its fields (an element that is not an object an empty row), and the
    // record of one row, read as fromJson reads an element.
    [[nodiscard]] static ReplyRows emptyRows()
    {
        std::vector<std::string_view> keys;
        for (const ReplyField<Record> &field : Record::fields())
            keys.push_back(field.key);
        return ReplyRows(std::move(keys), ReplyRows::NonObjects::EmptyRows);
    }
    [[nodiscard]] static Record fromRow(const ReplyRows &rows, qsizetype row)
    {
        Record record;
        const std::span<const ReplyField<Record>> fields = Record::fields();
        for (size_t k = 0; k < fields.size(); ++k)
            fields[k].set(record, rows, row, int(k));
        return record;
    }

    // The fields whose keys `element` has take their values; the others
    // stay as they are.
    void takeFields(const QJsonObject &element)
    {
        auto &record = static_cast<Record &>(*this);
        for (const ReplyField<Record> &field : Record::fields()) {
            const auto found = element.constFind(QLatin1StringView(field.key.data(), qsizetype(field.key.size())));
            if (found != element.constEnd())
                field.set(record, found.value());
        }
    }
};
