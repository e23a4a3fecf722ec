#pragma once
// The invest result page: the congratulation, the three-step timeline with
// the first and last earning days, "确定", and the server's advert at the
// foot, whose tap opens a web page or performs a web-to-app action. The bar's
// back area leaves for the product list tab instead of the confirmation.

#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"

#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace platform {
class ImageButton;
}

class AchieveViewController final : public kit::ViewController, public kit::AlertViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AchieveViewController)
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime)
    Q_PROPERTY(QString endTime READ endTime WRITE setEndTime)
public:
    static constexpr int kAdvertTag = 1999;

    explicit AchieveViewController(QObject *parent = nullptr);
    ~AchieveViewController() override;

    // The first and last earning days, as the preview gave them.
    [[nodiscard]] QString startTime() const { return m_startTime; }
    void setStartTime(const QString &time) { m_startTime = time; }
    [[nodiscard]] QString endTime() const { return m_endTime; }
    void setEndTime(const QString &time) { m_endTime = time; }
    // The content of the last good advert reply.
    [[nodiscard]] QJsonObject dateDic() const { return m_dateDic; }
    void setDateDic(const QJsonObject &dic) { m_dateDic = dic; }
    [[nodiscard]] QString weichatNumber() const { return m_weichatNumber; }

    // The advert picture (the tap operation is `imageButton`).
    QPointer<platform::ImageButton> advertButton;
    // Laid over the left end of the navigation bar while the page is shown.
    QPointer<QPushButton> leftButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;
    // Opens WeChat (0) or QQ (1).
    static void goToApp(int app);

    void addsubView();
    void loadData();
    void backIetmHit();
    void enterButtonHit();
    // The advert's tap.
    void imageButton();

private:
    QString m_startTime;
    QString m_endTime;
    QJsonObject m_dateDic;
    QString m_weichatNumber;
};
