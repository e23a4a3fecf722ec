#pragma once
// EMChooseViewController: a chooser of records in sections by the index
// collation "A" to "Z" and "#" (a string is filed by its upper-cased first
// letter, anything else under "#"). The delegate gives the records and
// receives the chosen ones in the order they were chosen; the handlers
// (all optional) give the string a record is filed by, the order within a
// section, the cells, the heights and a tap's own action. With
// `defaultEditing` the table starts choosing and the right button "完成"
// ends; otherwise "选择" starts choosing and, pressed again ("完成"), ends.
// A tap chooses a row (a tick shows while choosing), a second tap unchooses
// it; a tap handler given takes the tap instead. No screen of the
// application opens it.

#include "platform/kit/view_controller.h"
#include "platform/ui/table_view.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace chat {

class EMChooseViewController;

// The collation: its section titles and the section of a string (-1 for a
// null or empty one).
struct IndexedCollation
{
    [[nodiscard]] static QStringList sectionTitles();
    [[nodiscard]] static int sectionForString(const QString &string);
};

class EMChooseViewControllerDelegate
{
public:
    virtual ~EMChooseViewControllerDelegate() = default;
    // The records to choose from; nothing when not answered.
    virtual std::optional<QVariantList> viewControllerLoadDataSource(EMChooseViewController *) { return std::nullopt; }
    // The chosen records; false when not answered.
    virtual bool viewController_didFinishSelectedSources(EMChooseViewController *, const QVariantList &) { return false; }
};

class EMChooseViewController : public kit::ViewController,
                               public platform::TableViewDataSource,
                               public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit EMChooseViewController(QObject *parent = nullptr);
    ~EMChooseViewController() override;

    QList<QVariantList> dataSource;
    QStringList sectionTitles;
    QList<platform::IndexPath> selectedIndexPaths;
    EMChooseViewControllerDelegate *delegate = nullptr; // not owned
    bool mulChoice = false;
    bool defaultEditing = false;
    bool showAllIndex = false;

    std::function<QString(const QVariant &)> objectComparisonStringBlock;
    std::function<bool(const QVariant &, const QVariant &)> comparisonObjectSelector;
    std::function<void()> viewDidLoadBlock;
    std::function<void()> loadDataSourceBlock;
    std::function<platform::TableViewCell *(platform::TableView *, const platform::IndexPath &)> cellForRowAtIndexPath;
    std::function<double(const QVariant &)> heightForRowAtIndexPathCompletion;
    std::function<void(const QVariant &)> didSelectRowAtIndexPathCompletion;

    [[nodiscard]] platform::TableView *tableView() const { return m_tableView; }
    [[nodiscard]] bool isEditing() const { return m_editing; }

    void loadDataSource();
    // The records in their sections (one per collation title, plus one).
    [[nodiscard]] QList<QVariantList> sortRecords(const QVariantList &records);
    [[nodiscard]] int sectionForString(const QString &string) const;
    [[nodiscard]] QStringList sectionIndexTitlesForTableView() const;
    void chooseAction();
    void doneAction();
    void deselectRowAtIndexPath(const platform::IndexPath &indexPath);

    int numberOfSectionsInTableView(platform::TableView *) override;
    int tableView_numberOfRowsInSection(platform::TableView *, int section) override;
    platform::TableViewCell *tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath) override;
    double tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    double tableView_heightForHeaderInSection(platform::TableView *, int section) override;
    QWidget *tableView_viewForHeaderInSection(platform::TableView *, int section) override;
    void tableView_didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath) override;
    bool tableView_tapActsOnRowAtIndexPath(platform::TableView *tableView,
                                            const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setEditing(bool editing);
    void updateButton();
    void markRow(platform::TableView *tableView, const platform::IndexPath &indexPath);

    platform::TableView *m_tableView = nullptr;
    bool m_editing = false;
    bool m_buttonSelected = false;
};

} // namespace chat
