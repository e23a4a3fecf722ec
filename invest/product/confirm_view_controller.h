#pragma once
// The direct confirmation screen: asks the server to confirm a trade for a
// product and an amount through its own HTTP request, shows the product's
// facts and the confirmed figures, and offers the repayment preview overlay.
// It places no order. Registered as the scene "ConfirmViewController"; the
// opener sets "pid", "money", "moneys_0" and "info" before it loads.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

class DetailGetPayViewController;

// Section 0: the product's facts.
class InvestTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvestTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "InvestTableViewCell";
    explicit InvestTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> xiangmumingcheng;
    QPointer<QLabel> xiangmuzongjine;
    QPointer<QLabel> nianhuashouyi;
    QPointer<QLabel> xiangmuqixian;
    QPointer<QLabel> qitoujine;
    QPointer<QLabel> ketoujine;
    QPointer<QLabel> huankuanfangshi;
};

// Section 1: the confirmed figures.
class InvestTableViewCell2 final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvestTableViewCell2)
public:
    static inline constexpr char kReuseIdentifier[] = "InvestTableViewCell2";
    explicit InvestTableViewCell2(QWidget *parent = nullptr);

    QPointer<QLabel> touzijine;
    QPointer<QLabel> daijinquan;
    QPointer<QLabel> qixiriqi;
    QPointer<QLabel> jiexiriqi;
    QPointer<QLabel> touzidaoqikehuodezongshouyi;
    QPointer<QPushButton> clickBtn;
};

class ConfirmViewController final : public kit::ViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmViewController)
    Q_PROPERTY(QString pid READ pid WRITE setPid)
    Q_PROPERTY(QString money READ money WRITE setMoney)
    Q_PROPERTY(QString moneys_0 READ moneys_0 WRITE setMoneys_0)
    Q_PROPERTY(QVariantMap info READ info WRITE setInfo)
public:
    explicit ConfirmViewController(QObject *parent = nullptr);
    ~ConfirmViewController() override;

    [[nodiscard]] QString pid() const { return m_pid; }
    void setPid(const QString &pid) { m_pid = pid; }
    [[nodiscard]] QString money() const { return m_money; }
    void setMoney(const QString &money) { m_money = money; }
    [[nodiscard]] QString moneys_0() const { return m_moneys_0; }
    void setMoneys_0(const QString &moneys) { m_moneys_0 = moneys; }
    // The product's facts ("product_name", "total_money", "rate", ...).
    [[nodiscard]] QVariantMap info() const { return m_info; }
    void setInfo(const QVariantMap &info) { m_info = info; }
    // The "data" of the confirmation reply.
    [[nodiscard]] QJsonObject dict() const { return m_dict; }

    QPointer<platform::TableView> tableview;
    QPointer<QLineEdit> field;
    QPointer<QPushButton> alertBackgroundButton;
    QPointer<DetailGetPayViewController> detailVC;

    void viewDidLoad() override;
    void btnAction();
    void confirm();
    void clickBtnAction() {}
    void leftBarItem();

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override
    {
        return indexPath.section == 0 ? 240 : 245;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 20; }

private:
    void takeReply(const QByteArray &body);

    QString m_pid;
    QString m_money;
    QString m_moneys_0;
    QVariantMap m_info;
    QJsonObject m_dict;
};
