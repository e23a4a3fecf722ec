#pragma once
// The product list's paging, without widgets: the term filter and its
// "wid" code, the page number and the query of each request, and which
// replies may still change the list.
//
// Every reload (pull-down or filter change) starts a new generation; a reply
// of an older generation changes neither the rows nor the page number, so an
// old filter's page never fills the list under a new one. A load-more asks
// for the page after the last one committed and commits its number only when
// its reply arrives (an empty page too); a failed load-more leaves it, so the
// next one asks for the same page again.

#include "platform/net/http_client.h"

#include <QString>
#include <QVariant>

namespace invest::list {

enum class Filter { All, ZeroToThree, ThreeToSix, SixToTwelve };

inline constexpr char kPageSize[] = "5";

// The server's code of a filter: "" for all terms, "2", "3", "4".
[[nodiscard]] QString widOf(Filter filter);
// The filter a "选择投资" object selects: "0-3", "3-6", "6-12"; anything
// else all terms.
[[nodiscard]] Filter filterOfObject(const QVariant &object);

class ProductListPaging final
{
public:
    struct Request
    {
        quint64 generation = 0;
        int page = 1;
        platform::Params query;
    };

    [[nodiscard]] Filter filter() const { return m_filter; }
    // The filter of the next reload.
    void setFilter(Filter filter) { m_filter = filter; }
    // The last page a reply committed (1 from the start of a reload).
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] quint64 generation() const { return m_generation; }

    // Page 1 with the current filter, as a new generation.
    [[nodiscard]] Request startReload();
    // The page after the committed one, in the current generation.
    [[nodiscard]] Request startLoadMore() const;

    // Whether a reply (or failure) of `request` still belongs to the list.
    [[nodiscard]] bool isCurrent(const Request &request) const { return request.generation == m_generation; }
    // A reply of a current request commits its page number; false for a
    // stale one (nothing changes).
    bool commit(const Request &request);

private:
    [[nodiscard]] platform::Params query(int page) const;

    Filter m_filter = Filter::All;
    int m_page = 1;
    quint64 m_generation = 0;
};

} // namespace invest::list
