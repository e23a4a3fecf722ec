/*
 * Shows records in an indexed table of sections "A" to "Z" and "#", lets the user choose rows, and
 * hands the chosen records to the delegate. viewDidLoad builds the table and makes this object its
 * data source and delegate. loadDataSource then asks the delegate for records, and sortRecords
 * files them into dataSource by objectComparisonStringBlock and orders each section with
 * comparisonObjectSelector. A tap toggles its index path in selectedIndexPaths and markRow
 * refreshes the tick. The right bar button drives chooseAction or doneAction, and doneAction maps
 * the chosen paths back to records before popping the controller.
 */
#include "chat/side/em_choose_view_controller.h"

#include "chat/core/chat_strings.h"
#include "chat/side/fill_parent.h"
#include "chat/side/view_controller_hud.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QLabel>

#include <algorithm>

namespace chat {

namespace {
constexpr double kRowHeight = 50;
constexpr double kHeaderHeight = 22;
} // namespace

// Builds the 27 titles in section order: "A" through "Z" at indexes 0 to 25, then "#" at 26.
QStringList IndexedCollation::sectionTitles()
{
    QStringList titles;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        titles.append(QString(QLatin1Char(letter)));
    titles.append(QStringLiteral("#"));
    return titles;
}

// Maps a string to a section by its upper-cased first character: "apple" gives 0, "Zed" gives 25,
// "42" or any first character outside A to Z gives 26, and an empty string gives -1, which
// sortRecords takes as leaving the record out.
int IndexedCollation::sectionForString(const QString &string)
{
    if (string.isEmpty())
        return -1;
    const QChar first = string.at(0).toUpper();
    if (first >= QLatin1Char('A') && first <= QLatin1Char('Z'))
        return first.unicode() - 'A';
    return 26;
}

EMChooseViewController::EMChooseViewController(QObject *parent) : kit::ViewController(parent) {}

// Clears the table's data source and delegate, both of which are this object, so the table makes
// no further calls into it once it is destroyed.
EMChooseViewController::~EMChooseViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void EMChooseViewController::viewDidLoad()
{
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setObjectName(QStringLiteral("chooseTable"));
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Sizes the table to the view now and again on each resize of the view.
    keepFilling(m_tableView, view());
    m_tableView->show();
    // Order matters here: the editing state and the button are set before viewDidLoadBlock runs,
    // and loading comes last, so the block can still set the delegate or the handlers that
    // loadDataSource and sortRecords read.
    setEditing(defaultEditing);
    updateButton();
    if (viewDidLoadBlock)
        viewDidLoadBlock();
    loadDataSource();
}

void EMChooseViewController::updateButton()
{
    // With defaultEditing, or once choosing has started, the button shows the finishing title;
    // otherwise it shows the title that starts choosing. A new button is built on every call.
    const bool done = defaultEditing || m_buttonSelected;
    const QString title = localizedString(done ? "down" : "choose");
    navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withTitle(title, [this] {
        if (defaultEditing)
            doneAction();
        else
            chooseAction();
    }));
}

void EMChooseViewController::setEditing(bool editing)
{
    // Reloads so every visible cell redraws its tick for the new state; before viewDidLoad there
    // is no table and only the flag changes.
    m_editing = editing;
    if (m_tableView)
        m_tableView->reloadData();
}

void EMChooseViewController::loadDataSource()
{
    if (loadDataSourceBlock)
        loadDataSourceBlock();
    // Without a delegate nothing is loaded, though loadDataSourceBlock has still run.
    if (!delegate)
        return;
    showHudInView_hint(this, view(), localizedString("loadData"));
    // The HUD shows while the delegate call runs. An answer of nothing leaves dataSource as it
    // was; any answer is sorted and appended after the sections already held.
    const std::optional<QVariantList> records = delegate->viewControllerLoadDataSource(this);
    if (records)
        dataSource.append(sortRecords(*records));
    hideHud(this);
    if (m_tableView)
        m_tableView->reloadData();
}

QList<QVariantList> EMChooseViewController::sortRecords(const QVariantList &records)
{
    // Also refreshes sectionTitles, which the header views and the index read by section number.
    sectionTitles = IndexedCollation::sectionTitles();
    // One list per title plus one more, 28 in all; the last never receives a record from this
    // filing, and without objectComparisonStringBlock every list stays empty.
    QList<QVariantList> sections(sectionTitles.size() + 1);
    if (objectComparisonStringBlock) {
        for (const QVariant &record : records) {
            const int section = sectionForString(objectComparisonStringBlock(record));
            if (section >= 0)
                sections[section].append(record);
        }
    }
    if (comparisonObjectSelector) {
        // stable_sort keeps records that compare equal in the order the delegate gave them.
        for (QVariantList &section : sections)
            std::stable_sort(section.begin(), section.end(), comparisonObjectSelector);
    }
    return sections;
}

int EMChooseViewController::sectionForString(const QString &string) const
{
    return IndexedCollation::sectionForString(string.toUpper());
}

QStringList EMChooseViewController::sectionIndexTitlesForTableView() const
{
    // With showAllIndex every title is listed; otherwise only titles whose section holds a record,
    // so records under "B" and "#" give ["B", "#"].
    if (showAllIndex)
        return sectionTitles;
    QStringList titles;
    for (qsizetype i = 0; i < sectionTitles.size() && i < dataSource.size(); ++i) {
        if (!dataSource.at(i).isEmpty())
            titles.append(sectionTitles.at(i));
    }
    return titles;
}

