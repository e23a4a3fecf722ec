#pragma once
// The activity page: one of the platform's web pages, opened by the push
// router (made in code), the home page and the invest-result advert (segues).
// Its links can carry web-to-app action codes 1 to 7.

#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"
#include "platform/ui/web_view.h"

#include <QPointer>
#include <QString>

class VLKHotActivityViewController : public kit::ViewController, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKHotActivityViewController)
    // Set by other areas' segues before the page loads.
    Q_PROPERTY(QString strUrl READ strUrl WRITE setStrUrl)
    Q_PROPERTY(QString remark READ remark WRITE setRemark)
public:
    explicit VLKHotActivityViewController(QObject *parent = nullptr);
    ~VLKHotActivityViewController() override;

    // The address to load and the title; set by the opener before it shows
    // the page.
    [[nodiscard]] QString strUrl() const { return m_strUrl; }
    void setStrUrl(const QString &url) { m_strUrl = url; }
    [[nodiscard]] QString remark() const { return m_remark; }
    void setRemark(const QString &remark) { m_remark = remark; }
    // The WeChat official-account name from the server; empty until it
    // arrives.
    [[nodiscard]] QString weichatNumber() const { return m_weichatNumber; }
    void setWeichatNumber(const QString &name) { m_weichatNumber = name; }

    [[nodiscard]] platform::WebView *webView() const { return m_webView.data(); }

    void viewDidLoad() override;
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;

private:
    QString m_strUrl;
    QString m_remark;
    QString m_weichatNumber;
    QPointer<platform::WebView> m_webView;
};
