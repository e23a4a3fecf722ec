#pragma once
// The repayment preview overlay: the investment's amount, coupon, earnings
// and dates from the last preview reply, and its repayment schedule. The
// confirmation screens lay its view over a dimmed window and attach their
// own action to its "确定" button.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QLabel>
#include <functional>
#include <QPointer>
#include <QPushButton>

namespace kit {
class Window;
}

class DetailGetPayViewController final : public kit::ViewController,
                                         public platform::TableViewDataSource,
                                         public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailGetPayViewController)
public:
    explicit DetailGetPayViewController(QObject *parent = nullptr);
    ~DetailGetPayViewController() override;

    QPointer<QLabel> investCashLabel;
    QPointer<QLabel> voucherLabel;
    QPointer<QLabel> incomeLabel;
    QPointer<QLabel> dateOfValueLabel;
    QPointer<QLabel> dateOfInteresLabel;
    QPointer<QLabel> repayMentWayLabel;
    QPointer<platform::TableView> vlkDetailTableView;
    QPointer<QPushButton> ConfirmButton;

    // Also reloads the schedule on "ProductLookInformation" when the
    // product-detail store holds a product.
    void viewDidLoad() override;
    // Asks for the details of the product "14".
    void getSource();

    // A new overlay owned by `owner`, its view on a full-window backdrop of
    // black at 60 % that takes every touch; its button runs `confirm`.
    // Returns the backdrop (removing it removes the overlay's view).
    static QPushButton *showOverWindow(kit::Window *window, QObject *owner, QPointer<DetailGetPayViewController> &controller,
                                       const std::function<void()> &confirm);

    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 30;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 1; }

protected:
    QWidget *loadView() override;
};
