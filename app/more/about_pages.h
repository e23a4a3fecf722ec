#pragma once
// The smaller pages of the about group: the platform introduction, the
// feedback page, the long picture page and the contact page.

#include "app/views/table_view_controller.h"
#include "platform/kit/view_controller.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

namespace platform {
class ImageView;
}

// The platform introduction: a picture and a text.
class VLKAboutVLKDetailViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKAboutVLKDetailViewController)
public:
    explicit VLKAboutVLKDetailViewController(QObject *parent = nullptr);
    void viewDidLoad() override;

    QPointer<QLabel> vlkLabel;
    QPointer<platform::ImageView> vlkImageView;
};

class VLKUserFeedBackViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKUserFeedBackViewController)
public:
    explicit VLKUserFeedBackViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
};

// A long picture in a scroll area, chosen by `from` ("安全保障", "关于我们"),
// which is also the title. Other kinds, and screens of other sizes than the
// three phone screens, show an empty white page.
class aboutViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(aboutViewController)
    // Set by other areas' segues before the page loads.
    Q_PROPERTY(QString from MEMBER from)
public:
    explicit aboutViewController(QObject *parent = nullptr);
    void viewDidLoad() override;

    QString from;
    QPointer<QScrollArea> scrollView;
    QPointer<platform::ImageView> imageView;
};

// The contact page: the customer-service number and a button that dials it.
class VLKContactUsTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKContactUsTableViewController)
public:
    explicit VLKContactUsTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The call button: asks before dialling.
    void call();

    [[nodiscard]] QString telphoneNumber() const { return m_telphoneNumber; }

    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 90;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 20; }

    QPointer<QPushButton> callButton;
    QPointer<QLabel> telNmuber;

private:
    QString m_telphoneNumber;
};
