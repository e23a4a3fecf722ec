/*
 * Builds the table lazily in loadView and gives it this screen as both data source and delegate,
 * holding it only through a guarded pointer. tableView() forces that load before returning the
 * table. The destructor detaches both roles from a table that still exists. prepareToAppear clears
 * any selected row without animation.
 */
#include "app/views/table_view_controller.h"

#include "app/views/views_names.h"
#include "platform/core/values.h"

namespace views {

TableViewController::TableViewController(platform::TableView::Style style, QObject *parent)
    : kit::ViewController(parent), m_style(style)
{
}

TableViewController::~TableViewController()
{
    // The view outlives this part of the object during the base destructor.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

platform::TableView *TableViewController::tableView()
{
    // The result is unused: the call matters because loading the view runs loadView, which fills
    // m_table.
    view();
    return m_table.data();
}

QWidget *TableViewController::loadView()
{
    auto *table = new platform::TableView(m_style);
    table->setDataSource(this);
    table->setDelegate(this);
    m_table = table;
    return table;
}

void TableViewController::prepareToAppear()
{
    platform::IndexPath selected;
    if (m_table && m_table->indexPathForSelectedRow(&selected))
        m_table->deselectRowAtIndexPath_animated(selected, false);
}

void setBackTitle(kit::ViewController *screen)
{
    screen->navigationItem()->setBackBarButtonItem(kit::BarButtonItem::withTitle(QString::fromUtf8(kBackTitle)));
}

} // namespace views
