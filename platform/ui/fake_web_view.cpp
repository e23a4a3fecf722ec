/*
 * Every load, reload and navigation goes through start(). It puts the address to shouldStartLoad
 * and records the answer in m_decisions. Only an allowed address becomes current, is appended to
 * the loads, sets loading and emits didStartLoad. finishLoad and failLoad act only while a load is
 * under way.
 */
#include "platform/ui/fake_web_view.h"

namespace platform {

FakeWebView::FakeWebView(QWidget *parent)
    : WebView(parent)
{
}

bool FakeWebView::start(const Load &load, NavigationType type)
{
    // HTML is shown from a data address the decider sees, as the engine does.
    const QUrl asked = load.isHtml ? QUrl(QStringLiteral("data:text/html;charset=UTF-8,")) : load.url;
    const bool allowed = shouldStartLoad(asked, type);
    m_decisions.append({asked, allowed});
    if (!allowed)
        return false;
    m_current = load;
    m_loads.append(load);
    m_loading = true;
    Q_EMIT didStartLoad();
    return true;
}

void FakeWebView::loadRequest(const QUrl &url)
{
    start({url, {}, false}, NavigationType::Other);
}

void FakeWebView::loadHTMLString_baseURL(const QString &html, const QUrl &baseUrl)
{
    start({baseUrl, html, true}, NavigationType::Other);
}

void FakeWebView::reload()
{
    // Nothing happens before a first load has started. The current load is started again as a
    // Reload, and the decider may refuse it.
    if (!m_loads.isEmpty())
        start(m_current, NavigationType::Reload);
}

void FakeWebView::stopLoading()
{
    // No signal is sent, so a later finishLoad or failLoad does nothing.
    m_loading = false;
}

bool FakeWebView::navigate(const QUrl &url, NavigationType type)
{
    return start({url, {}, false}, type);
}

void FakeWebView::finishLoad()
{
    if (!m_loading)
        return;
    m_loading = false;
    Q_EMIT didFinishLoad();
}

void FakeWebView::failLoad(const QString &error)
{
    if (!m_loading)
        return;
    m_loading = false;
    Q_EMIT didFailLoad(error);
}

} // namespace platform
