/*
 * Builds the query for one page of the product list and keeps track of which page and which reload
 * a reply belongs to. The term filter maps to the "wid" parameter, and a sender's text such as
 * "3-6" maps to its filter. Each reload starts a new generation at page 1. A load-more asks for
 * the page after the last committed one, and commit only moves the page forward for a request of
 * the current generation.
 */
#include "invest/browse/list/product_list_paging.h"

namespace invest::list {

QString widOf(Filter filter)
{
    switch (filter) {
    case Filter::ZeroToThree:
        return QStringLiteral("2");
    case Filter::ThreeToSix:
        return QStringLiteral("3");
    case Filter::SixToTwelve:
        return QStringLiteral("4");
    case Filter::All:
        break;
    }
    // Filter::All leaves the switch and gets the text returned here.
    return QString(QLatin1String(""));
}

Filter filterOfObject(const QVariant &object)
{
    // A sender whose value is not a string, or whose text matches none of the three ranges, gives
    // All.
    const QString text = object.typeId() == QMetaType::QString ? object.toString() : QString();
    if (text == QLatin1String("0-3"))
        return Filter::ZeroToThree;
    if (text == QLatin1String("3-6"))
        return Filter::ThreeToSix;
    if (text == QLatin1String("6-12"))
        return Filter::SixToTwelve;
    return Filter::All;
}

platform::Params ProductListPaging::query(int page) const
{
    return {{QStringLiteral("limit"), QString::fromLatin1(kPageSize)},
            {QStringLiteral("page"), QString::number(page)},
            {QStringLiteral("wid"), widOf(m_filter)}};
}

ProductListPaging::Request ProductListPaging::startReload()
{
    // The new generation starts at page 1 at once, so a load-more sent
    // before the reload's reply continues the new list, not the old one.
    ++m_generation;
    m_page = 1;
    return {m_generation, 1, query(1)};
}

ProductListPaging::Request ProductListPaging::startLoadMore() const
{
    // This leaves the state untouched, so two load-mores sent before either reply both ask for the
    // same page.
    return {m_generation, m_page + 1, query(m_page + 1)};
}

bool ProductListPaging::commit(const Request &request)
{
    if (!isCurrent(request))
        return false;
    // After a reload and one committed load-more, m_page is 2, so the next load-more asks for page
    // 3.
    m_page = request.page;
    return true;
}

} // namespace invest::list
