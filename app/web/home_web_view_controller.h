/*
 * Declares the web screen whose address is read once, when its view loads, and whose web view is
 * reachable through webView().
 */
#pragma once
// A plain web page with a title; no screen opens it yet.

#include "platform/kit/view_controller.h"
#include "platform/ui/web_view.h"

#include <QPointer>
#include <QString>

class HomeWebViewController : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeWebViewController)
public:
    // Titled "sbada".
    explicit HomeWebViewController(const QString &url, QObject *parent = nullptr);
    // The title is set once, at construction.
    HomeWebViewController(const QString &url, const QString &title, QObject *parent = nullptr);
    ~HomeWebViewController() override;

    [[nodiscard]] QString urlString() const { return m_urlString; }
    void setUrlString(const QString &url) { m_urlString = url; }
    [[nodiscard]] platform::WebView *webView() const { return m_webView.data(); }

    void viewDidLoad() override;

private:
    QString m_urlString;
    // A QPointer, so webView() gives null before viewDidLoad() and after the web view is
    // destroyed.
    QPointer<platform::WebView> m_webView;
};
