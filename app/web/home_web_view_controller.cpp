/*
 * Shows one address in a web view that fills the screen's view, with a 10-second load timeout; the
 * one-argument constructor passes a fixed title to the two-argument one.
 */
#include "app/web/home_web_view_controller.h"

#include "platform/kit/navigation_controller.h"
#include "platform/ui/web_view.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {
constexpr int kLoadTimeoutMs = 10000;
} // namespace

HomeWebViewController::HomeWebViewController(const QString &url, QObject *parent)
    : HomeWebViewController(url, QStringLiteral("sbada"), parent)
{
}

HomeWebViewController::HomeWebViewController(const QString &url, const QString &title, QObject *parent)
    : kit::ViewController(parent)
    , m_urlString(url)
{
    setTitle(title);
}

HomeWebViewController::~HomeWebViewController() = default;

void HomeWebViewController::viewDidLoad()
{
    // The web view is made here, so setUrlString() changes the loaded page only when it is called
    // before the view loads.
    m_webView = platform::WebView::create(view());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView);
    m_webView->setLoadTimeout(kLoadTimeoutMs);
    m_webView->loadRequest(QUrl(m_urlString));
    // Shows the navigation bar, animated, when the screen is on a navigation stack.
    if (kit::NavigationController *stack = navigationController())
        stack->setNavigationBarHidden_animated(false, true);
}
