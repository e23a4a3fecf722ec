/*
 * Builds the article screen's widgets when the view loads, then fills the title label and the web
 * view from the shared news-detail store. It does this at once and again on each detail
 * notification. webHtml is the only path that writes the content, and it checks the id every time,
 * so a reply for another article leaves the screen as it was.
 */
#include "app/news/vlk_information_details_view_controller.h"

#include "app/views/table_view_controller.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/web_view.h"
#include "server/notification_names.h"
#include "server/reply_stores.h"

#include <QWidget>

namespace {
// True only when the store holds a reply with nonzero status whose id, read as text, equals
// newsId. A status-0 store never counts as holding an article.
bool storeHoldsArticle(const QString &newsId)
{
    const getNewsDetailInformation *store = getNewsDetailInformation::sharedManager();
    return store->status() != 0 && platform::textValue(store->newsId()) == newsId;
}
} // namespace

VLKInformationDetailsViewController::VLKInformationDetailsViewController(QString newsId, QObject *parent)
    : kit::ViewController(parent), m_newsId(std::move(newsId))
{
}

void VLKInformationDetailsViewController::viewDidLoad()
{
    const QSize screen = kit::Application::shared().screenSize();
    NewsView = new QWidget(view());
    NewsView->setObjectName(QStringLiteral("NewsView"));
    NewsView->setGeometry(0, 0, screen.width(), screen.height());
    webView = platform::WebView::create(NewsView);
    webView->setObjectName(QStringLiteral("webView"));
    // The web view starts 50 points down and is 50 points shorter than the screen, leaving the top
    // band to NewsTitle.
    webView->setGeometry(0, 50, screen.width(), screen.height() - 50);
    NewsTitle = kit::makeLabel({.parent = NewsView});
    NewsTitle->setObjectName(QStringLiteral("NewsTitle"));
    NewsTitle->setGeometry(0, 0, screen.width(), 50);
    NewsTitle->setAlignment(Qt::AlignCenter);
    kit::setBackgroundColor(NewsTitle, Qt::white);
    NewsView->show();
    // The reply may have arrived before this view loaded, and its notification is then already
    // past, so a matching stored article is shown straight away.
    if (storeHoldsArticle(m_newsId))
        webHtml();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kNewsDetailNotification), [this](const platform::Notification &) { webHtml(); });
    views::setBackTitle(this);
}

void VLKInformationDetailsViewController::viewWillAppear(bool)
{
    setTitle(QString::fromUtf8(kTitle));
}

void VLKInformationDetailsViewController::webHtml()
{
    // The QPointer reads null once the web view is destroyed, and a later notification then does
    // nothing.
    if (!webView || !storeHoldsArticle(m_newsId))
        return;
    const getNewsDetailInformation *store = getNewsDetailInformation::sharedManager();
    webView->loadHTMLString_baseURL(platform::textValue(store->message()), QUrl());
    kit::setPlainText(NewsTitle, platform::textValue(store->tittle()));
}
