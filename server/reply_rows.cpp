#include "server/reply_rows.h"

#include "server/reply_reader_p.h"

#include <algorithm>

ReplyRows::ReplyRows(std::initializer_list<std::string_view> keys)
    : m_keys(keys)
{
}

ReplyRows::ReplyRows(std::vector<std::string_view> keys, NonObjects nonObjects)
    : m_keys(std::move(keys))
    , m_nonObjects(nonObjects)
{
}

bool ReplyRows::appendReply(const QByteArray &body, std::string_view listKey)
{
    const std::optional<ParsedReply> parsed = ParsedReply::read(body);
    if (!parsed)
        return false;
    appendList(parsed->root().member(listKey));
    return true;
}

void ReplyRows::appendList(const ReplyNode &list)
{
    if (!list.isArray())
        return;
    Page page;
    page.first = m_size;
    page.columns.resize(m_keys.size());
    std::vector<ReplyNode> row(m_keys.size());
    qsizetype rows = 0;
    list.forEachElement([&](const ReplyNode &item) {
        if (!item.isObject() && m_nonObjects == NonObjects::Skipped)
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
        return;
    m_size += rows;
    m_pages.push_back(std::move(page));
}

void ReplyRows::append(const ReplyRows &other)
{
    Q_ASSERT(other.m_keys == m_keys);
    // By index and copied first: `other` may be this list.
    const size_t pages = other.m_pages.size();
    const qsizetype before = m_size;
    for (size_t i = 0; i < pages; ++i) {
        Page page = other.m_pages[i];
        page.first += before;
        m_pages.push_back(std::move(page));
    }
    m_size = before + other.m_size;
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

std::optional<QString> ReplyRows::scalarText(qsizetype row, int key) const
{
    qsizetype index = 0;
    const ReplyColumn *cells = column(row, key, &index);
    return cells ? cells->scalarTextAt(index) : std::nullopt;
}

QString ReplyRows::text(qsizetype row, int key) const
{
    qsizetype index = 0;
    const ReplyColumn *cells = column(row, key, &index);
    return cells ? cells->textAt(index) : QString();
}
