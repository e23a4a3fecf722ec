/*
 * Builds a horizontally paging strip of product cards. setData stores the groups object and
 * buildPages deletes any earlier pages, then creates one page per top-level key. Page i shows the
 * first product of group "type_(i+1)": its rate, term and minimum amount, plus the raised fraction
 * as a label and as a ProductBarProgressView. Tapping a page goes through UesrClicked, which hands
 * that same product to the delegate. Every size is multiplied by m_scale, which is derived from
 * the screen width.
 */
#include "invest/browse/home/vlk_main_page_product_table_view_cell.h"

#include "invest/browse/browse_views.h"
#include "invest/browse/home/home_page_rules.h"
#include "platform/core/format.h"
#include "platform/core/values.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "platform/ui/paging_scroll_view.h"
#include "platform/ui/tap_gesture.h"

#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Picks the card background by page index; index 2 and every higher index share the last image.
const char *pageImage(int index)
{
    switch (index) {
    case 0:
        return "greenBcg.png";
    case 1:
        return "new_project_bg.jpg";
    default:
        return "blueBcg.png";
    }
}

// Indexes 0 to 2 map to the keys "type_1" to "type_3". Any other index gives an empty object, so
// the card's values fall back to whatever the value helpers return for missing keys.
QJsonObject firstOfGroup(const QJsonObject &groups, int index)
{
    if (index < 0 || index > 2)
        return {};
    return groups.value(QStringLiteral("type_%1").arg(index + 1)).toArray().first().toObject();
}

} // namespace

void ProductBarProgressView::setProgress(double progress)
{
    // A non-finite value becomes 0 and anything else is clamped, e.g. 1.3 → 1 and -0.2 → 0. This
    // covers a zero total_money in buildPages, where the ratio is not finite.
    m_progress = std::isfinite(progress) ? qBound(0.0, progress, 1.0) : 0.0;
    update();
}

void ProductBarProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so the widget's edges do not
    // cut it off.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = r.height() / 2;
    painter.setPen(QPen(kit::theme::kSystemTint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(r, radius, radius);
    QPainterPath fill;
    // The fill shares the outline's corner radius and scales only in width, e.g. a 100-wide bar at
    // progress 0.4 fills 40.
    fill.addRoundedRect(QRectF(r.left(), r.top(), r.width() * m_progress, r.height()), radius, radius);
    painter.fillPath(fill, kit::theme::kSystemTint);
}

VLKMainPageProductTableViewCell::VLKMainPageProductTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, {}, parent)
{
    const int w = invest::screenSize().width();
    m_scale = invest::home::scaleForWidth(w);
    resize(w, int(160 * m_scale));
    setBackgroundColor(kit::theme::kProductStripBackground);
    m_flow = new platform::PagingScrollView(contentView());
    m_flow->setObjectName(QStringLiteral("flowView"));
    m_flow->setGeometry(0, int(13 * m_scale), w, int(134 * m_scale));
    // The scrolled widget starts empty; buildPages parents the pages to it and sets its size.
    m_flow->setWidget(new QWidget);
}

int VLKMainPageProductTableViewCell::numberOfPages() const
{
    // This counts every top-level key in the groups object, not only the "type_" keys that
    // firstOfGroup reads.
    return int(m_itemDic.size());
}

QWidget *VLKMainPageProductTableViewCell::pageAt(int index) const
{
    return m_pages.value(index);
}

void VLKMainPageProductTableViewCell::setData(const QJsonObject &groups)
{
    m_itemDic = groups;
    buildPages();
}

