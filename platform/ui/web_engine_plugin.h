#pragma once
// The interface of the web-engine plugin (vlk_webengine), in Qt and standard
// types only: the plugin is loaded at run time the first time a web view is
// made, so Qt WebEngine stays out of start-up, and it carries no copy of our
// own libraries (their process-wide instances would split in two).

#include <QString>
#include <QUrl>
#include <QWidget>
#include <QtPlugin>
#include <functional>

namespace platform {

// One engine page inside a widget.
class EnginePage
{
public:
    struct Callbacks
    {
        // Every main-frame navigation, script-driven ones included; true lets
        // it go ahead. The type is a WebView::NavigationType.
        std::function<bool(const QUrl &url, int navigationType)> decide;
        std::function<void()> started;
        std::function<void(bool ok)> finished;
    };

    virtual ~EnginePage() = default;

    // The page's widget, a child of the parent it was made with.
    [[nodiscard]] virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual QUrl url() const = 0;
    // Runs `script` in the page; the result is not waited for.
    virtual void runJavaScript(const QString &script) = 0;
};

class WebEnginePlugin
{
public:
    virtual ~WebEnginePlugin() = default;
    // A new page whose widget is a child of `parent`; the callbacks stop
    // being called once that widget is gone.
    [[nodiscard]] virtual EnginePage *createPage(QWidget *parent, EnginePage::Callbacks callbacks) = 0;
};

} // namespace platform

#define VLK_WEB_ENGINE_PLUGIN_IID "vlicai.vlk.WebEnginePlugin/1.0"
Q_DECLARE_INTERFACE(platform::WebEnginePlugin, VLK_WEB_ENGINE_PLUGIN_IID)
