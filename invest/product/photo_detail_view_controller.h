#pragma once
// The project photos of one product: a title and a picture per row; a tap
// shows the picture over the whole window until the next tap. The product
// page opens it (segue "photoDetail") with the product id.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace kit {
class ProgressHud;
}

// One photo of the photo reply, filled by name from its item (other keys are
// ignored).
struct ProductPhotoDetail
{
    int status = 0;
    QString title;
    QString imgurl;

    [[nodiscard]] static ProductPhotoDetail initWithDictionary(const QJsonObject &dictionary);
    [[nodiscard]] static ProductPhotoDetail newsWithDictionary(const QJsonObject &dictionary)
    {
        return initWithDictionary(dictionary);
    }
};

class PhotoDetailViewController final : public kit::ViewController,
                                        public platform::TableViewDataSource,
                                        public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhotoDetailViewController)
    Q_PROPERTY(QString productId READ productId WRITE setProductId)
public:
    explicit PhotoDetailViewController(QObject *parent = nullptr);
    ~PhotoDetailViewController() override;

    [[nodiscard]] QString productId() const { return m_productId; }
    void setProductId(const QString &id) { m_productId = id; }
    [[nodiscard]] const QList<ProductPhotoDetail> &dataSource() const { return m_dataSource; }

    QPointer<platform::TableView> photoTableView;
    // The full-screen picture while it is shown.
    QPointer<QPushButton> backgroundButton;
    // Declared with the screen; they hold nothing that is shown.
    QPointer<QWidget> backgroundView;
    QPointer<QWidget> picScroller;
    QList<QImage> pictures;

    void viewDidLoad() override;
    // Starts each appearance with no pictures.
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Asks for the photos and fills the list.
    void loadAllData();
    // Closes the full-screen picture.
    void pickButtonHit();

    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return int(m_dataSource.size()); }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    // The grouped table's top margin, which the table's place 30 points up
    // mostly hides.
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 35; }
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

private:
    QString m_productId;
    QList<ProductPhotoDetail> m_dataSource;
    QPointer<kit::ProgressHud> m_loadingToast;
};
