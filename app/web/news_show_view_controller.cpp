/*
 * A web screen that tracks, from each navigation it allows, whether its page shows a list or a
 * detail. Its "<返回" button uses that flag: from a detail it reloads the start address, from a list
 * it pops the screen. Link decisions go through web::decideWebNavigation, which hands action codes
 * to performWebAction for the news page.
 */
#include "app/web/news_show_view_controller.h"

#include "app/web/web_action.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/tab_bar_controller.h"
#include "platform/ui/web_view.h"

#include <QColor>
#include <QWidget>

NewsShowViewController::NewsShowViewController(QObject *parent)
    : kit::ViewController(parent)
{
}

NewsShowViewController::~NewsShowViewController() = default;

bool NewsShowViewController::isListAddress(const QString &url)
{
    // Substring match anywhere in the address, query included, so an address containing "weekend"
    // also counts as a list because of "end".
    return url.contains(QLatin1String("activitylist")) || url.contains(QLatin1String("activityList"))
        || url.contains(QLatin1String("end"));
}

void NewsShowViewController::viewDidLoad()
{
    setTitle(m_titleStr);

    const QSize screen = kit::Application::shared().screenSize();
    m_webView = platform::WebView::create(view());
    // Fixed geometry, not a layout: full screen width and 66 points less than its height.
    m_webView->setGeometry(0, 0, screen.width(), screen.height() - 66);
    m_webView->setNavigationDecider([this](const QUrl &url, platform::WebView::NavigationType) {
        const bool allowed = web::decideWebNavigation(url, this, [this](int code) {
            web::performWebAction(web::WebActionHost::NewsPage, code, this, {}, nullptr);
        });
        if (allowed)
            m_isDetal = !isListAddress(url.toString(QUrl::FullyEncoded));
        return allowed;
    });
    m_webView->show();
    m_webView->loadRequest(QUrl(m_urlStr));

    // The button runs popToRootView().
    kit::BarButtonItem back = kit::BarButtonItem::withTitle(QStringLiteral("<返回"), [this] { popToRootView(); },
                                                            kit::BarButtonItem::Style::Done);
    back.tintColor = Qt::white;
    navigationItem()->setLeftBarButtonItem(back);
}

void NewsShowViewController::viewWillAppear(bool animated)
{
    Q_UNUSED(animated);
    // Stays hidden until a screen shows the bar again (the home page does).
    // The platform's swipe back needs no gesture delegate here.
    if (kit::TabBarController *tabs = tabBarController()) {
        // The tab bar is hidden again each time the screen appears.
        if (kit::TabBar *bar = tabs->tabBar())
            bar->setBarHidden(true);
    }
}

void NewsShowViewController::popToRootView()
{
    // The flag is cleared at once, but the reload passes the decider again; if the start address
    // is not a list address, the flag is set again and the next tap reloads instead of popping.
    if (m_isDetal) {
        if (m_webView)
            m_webView->loadRequest(QUrl(m_urlStr));
        m_isDetal = false;
        return;
    }
    // Pops only this one screen, animated.
    if (kit::NavigationController *stack = navigationController())
        stack->popViewControllerAnimated(true);
}
