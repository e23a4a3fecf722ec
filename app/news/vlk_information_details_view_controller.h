#pragma once
// One news article: its title above its HTML body. The screen is made for one
// article id and shows the stored article, or takes a "资讯详情" reply, only
// when the stored id is that id.

#include "platform/kit/view_controller.h"

#include <QLabel>
#include <QPointer>
#include <QString>

namespace platform {
class WebView;
}

class VLKInformationDetailsViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInformationDetailsViewController)
public:
    static inline constexpr char kTitle[] = "资讯正文";

    explicit VLKInformationDetailsViewController(QString newsId, QObject *parent = nullptr);

    [[nodiscard]] QString newsId() const { return m_newsId; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Shows the stored article when it is this screen's.
    void webHtml();

    QPointer<platform::WebView> webView;
    QPointer<QLabel> NewsTitle;
    QPointer<QWidget> NewsView;

private:
    QString m_newsId;
};
