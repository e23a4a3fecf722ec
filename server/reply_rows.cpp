/*
 * Reads list replies into pages of per-key columns and hands cells back by row number. appendReply
 * parses the bytes and passes the list under the key to appendList, which builds one Page whose
 * columns each gain one cell per kept element. append copies another list's pages with their first
 * row shifted. value, text and scalarText all find their cell through column. m_size is the sum of
 * the pages' row counts and each page's first is the row count before it, so the pages stay sorted
 * by first.
 */
#include "server/reply_rows.h"

#include "server/reply_reader_p.h"

#include <algorithm>
#include <cstring>

using Cell = reply_cells::Cell;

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
    // Bytes that do not parse leave the rows as they were and report false.
    const std::optional<ParsedReply> parsed = ParsedReply::read(body);
    if (!parsed)
        return false;
    // appendList ignores anything but an array, so a reply lacking the list still reports true.
    appendList(parsed->root().member(listKey));
    return true;
}

namespace {

// The number of the key among `keys` (std::nullopt when none): keys differ
// mostly in length and first letter, which are tried first.
std::optional<size_t> keyNumber(const std::vector<std::string_view> &keys, std::string_view key)
{
    // A linear scan in key order, so the number found is the one value and text take. With keys
    // {"name", "id"}, "id" fails on length against "name" and matches at 1.
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string_view candidate = keys[k];
        // The empty check keeps candidate[0] from being read for an empty key; two empty keys
        // match on length alone.
        if (candidate.size() == key.size() && (key.empty() || candidate[0] == key[0])
            && std::memcmp(candidate.data(), key.data(), key.size()) == 0)
            return k;
    }
    return std::nullopt;
}

} // namespace

void ReplyRows::appendList(const ReplyNode &list)
{
    if (!list.isArray())
        return;
    Page page;
    // Rows of this page are numbered from the current size onward.
    page.first = m_size;
    page.columns.resize(m_keys.size());
    qsizetype rows = 0;
    if (const ReplyDocument *document = list.document()) {
        // simdjson's reading: cells straight from the document.
        simdjson::dom::array array;
        // A node that claims an array but will not read as one appends nothing.
        if (list.element().get_array().get(array) != simdjson::SUCCESS)
            return;
        for (ReplyColumn &column : page.columns)
            column.reserve(qsizetype(array.size()));
        // One buffer reused for every element.
        std::vector<Cell> row(m_keys.size());
        for (simdjson::dom::element item : array) {
            simdjson::dom::object object;
            const bool isObject = item.get_object().get(object) == simdjson::SUCCESS;
            if (!isObject && m_nonObjects == NonObjects::Skipped)
                continue;
            // Cleared for every element, so a key this element lacks reads as absent rather than
            // as the previous element's value.
            std::fill(row.begin(), row.end(), Cell());
            if (isObject) {
                // Of equal keys the last counts, as Qt's parser keeps.
                for (simdjson::dom::key_value_pair field : object) {
                    // A later equal key overwrites row[*k].
                    if (const std::optional<size_t> k = keyNumber(m_keys, field.key))
                        row[*k] = ReplyNode::cellOf(document, field.value);
                }
            }
            // Every column takes one cell per kept element, including a non-object's empty row, so
            // all columns of a page have the same length.
            for (size_t k = 0; k < m_keys.size(); ++k)
                page.columns[k].appendCell(row[k], *document);
            ++rows;
        }
    } else {
        std::vector<ReplyNode> row(m_keys.size());
        list.forEachElement([&](const ReplyNode &item) {
            if (!item.isObject() && m_nonObjects == NonObjects::Skipped)
                return;
            std::fill(row.begin(), row.end(), ReplyNode());
            item.forEachMember([&](std::string_view key, const ReplyNode &value) {
                if (const std::optional<size_t> k = keyNumber(m_keys, key))
                    row[*k] = value;
            });
            for (size_t k = 0; k < m_keys.size(); ++k)
                page.columns[k].append(row[k]);
            ++rows;
        });
    }
    // An empty list adds no page.
    if (rows == 0)
        return;
    m_size += rows;
    m_pages.push_back(std::move(page));
}

void ReplyRows::append(const ReplyRows &other)
{
    // Cells are found by key number, so both lists must number their keys alike.
    Q_ASSERT(other.m_keys == m_keys);
    // By index and copied first: `other` may be this list.
    const size_t pages = other.m_pages.size();
    const qsizetype before = m_size;
    for (size_t i = 0; i < pages; ++i) {
        Page page = other.m_pages[i];
        // Appending a list to itself: pages starting at 0 and 2 of 3 rows become pages at 0, 2, 3
        // and 5, and size becomes 6.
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
    // Out-of-range rows or keys give nullptr, which the readers turn into absent, "" or
    // std::nullopt.
    if (row < 0 || row >= m_size || key < 0 || key >= keyCount())
        return nullptr;
    // The last page that starts at or before the row.
    const auto after = std::upper_bound(m_pages.begin(), m_pages.end(), row,
                                        [](qsizetype r, const Page &page) { return r < page.first; });
    // A valid row means at least one page exists and the first starts at 0, so after is never
    // begin. With pages at 0 and 3, row 4 lands at end, takes the second page and gives index 1.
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
