#pragma once
// The product page: one product's rate, term, minimum, raising progress and
// remaining amount, the rate comparison, the amount cell with the coupon
// choice and the expected earnings, the description, safety and record tabs,
// the agreement footer and the invest button.
//
// Openers (the home page, the product list, the push router) look the product
// up and set the page's inputs (screens::ProductPageInput) before it loads. The page shows and buys
// only the product it was opened for: it copies the shared product-detail
// store when that store holds this product (at load or on "投资详情"), and
// until then its amount field does nothing and its invest button only leads
// a signed-out user to the sign-in.
//
// The coupon picker answers through notifications without a sender: the page
// takes an answer only after it opened the picker itself, while its tab is
// selected and it or that picker is the top screen, and until the answer is
// complete. It shows the earnings of its own newest earnings request only:
// each request is answered through its own completion (the reply still posts
// "计算收益" for everyone), so a request lost in transit leaves no opening
// for another page's reply.

#include "app/shell/screen_inputs.h"
#include "invest/product/invest_money.h"
#include "invest/product/product_facts.h"
#include "platform/core/latest_request.h"
#include "platform/kit/alert.h"
#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"
#include "server/reply_stores_product.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace kit {
class ProgressHud;
}

namespace invest {
class AmountTextField;
class InvestHelperTableViewCell;
class ProductProgressView;
class ThreePagesControlTableViewCell;
} // namespace invest

class UIInvestProductViewController final : public kit::ViewController,
                                            public platform::TableViewDataSource,
                                            public platform::TableViewDelegate,
                                            public kit::AlertViewDelegate,
                                            public screens::ProductPageInput
{
    Q_OBJECT
    Q_INTERFACES(screens::ProductPageInput)
    Q_DISABLE_COPY_MOVE(UIInvestProductViewController)
    Q_PROPERTY(QString productName READ productName WRITE setProductName)
    Q_PROPERTY(QString productID READ productID WRITE setProductID)
    Q_PROPERTY(QString productRate READ productRate WRITE setProductRate)
    Q_PROPERTY(QString full_status READ full_status WRITE setFull_status)
    Q_PROPERTY(const ProductLookInformation *info READ info WRITE setInfo)
    Q_PROPERTY(QString selectedRow READ selectedRow WRITE setSelectedRow)
public:
    explicit UIInvestProductViewController(QObject *parent = nullptr);
    ~UIInvestProductViewController() override;

    [[nodiscard]] QString productName() const { return m_productName; }
    void setProductName(const QString &name) override { m_productName = name; }
    [[nodiscard]] QString productID() const { return m_productID; }
    void setProductID(const QString &id) override { m_productID = id; }
    // The yearly rate as a fraction ("0.12"): the first comparison bar's target.
    [[nodiscard]] QString productRate() const { return m_productRate; }
    void setProductRate(const QString &rate) override { m_productRate = rate; }
    // "1" locks the amount cell; any non-zero value marks the product full
    // for a signed-in user.
    [[nodiscard]] QString full_status() const { return m_fullStatus; }
    void setFull_status(const QString &status) override { m_fullStatus = status; }
    // The product-detail store (the page takes the shared one at load).
    [[nodiscard]] const ProductLookInformation *info() const { return m_info; }
    void setInfo(const ProductLookInformation *info) override { m_info = info; }
    [[nodiscard]] QString selectedRow() const { return m_selectedRow; }
    void setSelectedRow(const QString &row) { m_selectedRow = row; }

    // The product the page shows, once it has it.
    [[nodiscard]] const std::optional<invest::ProductFacts> &productFacts() const { return m_product; }
    [[nodiscard]] const invest::InvestMoney &money() const { return m_money; }
    [[nodiscard]] bool isAgreementTicked() const { return m_agreementTicked; }
    [[nodiscard]] double keepValue() const { return m_keepValue; }
    [[nodiscard]] int photoH() const { return m_photoH; }

    // Outlets.
    QPointer<QLabel> incomePercentLabel;
    QPointer<QLabel> investDateLabel;
    QPointer<QLabel> startAmountLabel;
    QPointer<platform::TableView> vlkTableView;
    QPointer<QPushButton> confirmButton;
    QPointer<QLabel> backWaylabel;
    QPointer<QLabel> surplusLabel;
    QPointer<invest::ProductProgressView> producgtProgressView;
    QPointer<QLabel> productTotalMoneyLabel;
    QPointer<QLabel> productPercentLabel;
    QPointer<QLabel> productAddTime;
    QPointer<QWidget> vlkheaderView;
    // Made in code.
    QPointer<QPushButton> xiyiButton;
    QPointer<invest::AmountTextField> investTextField;
    QPointer<QPushButton> product;
    QPointer<QPushButton> safe;
    QPointer<QPushButton> invest;
    QPointer<QPushButton> pressButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // Observer of "投资详情": shows the product when the store holds it.
    void productIsOk();
    // The amount check of the field; the earnings request and its answer.
    void investAmountTextField(invest::AmountTextField *field);
    void getEarnByUserInput();
    void getEarnByUserInputIsok();
    // The coupon button and the picker's two answers.
    void voucherButtonClick();
    void getZorQuan(const QVariant &object);
    void getCouponID(const QVariant &object);
    // The invest button (InvestButtonRules).
    void confirmButtonHit();
    void alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex) override;
    // Footer: the tick box, the agreement template and the risk notice.
    void xiyiButtonHit();
    void titleLabelHit();
    void titLabelHit();
    // The value rounded down to `position` decimals, as text.
    [[nodiscard]] static QString notRounding_afterPoint(float price, int position);
    // Tabs and the photo link.
    void productDetail();
    void safeProtecter();
    void investRecord();
    void pressDetail();

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 15; }
    double tableView_heightForFooterInSection(platform::TableView *, int section) override;
    QWidget *tableView_viewForFooterInSection(platform::TableView *tableView, int section) override;
    void scrollViewDidScroll(platform::TableView *tableView) override;