void EMChooseViewController::chooseAction()
{
    // The first press starts choosing; the second ends it and hands the selection on through
    // doneAction.
    m_buttonSelected = !m_buttonSelected;
    updateButton();
    if (m_buttonSelected) {
        setEditing(true);
    } else {
        setEditing(false);
        doneAction();
    }
}

void EMChooseViewController::doneAction()
{
    if (delegate) {
        QVariantList chosen;
        // Records are collected in the order their paths were chosen, and a path no longer inside
        // dataSource is skipped rather than read.
        for (const platform::IndexPath &path : std::as_const(selectedIndexPaths)) {
            if (path.section < dataSource.size() && path.row < dataSource.at(path.section).size())
                chosen.append(dataSource.at(path.section).at(path.row));
        }
        // The delegate may destroy this controller during the call, and the guard keeps the pop
        // from touching a deleted object.
        QPointer<EMChooseViewController> guard(this);
        delegate->viewController_didFinishSelectedSources(this, chosen);
        if (!guard)
            return;
    }
    // The pop happens even when there is no delegate.
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void EMChooseViewController::deselectRowAtIndexPath(const platform::IndexPath &indexPath)
{
    // Drops the path from the choice and redraws that row's tick and highlight.
    selectedIndexPaths.removeAll(indexPath);
    if (m_tableView)
        markRow(m_tableView, indexPath);
}

int EMChooseViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(dataSource.size());
}

int EMChooseViewController::tableView_numberOfRowsInSection(platform::TableView *, int section)
{
    // Sections past the end of dataSource report no rows.
    return section < dataSource.size() ? int(dataSource.at(section).size()) : 0;
}

platform::TableViewCell *EMChooseViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                  const platform::IndexPath &indexPath)
{
    // A cell from the handler wins; a null return falls back to the default subtitle cell.
    if (cellForRowAtIndexPath) {
        if (platform::TableViewCell *cell = cellForRowAtIndexPath(tableView, indexPath))
            return cell;
    }
    const QString identifier = QStringLiteral("Cell");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, identifier);
    const QVariant record = dataSource.at(indexPath.section).at(indexPath.row);
    // The title is the same string the record was filed by, or the record's own string form when
    // there is no filing handler.
    kit::setPlainText(cell->textLabel(), objectComparisonStringBlock ? objectComparisonStringBlock(record)
                                                                     : record.toString());
    // A chosen row shows a tick while choosing.
    kit::setPlainText(cell->detailTextLabel(),
                      m_editing && selectedIndexPaths.contains(indexPath) ? QStringLiteral("✓") : QString());
    return cell;
}

double EMChooseViewController::tableView_heightForRowAtIndexPath(platform::TableView *,
                                                                 const platform::IndexPath &indexPath)
{
    // The handler receives the record itself, not its index path; without it every row is 50 high.
    if (heightForRowAtIndexPathCompletion)
        return heightForRowAtIndexPathCompletion(dataSource.at(indexPath.section).at(indexPath.row));
    return kRowHeight;
}

double EMChooseViewController::tableView_heightForHeaderInSection(platform::TableView *, int section)
{
    const bool rows = section < dataSource.size() && !dataSource.at(section).isEmpty();
    // A header is 22 high when its section has rows or showAllIndex is set, and 0 otherwise.
    return showAllIndex || rows ? kHeaderHeight : 0;
}

QWidget *EMChooseViewController::tableView_viewForHeaderInSection(platform::TableView *, int section)
{
    // Zero height means no header view at all; the last section, beyond the titles, gets a header
    // with empty text.
    if (tableView_heightForHeaderInSection(nullptr, section) <= 0)
        return nullptr;
    auto *header = new QWidget;
    kit::setBackgroundColor(header, kit::theme::kChoiceSectionBackground);
    kit::makeLabel({.parent = header,
                    .text = section < sectionTitles.size() ? sectionTitles.at(section) : QString(),
                    .geometry = QRect(10, 0, 100, int(kHeaderHeight))});
    return header;
}

bool EMChooseViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // A row is handed on, or chosen and unchosen.
    return true;
}

void EMChooseViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                               const platform::IndexPath &indexPath)
{
    // A tap handler takes the tap entirely: the record is passed on and the selection is left
    // untouched.
    if (didSelectRowAtIndexPathCompletion) {
        didSelectRowAtIndexPathCompletion(dataSource.at(indexPath.section).at(indexPath.row));
        return;
    }
    // A second tap unchooses the row.
    if (selectedIndexPaths.contains(indexPath))
        selectedIndexPaths.removeAll(indexPath);
    else
        selectedIndexPaths.append(indexPath);
    markRow(tableView, indexPath);
}

void EMChooseViewController::markRow(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    const bool chosen = selectedIndexPaths.contains(indexPath);
    if (platform::TableViewCell *cell = tableView->cellForRowAtIndexPath(indexPath)) {
        // A custom cell handler owns its cells' look, so the tick is written only into default
        // cells; a row that is off screen has no cell, and only its selection state changes.
        if (!cellForRowAtIndexPath)
            kit::setPlainText(cell->detailTextLabel(), m_editing && chosen ? QStringLiteral("✓") : QString());
    }
    // An unchosen row also loses its table highlight; a chosen one keeps it.
    if (!chosen)
        tableView->deselectRowAtIndexPath_animated(indexPath, true);
}

} // namespace chat
