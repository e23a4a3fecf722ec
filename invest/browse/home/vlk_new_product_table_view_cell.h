#pragma once
// A paged cell of three product pages (one per product group of the home
// data) with arrows between them; its "立即投资" button asks for the
// product's details and posts "立即投资" with the product, as a home card tap
// does. No screen uses it today; a layout that names it finds it.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

class QLabel;
class QPushButton;

namespace platform {
class PagingScrollView;
}

// One page of the cell.
class VLKNewProductDetailViewController final : public kit::ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKNewProductDetailViewController)
public:
    explicit VLKNewProductDetailViewController(QObject *parent = nullptr);

    QPointer<QPushButton> leftButton;
    QPointer<QPushButton> rightButton;
    QPointer<QLabel> productNameLabel;
    QPointer<QLabel> incomeAmount;
    QPointer<QPushButton> startInvestButton;
    QPointer<QLabel> investDateLabel;
    QPointer<QLabel> startAmountLabel;

protected:
    QWidget *loadView() override;
};

class VLKNewProductTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKNewProductTableViewCell)
public:
    static constexpr int kPageHeight = 220;

    explicit VLKNewProductTableViewCell(QWidget *parent = nullptr);
    ~VLKNewProductTableViewCell() override;

    void didGetIndexDataInfo();
    void startInvest(int tag);
    void leftFirst();
    void rightFirst();
    void leftSecond();
    void rightSecond();
    void leftThird();
    void rightThrid();
    void setup() {}

    QPointer<platform::PagingScrollView> vlkScrollView;
    VLKNewProductDetailViewController *product1;
    VLKNewProductDetailViewController *product2;
    VLKNewProductDetailViewController *product3;
    QJsonArray proArr1, proArr2, proArr3;
    QJsonObject proDic1, proDic2, proDic3;

private:
    // Moves are immediate here, the ones the arrows animate too.
    void showPage(int page);
    [[nodiscard]] VLKNewProductDetailViewController *page(int index) const;
};
