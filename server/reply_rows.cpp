#include "server/reply_rows.h"

#include "server/reply_reader_p.h"

#include <algorithm>

ReplyRows::ReplyRows(std::initializer_list<std::string_view> keys)
    : m_keys(keys)
{
}

bool ReplyRows::appendReply(const QByteArray &body, std::string_view listKey)
{
    const std::optional<ParsedReply> parsed = ParsedReply::read(body);
    if (!parsed)
        return false;
    const ReplyNode list = parsed->root().member(listKey);
    if (!list.isArray())
        return true;
    Page page;
    page.first = m_size;
    page.columns.resize(m_keys.size());
    std::vector<ReplyNode> row(m_keys.size());
    qsizetype rows = 0;
    list.forEachElement([&](const ReplyNode &item) {
        if (!item.isObject())
            return;
        std::fill(row.begin(), row.end(), ReplyNode());
        item.forEachMember([&](std::string_view key, const ReplyNode &value) {
            for (size_t k = 0; k < m_keys.size(); ++k) {
                if (m_keys[k] == key)
                    row[k] = value;
            }
        });
        for (size_t k = 0; k < m_keys.size(); ++k)
            page.columns[k].append(row[k]);
        ++rows;
    });
    if (rows == 0)
        return true;
    m_size += rows;
    m_pages.push_back(std::move(page));
    return true;
}

void ReplyRows::clear()
{
    m_pages.clear();
    m_size = 0;
}

const ReplyColumn *ReplyRows::column(qsizetype row, int key, qsizetype *index) const
{
    if (row < 0 || row >= m_size || key < 0 || key >= keyCount())
        return nullptr;
    // The last page that starts at or before the row.
    const auto after = std::upper_bound(m_pages.begin(), m_pages.end(), row,
                                        [](qsizetype r, const Page &page) { return r < page.first; });
    const Page &page = *(after - 1);
    *index = row - page.first;
    return &page.columns[size_t(key)];
}

QJsonValue ReplyRows::value(qsizetype row, int key) const
{
    qsizetype index = 0;
    const ReplyColumn *cells = column(row, key, &index);
    return cells ? cells->at(index) : QJsonValue(QJsonValue::Undefined);
}

QString ReplyRows::text(qsizetype row, int key) const
{
    qsizetype index = 0;
    const ReplyColumn *cells = column(row, key, &index);
    return cells ? cells->textAt(index) : QString();
}
