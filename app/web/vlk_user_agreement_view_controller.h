#pragma once
// The agreement page: the registration agreement, the risk notice and the
// recharge agreement from the platform's mobile web site. The caller makes
// it, calls loadWebView() and pushes it.

#include "platform/kit/view_controller.h"
#include "platform/ui/web_view.h"

#include <QPointer>
#include <QUrl>

class VLKUserAgreementViewController : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKUserAgreementViewController)
public:
    explicit VLKUserAgreementViewController(QObject *parent = nullptr);
    ~VLKUserAgreementViewController() override;

    // The two addresses the title is chosen by (compared exactly).
    [[nodiscard]] static QUrl registerAgreementUrl();
    [[nodiscard]] static QUrl riskNoticeUrl();
    // The title for an address: "注册协议", "风险提示书", else "充值协议".
    [[nodiscard]] static QString titleForAddress(const QUrl &url);

    // Titles the page by the address and loads it in a new web view (each
    // call adds one).
    void loadWebView(const QUrl &url);

    // The web view of the last loadWebView() call.
    [[nodiscard]] platform::WebView *webView() const { return m_webView.data(); }

    void viewDidLoad() override;

private:
    QPointer<platform::WebView> m_webView;
};
