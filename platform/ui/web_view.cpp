#include "platform/ui/web_view.h"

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
