#pragma once
// The web view on Qt WebEngine. The application calls installWebEngineViews()
// once after creating its QApplication (which needs
// Qt::AA_ShareOpenGLContexts set before it is made).

#include "platform/ui/web_view.h"

class QWebEngineView;

namespace platform {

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

    [[nodiscard]] QWebEngineView *engineView() const { return m_view; }

private:
    QWebEngineView *m_view;
    bool m_loading = false;
};

// Makes WebView::create() build WebEngineViews.
void installWebEngineViews();

} // namespace platform
