/*
 * Shows a borrower's details as a modal panel: a dimmed full-screen root, a rounded white table
 * inset from the edges, and "确认", which dismisses it. setDataDic stores the reply and reloads
 * through tabView(), which builds the view on first use. Each row pairs an icon from kIcons, a
 * title from m_titels and the reply's text under the matching key of m_keys.
 */
#include "invest/browse/records/vlk_borrow_detail_controller.h"

#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "invest/browse/records/borrow_cells.h"
#include "platform/core/values.h"
#include "platform/kit/image_named.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Indexed by row, in the same order as m_keys and m_titels.
const char *const kIcons[] = {"zhaiquanDetail", "limit", "daikuanDetail", "friend"};

// The panel's backdrop: black at 30 %.
class DimmedView final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kit::theme::kLoanBackdrop);
    }
};

} // namespace

VLKBorrowDetailController::VLKBorrowDetailController(QObject *parent)
    : kit::ViewController(parent)
    , m_keys{QStringLiteral("name"), QStringLiteral("account"), QStringLiteral("zqxmjs"), QStringLiteral("grqksm")}
    , m_titels{QStringLiteral("产品名称"), QStringLiteral("项目总额"), QStringLiteral("项目说明"),
               QStringLiteral("个人情况说明")}
{
    // The panel is presented over the whole screen, with its dimmed root as the backdrop.
    setModalPresentationStyle(kit::ModalPresentationStyle::OverFullScreen);
}

VLKBorrowDetailController::~VLKBorrowDetailController()
{
    // The table's data source and delegate point at this object, so they are cleared before it is
    // destroyed. m_tabView is null if the view was never built.
    if (m_tabView) {
        m_tabView->setDataSource(nullptr);
        m_tabView->setDelegate(nullptr);
    }
}

QWidget *VLKBorrowDetailController::loadView()
{
    return new DimmedView;
}

platform::TableView *VLKBorrowDetailController::tabView()
{
    // view() builds the panel on first use, so m_tabView is set when this returns.
    view();
    return m_tabView.data();
}

void VLKBorrowDetailController::viewDidLoad()
{
    const QSize screen = invest::screenSize();
    QWidget *root = view();
    root->resize(screen);
    m_tabView = new platform::TableView(platform::TableView::Style::Plain, root);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    // Centred with 5 points of margin at the sides and 90 at top and bottom. On a 375×667 screen
    // the table is at (5, 90) and is 365×487.
    const QRect table((screen.width() - (screen.width() - 10)) / 2, (screen.height() - (screen.height() - 180)) / 2,
                      screen.width() - 10, screen.height() - 180);
    m_tabView->setGeometry(table);
    // Lets the style sheet paint the white, rounded background on this widget.
    m_tabView->setAttribute(Qt::WA_StyledBackground);
    m_tabView->setStyleSheet(QStringLiteral("#tabView { background: white; border-radius: 10px; }"));
    m_tabView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tabView->setDataSource(this);
    m_tabView->setDelegate(this);

    confirmButton = invest::outletButton(root, "confirmButton", QStringLiteral("确认"), 16);
    confirmButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; }")
            .arg(kit::css(kit::theme::kTint)));
    const int buttonWidth = table.width() - 80;
    // The button is 80 narrower than the table and sits 60 above the bottom, centred 10 left of
    // the table's centre. With the 365-wide table at x 5, it is 285 wide at x 35.
    confirmButton->setGeometry(table.center().x() - 10 - buttonWidth / 2, screen.height() - 60, buttonWidth, 40);
    connect(confirmButton, &QPushButton::clicked, this, &VLKBorrowDetailController::confirm);
    navigationItem()->setBackBarButtonItem(kit::BarButtonItem::withTitle(QString::fromUtf8(invest::kBackTitle)));
}

void VLKBorrowDetailController::setDataDic(const QJsonObject &content)
{
    m_dataDic = content;
    tabView()->reloadData();
}

void VLKBorrowDetailController::confirm()
{
    dismissViewControllerAnimated_completion(true);
}

int VLKBorrowDetailController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    return kRows;
}

platform::TableViewCell *VLKBorrowDetailController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                   const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<VLKInverstmentAlertCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(VLKInverstmentAlertCell::kReuseIdentifier)));
    if (!cell)
        cell = new VLKInverstmentAlertCell;
    // The row is clamped to 0..kRows-1 before indexing kIcons. The lists' value() gives an empty
    // string outside their range.
    const int row = qBound(0, indexPath.row, kRows - 1);
    cell->tittleImageView->setImage(kit::imageNamed(QString::fromLatin1(kIcons[row])).toImage());
    kit::setButtonTitle(cell->titel, m_titels.value(row));
    kit::setPlainText(cell->text, platform::textValue(m_dataDic.value(m_keys.value(row))));
    return cell;
}

double VLKBorrowDetailController::tableView_heightForRowAtIndexPath(platform::TableView *tableView,
                                                                    const platform::IndexPath &indexPath)
{
    // Uses the same key as the cell. The height follows the text wrapped at the viewport width, so
    // a long description grows its row.
    const QString text = platform::textValue(m_dataDic.value(m_keys.value(indexPath.row)));
    return VLKInverstmentAlertCell::heightForText(text, tableView->viewport()->width());
}
