#pragma once
// The product-list tab "投资列表": the platform's products, one to a
// section, under a strip of four term filters, with a pull-down reload and a
// load-more footer. It asks the server itself (raw reply, only "data" read,
// through the server's list reader).
// A tap asks for the product's details and opens the product page.
//
// Each appearance returns to all terms and page 1; see ProductListPaging for
// how pages are numbered and which replies still count.

#include "invest/browse/list/invest_model.h"
#include "invest/browse/list/product_list_paging.h"
#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QList>
#include <QPointer>

class QPushButton;

class VLKInvestViewController final : public kit::ViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInvestViewController)
public:
    static inline constexpr char kTitle[] = "投资列表";
    static constexpr int kFilterBarHeight = 46;

    explicit VLKInvestViewController(QObject *parent = nullptr);
    ~VLKInvestViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender) override;

    // Filter actions (nullptr: the appearance's return to all terms). The
    // three term actions carry "select" in their names: the buttons hold
    // the plain ones.
    void selectAll(QPushButton *button);
    void selectZeroToThree(QPushButton *button);
    void selectThreeToSix(QPushButton *button);
    void selectSixToTwelve(QPushButton *button);
    // Observer of "选择投资".
    void changePage(const QVariant &object);

    void headerRereshing();
    void footerRereshing();
    // A GET of `url` with `parameters`: its reply's "data" products replace
    // the list and the table reloads; no refreshing ends. A reply that comes
    // after a newer reload began (another filter, a pull) is dropped.
    // Nothing in the application sends it.
    void requestDataparameters_andUrl(const platform::Params &parameters, const QString &url);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 140;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 15; }
    double tableView_heightForFooterInSection(platform::TableView *, int) override { return 3; }
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    [[nodiscard]] const investModelList &allDataArray() const { return m_allDataArray; }
    [[nodiscard]] const invest::list::ProductListPaging &paging() const { return m_paging; }

    QPointer<QPushButton> all;
    QPointer<QPushButton> zeroToThree;
    QPointer<QPushButton> threeToSix;
    QPointer<QPushButton> sixToTwelve;
    QPointer<platform::TableView> VLKTableView;
    QPointer<QWidget> allLine, zeroToThreeLine, threeToSixLine, sixToTwelveLine;
    QPointer<QWidget> line1, line2, line3;

Q_SIGNALS:
    // A reply of requestDataparameters_andUrl() replaced the list.
    void dataReplaced();

protected:
    QWidget *loadView() override;

private:
    void select(invest::list::Filter filter, QPushButton *button);
    void send(const invest::list::ProductListPaging::Request &request, bool reload);
    [[nodiscard]] QList<QPushButton *> buttons() const;
    [[nodiscard]] QList<QWidget *> underlines() const;

    invest::list::ProductListPaging m_paging;
    investModelList m_allDataArray;
};
