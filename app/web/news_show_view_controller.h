#pragma once
// The page the home page opens for its buttons ("热门活动", "关于我们"): a
// web page that moves between a list and a detail, with its own "<返回"
// button that returns from a detail to the start list. Its links can carry
// web-to-app action codes 1 to 6.

#include "platform/kit/view_controller.h"
#include "platform/ui/web_view.h"

#include <QPointer>
#include <QString>

class NewsShowViewController : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewsShowViewController)
    // Set by other areas' segues before the page loads.
    Q_PROPERTY(QString urlStr READ urlStr WRITE setUrlStr)
    Q_PROPERTY(QString titleStr READ titleStr WRITE setTitleStr)
public:
    explicit NewsShowViewController(QObject *parent = nullptr);
    ~NewsShowViewController() override;

    [[nodiscard]] QString urlStr() const { return m_urlStr; }
    void setUrlStr(const QString &url) { m_urlStr = url; }
    [[nodiscard]] QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString &title) { m_titleStr = title; }
    // The page now shows a detail rather than a list.
    [[nodiscard]] bool isDetal() const { return m_isDetal; }
    [[nodiscard]] int pageNumber() const { return m_pageNumber; }
    void setPageNumber(int number) { m_pageNumber = number; }

    [[nodiscard]] platform::WebView *webView() const { return m_webView.data(); }

    // A list address contains "activitylist", "activityList" or "end".
    [[nodiscard]] static bool isListAddress(const QString &url);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // "<返回": from a detail back to the start list, from the list out.
    void popToRootView();

private:
    QString m_urlStr;
    QString m_titleStr;
    bool m_isDetal = false;
    int m_pageNumber = 0;
    QPointer<platform::WebView> m_webView;
};