protected:
    QWidget *loadView() override;

private:
    void buildHeader();
    void loadTitle();
    void isFull();
    void reloadTable();
    void configureAmountCell(invest::InvestHelperTableViewCell *cell);
    void configureTabCell(invest::ThreePagesControlTableViewCell *cell);
    void startRateChain(invest::InvestHelperTableViewCell *cell, int bar, double target);
    void rateStep(const QPointer<invest::InvestHelperTableViewCell> &cell, int bar, double target);
    void selectTab(QPushButton *selected);
    void amountEditingBegan(invest::InvestHelperTableViewCell *cell);
    void amountEditingEnded(invest::InvestHelperTableViewCell *cell);
    // The bar is opaque before every segue and when the page leaves.
    void performOpaqueSegue(const QString &identifier, const QVariant &sender = {});
    void setBarBackgroundAlpha(double alpha);
    [[nodiscard]] bool isTabSelected() const;
    // A picker answer is this page's: it opened the picker, its tab is
    // selected, and it or the picker it opened is the top screen.
    [[nodiscard]] bool takesCouponAnswer() const;

    QString m_productName;
    QString m_productID;
    QString m_productRate;
    QString m_fullStatus;
    const ProductLookInformation *m_info = nullptr;
    QString m_selectedRow;

    std::optional<invest::ProductFacts> m_product;
    invest::InvestMoney m_money;
    bool m_agreementTicked = true;
    bool m_full = false;
    int m_photoH = 0;
    double m_xbaoPersent = 0;
    double m_bankPersent = 0;
    double m_progressStartValue[3] = {0, 0, 0};
    double m_keepValue = 0;
    // The picker was opened by this page and its answer is not complete yet.
    bool m_awaitingCoupon = false;
    QPointer<kit::ViewController> m_picker;
    // This page's earnings requests: only the newest one's reply is shown.
    platform::LatestRequest m_earningsRequest;
    QPointer<kit::ProgressHud> m_loadingToast;
};
