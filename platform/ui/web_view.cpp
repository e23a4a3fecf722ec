#include "platform/ui/web_view.h"

#include "platform/core/scheduler.h"
#include "platform/ui/fake_web_view.h"

namespace platform {

namespace {
WebView::Factory &factory()
{
    static WebView::Factory current;
    return current;
}
} // namespace

WebView::WebView(QWidget *parent)
    : QWidget(parent)
{
    connect(this, &WebView::didStartLoad, this, &WebView::startLoadTimer);
    // A load that ends on its own leaves its timer nothing to do.
    connect(this, &WebView::didFinishLoad, this, [this] { ++m_loadGeneration; });
    connect(this, &WebView::didFailLoad, this, [this] { ++m_loadGeneration; });
}

void WebView::setLoadTimeout(int ms)
{
    m_loadTimeoutMs = qMax(0, ms);
}

void WebView::startLoadTimer()
{
    const quint64 generation = ++m_loadGeneration;
    if (m_loadTimeoutMs <= 0)
        return;
    Scheduler::instance().after(m_loadTimeoutMs, this, [this, generation] {
        if (generation != m_loadGeneration || !isLoading())
            return;
        // A stopped load is not reported by the view itself (see
        // stopLoading), so the time-out is reported once, here.
        stopLoading();
        Q_EMIT didFailLoad(QStringLiteral("timed out"));
    });
}

WebView::~WebView() = default;

WebView *WebView::create(QWidget *parent)
{
    if (const Factory &make = factory())
        return make(parent);
    return new FakeWebView(parent);
}

void WebView::setFactory(Factory make)
{
    factory() = std::move(make);
}

bool WebView::shouldStartLoad(const QUrl &url, NavigationType type) const
{
    return !m_decider || m_decider(url, type);
}

} // namespace platform
