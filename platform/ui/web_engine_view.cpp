#include "platform/ui/web_engine_view.h"

#include "platform/core/plugin_loader.h"
#include "platform/ui/web_engine_plugin.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace platform {

namespace {

LazyPlugin<WebEnginePlugin> engine({kWebEnginePluginVariable, "vlk_webengine", "web engine plugin",
                                    "Web pages cannot be shown"});

// What Qt WebEngine writes in the default category as it starts, which no
// logging rule can single out.
constexpr const char *kEngineStartLines[] = {
    "Sandboxing disabled by user.",
    "WebEngineContext used before QtWebEngineCore::initialize()",
    "No suitable graphics backend found",
};

QtMessageHandler previousHandler = nullptr;

void dropEngineStartLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtInfoMsg || type == QtWarningMsg) && qstrcmp(context.category, "default") == 0) {
        for (const char *line : kEngineStartLines) {
            if (message.startsWith(QLatin1String(line)))
                return;
        }
    }
    previousHandler(type, context, message);
}

// Unless $VLK_DEBUG=1, the engine starts quietly: Chromium logs only what
// ends it (a --log-level of the user's own in $QTWEBENGINE_CHROMIUM_FLAGS
// stays), and Qt WebEngine's start-up lines are left out. Its report in
// "qt.webenginecontext" is off by the logging rules (applyDebugSetting).
void quietEngineStart()
{
    static bool done = false;
    if (std::exchange(done, true) || qEnvironmentVariable("VLK_DEBUG") == QLatin1String("1"))
        return;
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--log-level"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --log-level=3").trimmed());
    previousHandler = qInstallMessageHandler(dropEngineStartLines);
}

} // namespace

QString webEnginePluginPath()
{
    return engine.path();
}

WebEnginePlugin *webEnginePlugin()
{
    return engine.instance();
}

WebEngineView::WebEngineView(QWidget *parent) : WebView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    quietEngineStart();
    WebEnginePlugin *plugin = webEnginePlugin();
    if (!plugin) {
        m_notice = new QLabel(QString::fromUtf8(kWebEngineUnavailableText), this);
        m_notice->setObjectName(QStringLiteral("m_notice"));
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setTextFormat(Qt::PlainText);
        layout->addWidget(m_notice);
        return;
    }
    EnginePage::Callbacks callbacks;
    callbacks.decide = [this](const QUrl &url, int type) {
        return shouldStartLoad(url, static_cast<NavigationType>(type));
    };
    callbacks.started = [this] {
        m_loading = true;
        Q_EMIT didStartLoad();
    };
    callbacks.finished = [this](bool ok) {
        // A load stopped on purpose is not reported.
        if (!std::exchange(m_loading, false))
            return;
        if (ok)
            Q_EMIT didFinishLoad();
        else
            Q_EMIT didFailLoad(QStringLiteral("load failed"));
    };
    m_page = plugin->createPage(this, std::move(callbacks));
    layout->addWidget(m_page->widget());
}

WebEngineView::~WebEngineView()
{
    // The page calls back into this view: it goes while the view is whole.
    if (m_page)
        delete m_page->widget();
}

void WebEngineView::failWithoutEngine(const QUrl &url)
{
    if (!shouldStartLoad(url, NavigationType::Other))
        return;
    m_url = url;
    QPointer<WebEngineView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                Q_EMIT self->didFailLoad(QStringLiteral("no web engine"));
        },
        Qt::QueuedConnection);
}

void WebEngineView::loadRequest(const QUrl &url)
{
    if (!m_page) {
        failWithoutEngine(url);
        return;
    }
    m_page->load(url);
}

void WebEngineView::loadHTMLString_baseURL(const QString &html, const QUrl &baseUrl)
{
    if (!m_page) {
        failWithoutEngine(baseUrl);
        return;
    }
    m_page->setHtml(html, baseUrl);
}

void WebEngineView::reload()
{
    if (m_page)
        m_page->reload();
}

void WebEngineView::stopLoading()
{
    m_loading = false;
    if (m_page)
        m_page->stop();
}

QUrl WebEngineView::url() const
{
    return m_page ? m_page->url() : m_url;
}

void WebEngineView::runJavaScript(const QString &script)
{
    if (m_page)
        m_page->runJavaScript(script);
}

void installWebEngineViews()
{
    WebView::setFactory([](QWidget *parent) -> WebView * { return new WebEngineView(parent); });
}

} // namespace platform
