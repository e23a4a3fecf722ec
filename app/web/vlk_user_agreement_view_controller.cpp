/*
 * The agreement screen titles itself by comparing the address exactly with the two fixed addresses
 * on the mobile site. loadWebView() makes a new web view on each call and keeps a pointer only to
 * the newest; viewDidLoad() only sets the back title.
 */
#include "app/web/vlk_user_agreement_view_controller.h"

#include "app/views/table_view_controller.h"
#include "app/web/web_names.h"
#include "platform/kit/application.h"
#include "platform/ui/web_view.h"

#include <QWidget>

namespace {
// The platform's mobile web site (plain http, as the site serves it).
constexpr char kMobileWebSite[] = "http://m.vlicai.example";
} // namespace

VLKUserAgreementViewController::VLKUserAgreementViewController(QObject *parent)
    : kit::ViewController(parent)
{
}

VLKUserAgreementViewController::~VLKUserAgreementViewController() = default;

QUrl VLKUserAgreementViewController::registerAgreementUrl()
{
    return QUrl(QString::fromLatin1(kMobileWebSite) + QStringLiteral("/Front/User/agreement"));
}

QUrl VLKUserAgreementViewController::riskNoticeUrl()
{
    return QUrl(QString::fromLatin1(kMobileWebSite) + QStringLiteral("/Front/Product/fxtss"));
}

QString VLKUserAgreementViewController::titleForAddress(const QUrl &url)
{
    // The exact address: another scheme, a query or a trailing slash is
    // another page.
    const QString address = url.toString(QUrl::FullyEncoded);
    if (address == registerAgreementUrl().toString(QUrl::FullyEncoded))
        return QStringLiteral("注册协议");
    if (address == riskNoticeUrl().toString(QUrl::FullyEncoded))
        return QStringLiteral("风险提示书");
    // Any other address, an empty one included, gets the recharge title.
    return QStringLiteral("充值协议");
}

void VLKUserAgreementViewController::viewDidLoad()
{
    views::setBackTitle(this);
}

void VLKUserAgreementViewController::loadWebView(const QUrl &url)
{
    setTitle(titleForAddress(url));
    const QSize screen = kit::Application::shared().screenSize();
    // Earlier web views stay in the view beneath the new one; m_webView points at the newest.
    m_webView = platform::WebView::create(view());
    // Fixed geometry: full width and 64 points less than the screen height.
    m_webView->setGeometry(0, 0, screen.width(), screen.height() - 64);
    m_webView->loadRequest(url);
    m_webView->show();
}
