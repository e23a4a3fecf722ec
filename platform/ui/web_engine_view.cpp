#include "platform/ui/web_engine_view.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <utility>

namespace platform {

namespace {

WebView::NavigationType toNavigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return WebView::NavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return WebView::NavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return WebView::NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return WebView::NavigationType::Reload;
    default:
        return WebView::NavigationType::Other;
    }
}

// Puts every main-frame navigation, script-driven ones included, to the
// owner's decider.
class DecidingPage final : public QWebEnginePage
{
public:
    DecidingPage(WebEngineView *owner, QObject *parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame)
            return true;
        return m_owner->shouldStartLoad(url, toNavigationType(type));
    }

private:
    WebEngineView *m_owner;
};

} // namespace

WebEngineView::WebEngineView(QWidget *parent)
    : WebView(parent)
    , m_view(new QWebEngineView(this))
{
    m_view->setPage(new DecidingPage(this, m_view));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        Q_EMIT didStartLoad();
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // A load stopped on purpose is not reported.
        if (!std::exchange(m_loading, false))
            return;
        if (ok)
            Q_EMIT didFinishLoad();
        else
            Q_EMIT didFailLoad(QStringLiteral("load failed"));
    });
}

WebEngineView::~WebEngineView() = default;

void WebEngineView::loadRequest(const QUrl &url)
{
    m_view->load(url);
}

void WebEngineView::loadHTMLString_baseURL(const QString &html, const QUrl &baseUrl)
{
    m_view->setHtml(html, baseUrl);
}

void WebEngineView::reload()
{
    m_view->reload();
}

void WebEngineView::stopLoading()
{
    m_loading = false;
    m_view->stop();
}

QUrl WebEngineView::url() const
{
    return m_view->url();
}

void installWebEngineViews()
{
    WebView::setFactory([](QWidget *parent) -> WebView * { return new WebEngineView(parent); });
}

} // namespace platform