void VLKMainPageProductTableViewCell::buildPages()
{
    // Deleting the old pages first means a repeated setData replaces the cards instead of stacking
    // new ones on top.
    qDeleteAll(m_pages);
    m_pages.clear();
    const float s = m_scale;
    // One card a page, in the middle of the page.
    const int pageWidth = int(256 * s);
    const int pageHeight = int(134 * s);
    const int slot = width();
    // Each page takes a slot as wide as the cell, with the card centred in it, e.g. width 375 and
    // s = 1 give a 256-wide card at x = 59 and the second card at x = 434.
    const int left = (slot - pageWidth) / 2;
    for (int i = 0; i < numberOfPages(); ++i) {
        auto *page = new platform::ImageView(kit::imageNamed(QString::fromLatin1(pageImage(i))).toImage(),
                                             m_flow->widget());
        page->setObjectName(QStringLiteral("page%1").arg(i));
        page->setProperty("tag", i);
        page->setCornerRadius(6);
        page->setGeometry(i * slot + left, 0, pageWidth, pageHeight);
        // The index is captured by value, so a tap reports the same group this page displays.
        new platform::TapGestureRecognizer(page, [this, i](platform::TapGestureRecognizer *) { UesrClicked(i); });
        const QJsonObject product = firstOfGroup(m_itemDic, i);
        const int third = pageWidth / 3;
        const char *captions[] = {"预计年化收益率", "投资期限", "起投金额"};
        // The rate is read as a fraction and shown as a whole percent, e.g. 0.12 → "12%".
        // limit_time is shown as a count of months, and min_money goes through the "%@"
        // conversion.
        const QString values[] = {
            platform::format(QStringLiteral("%.0f%%"), platform::doubleValue(product.value(QStringLiteral("rate"))) * 100),
            platform::format(QStringLiteral("%d个月"), platform::intValue(product.value(QStringLiteral("limit_time")))),
            platform::format(QStringLiteral("%@元起"), product.value(QStringLiteral("min_money"))),
        };
        for (int c = 0; c < 3; ++c) {
            QLabel *title = kit::makeLabel({.parent = page, .name = "caption", .text = QString::fromUtf8(captions[c]),
                                            .size = int(11 * s), .color = kit::theme::kProductCardCaption,
                                            .alignment = Qt::AlignCenter});
            title->setGeometry(c * third, int(20 * s), third, int(16 * s));
            QLabel *value = kit::makeLabel({.parent = page, .name = "value", .text = values[c], .size = int(12 * s),
                                            .color = Qt::white, .alignment = Qt::AlignCenter});
            value->setGeometry(c * third, int(44 * s), third, int(18 * s));
        }
        // raised is total_money_yes / total_money, e.g. 30000 / 100000 = 0.3, which shows "已完成
        // 30%" and a bar filled to 30%.
        const double raised = platform::doubleValue(product.value(QStringLiteral("total_money_yes")))
            / platform::doubleValue(product.value(QStringLiteral("total_money")));
        QLabel *done = kit::makeLabel({.parent = page, .name = "doneLabel",
                                       .text = platform::format(QStringLiteral("已完成 %.f%%"), raised * 100),
                                       .size = int(10 * s), .color = Qt::black,
                                       .alignment = Qt::AlignLeft | Qt::AlignVCenter});
        done->setGeometry(int(12 * s), int(80 * s), pageWidth / 2, int(14 * s));
        auto *bar = new ProductBarProgressView(page);
        bar->setObjectName(QStringLiteral("progressView"));
        bar->setGeometry(int(12 * s), int(100 * s), pageWidth / 2, int(8 * s));
        bar->setProgress(raised);
        QLabel *investLabel = kit::makeLabel({.parent = page, .name = "investLabel", .text = QStringLiteral("我要投资"),
                                              .size = int(10 * s), .color = kit::theme::kSystemTint,
                                              .alignment = Qt::AlignCenter});
        investLabel->setGeometry(pageWidth - int(80 * s), int(88 * s), int(64 * s), int(22 * s));
        investLabel->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 5px; }")
                                       .arg(kit::css(kit::theme::kSystemTint)));
        page->show();
        m_pages.append(page);
    }
    // The container is sized to pages × slot, so the pager can scroll to every page; its height is
    // one card.
    m_flow->widget()->resize(numberOfPages() * slot, pageHeight);
}

void VLKMainPageProductTableViewCell::UesrClicked(int index)
{
    // This is the same 0–2 range that firstOfGroup accepts. Taps on higher pages, or taps when no
    // delegate is set, are ignored.
    if (!m_delegate || index < 0 || index > 2)
        return;
    m_delegate->vlkMainPageProductTableViewCell_didSelectItem(this, firstOfGroup(m_itemDic, index));
}
