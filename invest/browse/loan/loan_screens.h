/*
 * Three controllers answer their own table's section and row questions and give each section
 * exactly one row, so an item is picked by its section index; the loan things controller reports
 * no sections at all. Counts and the heights that never vary are fixed inline. The detail's header
 * heights and the personal information's row heights are worked out per call. Most cell types
 * carry a reuse identifier, and all labels are held as guarded pointers that turn null once the
 * label is deleted.
 */
#pragma once
// The loan information screens: a loan record list with an unfinished and a
// finished tab, one loan's detail, the borrower's personal information, the
// collateral list and three summary boxes (loan terms, product advantages,
// loan process). They show fixed sample contents: no request, no stored
// state. The list leads to the detail ("detail"), the detail to the personal
// information ("personalInfo") and the collateral list ("pawnDetail").

#include "app/views/table_view_controller.h"
#include "platform/ui/table_view.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// One row of the loan record list, drawn 120 high inside its own single-row section.
class LoanRecordTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoanRecordTableViewCell)
public:
    // Shared by every instance, so the table can hand back a used cell of this type for a new row
    // instead of building one.
    static inline constexpr char kReuseIdentifier[] = "myCell";
    explicit LoanRecordTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> tittleLabel;
    QPointer<QLabel> loanCountLabel;
    QPointer<QLabel> loanTimeLabel;
    QPointer<QLabel> loanDateLabel;
};

// Holds the tab buttons and the table, and serves that table itself as both data source and
// delegate.
class LoanRecordViewController final : public kit::ViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoanRecordViewController)
public:
    // The section count on both tabs, since numberOfSectionsInTableView ignores the active tab:
    // ten single-row sections, each set apart from the next by a 10-high section header.
    static constexpr int kRecords = 10;

    explicit LoanRecordViewController(QObject *parent = nullptr);
    ~LoanRecordViewController() override;

    void viewDidLoad() override;
    // The tab buttons' action: tag 0 unfinished, 1 finished, any other tag
    // only reloads.
    void statusButton(QPushButton *button);
    // False means the unfinished tab is active.
    [[nodiscard]] bool isFinished() const { return m_isFinished; }

    int numberOfSectionsInTableView(platform::TableView *) override { return kRecords; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 120;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 10; }
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    QPointer<QPushButton> unFinishedButton;
    QPointer<QPushButton> finishedButton;
    QPointer<platform::TableView> myTableView;
    // The tab buttons as an outlet collection (the action's name is taken).
    QList<QPointer<QPushButton>> statusButtons;

protected:
    QWidget *loadView() override;

private:
    // Starts false, so the list opens on the unfinished tab.
    bool m_isFinished = false;
};

// One loan's detail as seven single-row sections of 45-high rows, with header height and header
// view chosen per section.
class LoanDetailTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoanDetailTableViewController)
public:
    static constexpr int kSections = 7;
    // Zero-based section indexes, so these mark the fourth and fifth of the seven sections; both
    // must stay below kSections.
    static constexpr int kPersonalInfoSection = 3;
    static constexpr int kPawnSection = 4;

    explicit LoanDetailTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    int numberOfSectionsInTableView(platform::TableView *) override { return kSections; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override
    {
        return 45;
    }
    double tableView_heightForHeaderInSection(platform::TableView *, int section) override;
    QWidget *tableView_viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                           const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

    // Nothing writes them.
    QPointer<QLabel> loanTittleLabel;
    QPointer<QLabel> loanCountLabel;
    QPointer<QLabel> loanTimeLabel;
};

// The personal-information cells: every label shows "<#string#>".
class PersonalInfomationTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersonalInfomationTableViewCell)
public:
    // Equal to the class name and distinct from the other cells' identifiers, so a cell dequeued
    // under it is of this type.
    static inline constexpr char kReuseIdentifier[] = "PersonalInfomationTableViewCell";
    explicit PersonalInfomationTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> userNumberLabel, positionLabel, sexLabel, cityLabel, educationLabel, incomeLabel,
        memoriesStatusLabel, creditcardCountLabel, assetSituationLabel, adressLabel;
};

class LoanInformationTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoanInformationTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "LoanInformationTableViewCell";
    explicit LoanInformationTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> loanCountLabel, loanPurposeLabel, loanTimeLabel, interestRateLabel, paybackFashionLabel;
};

class OtherAuditDataTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OtherAuditDataTableViewCell)
public:
    static inline constexpr char kReuseIdentifier[] = "OtherAuditDataTableViewCell";
    explicit OtherAuditDataTableViewCell(QWidget *parent = nullptr);

    QPointer<QLabel> idCardInformationLabel, loanPurposeLabel, creaditCardInformationLabel, contactInformationLabel,
        incomeProveLabel;
};

// Three single-row sections under 30-high headers; unlike the other lists, its row height depends
// on the index path, so the three rows can differ in size.
class PersonalInformationTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersonalInformationTableViewController)
public:
    static inline constexpr char kPlaceholderText[] = "<#string#>";

    explicit PersonalInformationTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    double tableView_heightForHeaderInSection(platform::TableView *, int) override { return 30; }
    QWidget *tableView_viewForHeaderInSection(platform::TableView *tableView, int section) override;
};

// Adds nothing to the base cell beyond taking over its constructors.
class LoanThingsTableViewCell final : public platform::TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoanThingsTableViewCell)
public:
    using platform::TableViewCell::TableViewCell;
};

// An empty list: with zero sections and zero rows the table has no row to ask a cell for.
class LoanThingsTableViewController final : public views::TableViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoanThingsTableViewController)
public:
    explicit LoanThingsTableViewController(QObject *parent = nullptr);

    void viewDidLoad() override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 0; }
    int tableView_numberOfRowsInSection(platform::TableView *, int) override { return 0; }
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *,
                                                            const platform::IndexPath &) override
    {
        // Not reached while both counts above stay zero.
        return nullptr;
    }
};

// The loan terms box.
class TitleCellView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleCellView)
public:
    explicit TitleCellView(const QRect &frame, QWidget *parent = nullptr);

    QPointer<QLabel> precentLabel;
    QPointer<QLabel> moneyLabel;
    QPointer<QLabel> duringLabel;
    QPointer<QLabel> wayLable;

private:
    void addSubviews();
};

// The product advantages box.
class ProductView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProductView)
public:
    explicit ProductView(const QRect &frame, QWidget *parent = nullptr);

private:
    void addSubViews();
};

// The loan process box.
class FlowView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowView)
public:
    explicit FlowView(const QRect &frame, QWidget *parent = nullptr);

private:
    void addSubViews();
};
