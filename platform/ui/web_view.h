#pragma once
// A web page inside a screen. Every navigation, the first load included, is
// put to the navigation decider before anything is loaded, so a page cannot
// reach an address the screen refuses. Screens make their web view with
// WebView::create(): the application installs the engine-backed factory at
// start-up; without it (tests) a FakeWebView is made.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace platform {

class WebView : public QWidget
{
    Q_OBJECT
public:
    enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, Other };
    // True lets the navigation go ahead.
    using Decider = std::function<bool(const QUrl &url, NavigationType type)>;
    using Factory = std::function<WebView *(QWidget *parent)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    static WebView *create(QWidget *parent = nullptr);
    // nullptr restores the fake.
    static void setFactory(Factory factory);

    virtual void loadRequest(const QUrl &url) = 0;
    // The HTML is shown as a page of its own; with an empty base URL it can
    // reach no relative address.
    virtual void loadHTMLString_baseURL(const QString &html, const QUrl &baseUrl) = 0;
    virtual void reload() = 0;
    // Stops the load in progress without reporting it as finished or failed.
    virtual void stopLoading() = 0;
    [[nodiscard]] virtual QUrl url() const = 0;
    [[nodiscard]] virtual bool isLoading() const = 0;

    void setNavigationDecider(Decider decider) { m_decider = std::move(decider); }
    // A load still running after `ms` (0: never) is stopped and reported
    // through didFailLoad, once.
    void setLoadTimeout(int ms);
    [[nodiscard]] int loadTimeout() const { return m_loadTimeoutMs; }
    // What the decider answers; no decider allows everything.
    [[nodiscard]] bool shouldStartLoad(const QUrl &url, NavigationType type) const;

Q_SIGNALS:
    void didStartLoad();
    void didFinishLoad();
    void didFailLoad(const QString &error);

private:
    void startLoadTimer();

    Decider m_decider;
    int m_loadTimeoutMs = 0;
    quint64 m_loadGeneration = 0;
};

} // namespace platform
