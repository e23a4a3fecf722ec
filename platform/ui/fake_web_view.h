#pragma once
// A web view without an engine for tests: it records what it was asked to
// load, asks the decider as the engine would, and finishes or fails a load
// only when the test says so.

#include "platform/ui/web_view.h"

#include <QList>

namespace platform {

class FakeWebView final : public WebView
{
    Q_OBJECT
public:
    struct Load
    {
        QUrl url;             // the address, or the base URL of HTML
        QString html;         // set for loadHTMLString_baseURL
        bool isHtml = false;
    };

    explicit FakeWebView(QWidget *parent = nullptr);

    void loadRequest(const QUrl &url) override;
    void loadHTMLString_baseURL(const QString &html, const QUrl &baseUrl) override;
    void reload() override;
    void stopLoading() override;
    [[nodiscard]] QUrl url() const override { return m_current.url; }
    [[nodiscard]] bool isLoading() const override { return m_loading; }

    // The page navigates (a link, a script): the decider is asked, and an
    // allowed address starts loading. Returns the decision.
    bool navigate(const QUrl &url, NavigationType type = NavigationType::LinkClicked);
    void finishLoad();
    void failLoad(const QString &error = QStringLiteral("failed"));

    // Loads that started (were allowed), and every address put to the decider
    // with its answer.
    [[nodiscard]] const QList<Load> &loads() const { return m_loads; }
    [[nodiscard]] const QList<QPair<QUrl, bool>> &decisions() const { return m_decisions; }
    [[nodiscard]] QString html() const { return m_current.html; }

private:
    bool start(const Load &load, NavigationType type);

    Load m_current;
    QList<Load> m_loads;
    QList<QPair<QUrl, bool>> m_decisions;
    bool m_loading = false;
};

} // namespace platform
