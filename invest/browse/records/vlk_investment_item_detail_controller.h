#pragma once
// One investment's detail "项目详情": the project's facts, the investment's
// own figures with its contract state, and the allocation of the money to
// borrowers' loans. A loan's button presents the borrower panel over the
// screen (one at a time); a ready contract opens its document in the
// browser when the server gave an http or https address.

#include "app/views/table_view_controller.h"
#include "invest/browse/records/invest_detail_mode.h"
#include "invest/browse/records/vlk_borrow_detail_controller.h"
#include "server/request_managers.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>

class QLabel;

class VLKInvestmentItemDetailController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VLKInvestmentItemDetailController)
public:
    static inline constexpr char kTitle[] = "项目详情";
    static inline constexpr char kLoadingText[] = "正在加载,请稍后";
    static constexpr int kHeaderHeight = 110;

    explicit VLKInvestmentItemDetailController(QObject *parent = nullptr);
    ~VLKInvestmentItemDetailController() override;

    // The record the records screen hands over (not owned).
    void setMode(InvestDetailMode *mode) { m_mode = mode; }
    [[nodiscard]] InvestDetailMode *mode() const { return m_mode.data(); }

    void viewDidLoad() override;
    void requestData();
    // Observer of "点击查看": the borrower panel of the loan.
    void showAlert(const QVariant &borrowId);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int tableView_numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                             const platform::IndexPath &indexPath) override;
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 40; }
    double tableView_heightForFooterInSection(platform::TableView *, int) override { return 15; }
    QWidget *tableView_viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    [[nodiscard]] QJsonObject dataDic() const { return m_dataDic; }
    [[nodiscard]] const QList<VLKBorrowMode *> &fenpeiArray() const { return m_fenpeiArray; }
    [[nodiscard]] QString url() const { return m_url; }
    // The borrower panel last presented (null once it is gone).
    [[nodiscard]] VLKBorrowDetailController *borrowerPanel() const { return m_panel.data(); }

    QPointer<platform::TableView> tabView;
    QPointer<QLabel> titel;
    QPointer<QLabel> sumMoney;
    QPointer<QLabel> earn_tota;

protected:
    QWidget *loadView() override;

private:
    void didGetDetail(const QJsonValue &content);
    [[nodiscard]] QString compactStatus() const;

    std::unique_ptr<VLKInvestmentModeManager> m_manager;
    QPointer<InvestDetailMode> m_mode;
    QJsonObject m_dataDic;
    QJsonValue m_urlValue;
    QString m_url;
    QStringList m_headerTitel;
    QList<VLKBorrowMode *> m_fenpeiArray;
    QPointer<VLKBorrowDetailController> m_panel;
    bool m_replied = false;
};
