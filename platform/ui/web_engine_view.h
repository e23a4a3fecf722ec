#pragma once
// The web view on Qt WebEngine. The engine lives in a plugin (vlk_webengine)
// loaded the first time such a view is made, so that no WebEngine library is
// mapped before a web page is opened. The plugin is looked for at
// $VLK_WEBENGINE_PLUGIN (a file path) or else next to the executable. When it
// cannot be loaded the view shows a plain notice, every load fails, the
// reason is logged once, and the rest of the application goes on.
//
// The application calls installWebEngineViews() once after creating its
// QApplication (which needs Qt::AA_ShareOpenGLContexts set before it is made).
//
// The engine starts quietly unless $VLK_DEBUG=1: Chromium's own log is down
// to fatal errors (unless $QTWEBENGINE_CHROMIUM_FLAGS names a --log-level)
// and Qt WebEngine's start-up lines are not written.

#include "platform/ui/web_view.h"

class QLabel;

namespace platform {

class EnginePage;
class WebEnginePlugin;

inline constexpr char kWebEnginePluginVariable[] = "VLK_WEBENGINE_PLUGIN";
// Shown in place of a page when the engine is missing (ours to choose).
inline constexpr char kWebEngineUnavailableText[] = "网页暂时无法显示";

class WebEngineView final : public WebView
{
    Q_OBJECT
public:
    explicit WebEngineView(QWidget *parent = nullptr);
    ~WebEngineView() override;

    void loadRequest(const QUrl &url) override;
    void loadHTMLString_baseURL(const QString &html, const QUrl &baseUrl) override;
    void reload() override;
    void stopLoading() override;
    [[nodiscard]] QUrl url() const override;
    [[nodiscard]] bool isLoading() const override { return m_loading; }

    // Runs `script` in the page without waiting for its result.
    void runJavaScript(const QString &script);
    // False when the plugin could not be loaded.
    [[nodiscard]] bool hasEngine() const { return m_page != nullptr; }

private:
    void failWithoutEngine(const QUrl &url);

    EnginePage *m_page = nullptr; // its widget is a child of this view
    QLabel *m_notice = nullptr;
    QUrl m_url;
    bool m_loading = false;
};

// Makes WebView::create() build WebEngineViews.
void installWebEngineViews();

// The plugin, loaded on the first call; nullptr when it cannot be (the
// reason is logged once).
[[nodiscard]] WebEnginePlugin *webEnginePlugin();
// Where the plugin is looked for.
[[nodiscard]] QString webEnginePluginPath();

} // namespace platform
