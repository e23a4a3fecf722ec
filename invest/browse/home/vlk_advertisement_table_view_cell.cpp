/*
 * Builds the banner header row: a carousel sized to the screen width and banner height, fed one
 * picture address per banner. A carousel tap arrives as an index, which is checked against the
 * stored banner list before the delegate gets that banner's object. The delegate is kept as a raw
 * pointer and, when it is a QObject, also through a QPointer, so a destroyed QObject delegate
 * reads as none.
 */
#include "invest/browse/home/vlk_advertisement_table_view_cell.h"

#include "invest/browse/browse_views.h"
#include "invest/browse/home/home_page_rules.h"
#include "platform/core/first_frame.h"
#include "platform/core/values.h"
#include "platform/kit/image_named.h"
#include "platform/ui/banner_carousel.h"

#include <QPointer>


VLKAdvertisementTableViewCell::VLKAdvertisementTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, {}, parent)
{
    const int w = invest::screenSize().width();
    resize(w, int(invest::home::bannerHeight(w)));
    scrollView = new platform::BannerCarousel(contentView());
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setGeometry(0, 0, w, height());
    // The first frame shows the placeholder's flat colour; its picture (the
    // platform's name on that colour) is decoded at the size the header
    // shows it once that frame is painted (at once on any later page).
    QImage flat(1, 1, QImage::Format_RGB32);
    flat.fill(kit::theme::kPicturePlaceholder);
    scrollView->setPlaceholderImage(flat);
    // The carousel may be gone when the first paint lands, so the callback holds it through a
    // QPointer and checks it.
    QPointer<platform::BannerCarousel> carousel(scrollView);
    platform::FirstFrame::whenPainted(scrollView, [carousel] {
        if (carousel)
            carousel->setPlaceholderImage(kit::imageNamed(QStringLiteral("placeholder"), carousel->size()));
    });
    connect(scrollView, &platform::BannerCarousel::didSelectItemAtIndex, this,
            &VLKAdvertisementTableViewCell::didSelectItemAtIndex);
    setSelectionStyle(SelectionStyle::None);
}

void VLKAdvertisementTableViewCell::setDelegate(VLKAdvertisementTableViewCellDelegate *delegate)
{
    m_delegate = delegate;
    // m_delegateIsObject records that the delegate was a QObject, so delegate() can tell a
    // destroyed one (QPointer now null) from a plain delegate that never had one.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

VLKAdvertisementTableViewCellDelegate *VLKAdvertisementTableViewCell::delegate() const
{
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLKAdvertisementTableViewCell::setPicture(const QJsonValue &banners)
{
    m_items = banners.toArray();
    QStringList urls;
    for (const QJsonValue &item : std::as_const(m_items)) {
        const QJsonValue url = item.toObject().value(QLatin1StringView("img_url"));
        // An element without a string img_url still adds an empty address, so carousel indices
        // stay aligned with m_items.
        urls.append(url.isString() ? url.toString() : QString());
    }
    scrollView->setPageControlAlignment(platform::BannerCarousel::PageControlAlignment::Right);
    scrollView->setAutoScrollTimeInterval(kAutoScrollSeconds);
    scrollView->setImageURLs(urls);
}

void VLKAdvertisementTableViewCell::didSelectItemAtIndex(int index)
{
    VLKAdvertisementTableViewCellDelegate *target = delegate();
    // Ignores taps with no live delegate or with an index outside the list the cell last got.
    if (!target || index < 0 || index >= m_items.size())
        return;
    target->vlkAdvertisementTableViewCell_didSelectItem(this, m_items.at(index).toObject());
}
