// The web-engine plugin: Qt WebEngine behind the Qt-only interface of
// platform/ui/web_engine_plugin.h. Links nothing of our own.

#include "platform/ui/web_engine_plugin.h"

#include <QObject>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace {

// WebView::NavigationType, in its order.
enum NavigationType : int { LinkClicked, FormSubmitted, BackForward, Reload, Other };

// Maps the engine's navigation kind to the integer the decider receives, whose values follow
// WebView::NavigationType; every other kind, such as a typed address or a redirect, becomes Other.
int navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
        return BackForward;
    case QWebEnginePage::NavigationTypeReload:
        return Reload;
    default:
        return Other;
    }
}

// Puts every main-frame navigation to the owner's decider.
class DecidingPage final : public QWebEnginePage
{
public:
    DecidingPage(std::function<bool(const QUrl &, int)> decide, QObject *parent)
        : QWebEnginePage(parent), m_decide(std::move(decide))
    {
        // No screen shows a page's icon, and the phone's web view asks for
        // none: no request for "/favicon.ico" goes to the page's server.
        settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    }

protected:
    // Navigations inside frames pass without asking, as does everything when no decider was given;
    // otherwise the decider's false cancels the load.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || !m_decide)
            return true;
        return m_decide(url, navigationType(type));
    }

private:
    std::function<bool(const QUrl &, int)> m_decide;
};

class EngineWidget final : public QWidget, public platform::EnginePage
{
public:
    EngineWidget(QWidget *parent, Callbacks callbacks)
        : QWidget(parent), m_view(new QWebEngineView(this)), m_callbacks(std::move(callbacks))
    {
        // The page is a child of the view, so it is deleted with it, and it holds its own copy of
        // the decide function.
        m_view->setPage(new DecidingPage(m_callbacks.decide, m_view));
        auto *layout = new QVBoxLayout(this);
        // Zero margins let the web view fill the whole widget.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        // Each callback may be empty and is checked before it is called; loadFinished passes false
        // for a failed load.
        connect(m_view, &QWebEngineView::loadStarted, this, [this] {
            if (m_callbacks.started)
                m_callbacks.started();
        });
        connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (m_callbacks.finished)
                m_callbacks.finished(ok);
        });
    }

    // The owner lays out this widget itself, since EngineWidget is both the page interface and the
    // QWidget that holds the view.
    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { m_view->load(url); }
    void setHtml(const QString &html, const QUrl &baseUrl) override { m_view->setHtml(html, baseUrl); }
    void reload() override { m_view->reload(); }
    void stop() override { m_view->stop(); }
    QUrl url() const override { return m_view->url(); }
    // The script's result is not asked for.
    void runJavaScript(const QString &script) override { m_view->page()->runJavaScript(script); }

private:
    QWebEngineView *m_view;
    Callbacks m_callbacks;
};

} // namespace

class WebEnginePluginImpl final : public QObject, public platform::WebEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VLK_WEB_ENGINE_PLUGIN_IID)
    Q_INTERFACES(platform::WebEnginePlugin)

public:
    // Each call makes a new widget parented to parent, so Qt deletes it with that parent.
    platform::EnginePage *createPage(QWidget *parent, platform::EnginePage::Callbacks callbacks) override
    {
        return new EngineWidget(parent, std::move(callbacks));
    }
};

#include "web_engine_plugin.moc"
