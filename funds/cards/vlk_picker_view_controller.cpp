/*
 * Shows a choice list on a dimmed page, with a confirm bar above the list. setMutableData fills
 * the list and resets the selection to row 0. Moving the list's current row updates m_selectedData
 * and m_selectedRowInteger. When the tag is the bank tag, moving the row also writes the matching
 * bank id into the shared opening-bank store. Callers connect to the background and confirm
 * buttons through the accessors. Each accessor and setMutableData calls view() first, so loadView
 * has built the widgets before they are used.
 */
#include "funds/cards/vlk_picker_view_controller.h"

#include "platform/kit/key_navigation.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "platform/kit/window.h"
#include "server/reply_stores_bank.h"

#include <QEvent>
#include <QListWidget>
#include <algorithm>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kPanelHeight = 240;
constexpr int kBarHeight = 40;

} // namespace

VLKPickerViewController::VLKPickerViewController(QObject *parent) : kit::ViewController(parent) {}

QWidget *VLKPickerViewController::loadView()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("VLKPickerView"));
    // The dimmed background: a tap on it closes the wheel.
    m_backgroundButton = new QPushButton(page);
    m_backgroundButton->setObjectName(QStringLiteral("backgroundButton"));
    m_backgroundButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; }").arg(kit::css(kit::theme::kPickerBackdrop)));
    // Esc closes the wheel as that tap does; the background is no stop
    // for Tab.
    m_backgroundButton->setFocusPolicy(Qt::NoFocus);
    // Esc clicks the background button, so whatever is connected to a tap on it also runs for Esc.
    kit::closesOnEscape(page, [this] { m_backgroundButton->click(); });

    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("pickerPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#pickerPanel { background: white; }"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(panel);
    bar->setFixedHeight(kBarHeight);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(kit::css(kit::theme::kHeaderBackground)));
    m_confirmButton = new QPushButton(bar);
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    kit::setButtonTitle(m_confirmButton, QStringLiteral("确定"));
    m_confirmButton->setFlat(true);
    m_confirmButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 16px;"
                                                  " border: none; }")
                                       .arg(kit::css(kit::theme::kAccent)));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 12, 0);
    barLayout->addStretch(1);
    barLayout->addWidget(m_confirmButton);
    layout->addWidget(bar);

    m_wheel = new QListWidget(panel);
    m_wheel->setObjectName(QStringLiteral("VLKPickerView"));
    m_wheel->setFrameShape(QFrame::NoFrame);
    m_wheel->setStyleSheet(QStringLiteral("QListWidget { font-size: 17px; }"
                                          " QListWidget::item { height: 36px; }"
                                          " QListWidget::item:selected { background: %1;"
                                          " color: %2; }")
                               .arg(kit::css(kit::theme::kPickedBackground), kit::css(kit::theme::kPickedText)));
    kit::marksKeyboardFocusOnly(m_wheel);
    layout->addWidget(m_wheel, 1);
    // Enter on the wheel takes the row it shows.
    kit::setDefaultButton(page, m_confirmButton);
    // A row of -1, which a cleared list reports, is dropped.
    connect(m_wheel, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            pickerView_didSelectRow(row);
    });

    // The background fills the page, the wheel's panel sits at its bottom.
    class Layout final : public QObject
    {
    public:
        Layout(QWidget *page, QWidget *background, QWidget *panel)
            : QObject(page), m_page(page), m_background(background), m_panel(panel)
        {
            page->installEventFilter(this);
        }
        // The filter returns false, so the page still gets its own resize handling. The panel's
        // height is capped at the page height. On a page 600 pixels high, the panel is 240 tall at
        // y 360; on a page 200 high, it fills the page.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize) {
                m_background->setGeometry(m_page->rect());
                const int h = std::min(kPanelHeight, m_page->height());
                m_panel->setGeometry(0, m_page->height() - h, m_page->width(), h);
            }
            return false;
        }

    private:
        QWidget *m_page;
        QWidget *m_background;
        QWidget *m_panel;
    };
    // The layout object is a child of the page, so it is deleted with the page.
    new Layout(page, m_backgroundButton, panel);
    return page;
}

void VLKPickerViewController::setMutableData(const QStringList &data)
{
    // Forces loadView to run, so m_wheel exists before it is cleared.
    view();
    m_mutableData = data;
    // An empty list gives an empty selected string at row 0, and no row is made current.
    m_selectedData = data.value(0);
    m_selectedRowInteger = 0;
    // Showing row 0 is no move of the wheel: the bank id stays.
    const QSignalBlocker blocker(m_wheel);
    m_wheel->clear();
    for (const QString &text : data) {
        auto *item = new QListWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        m_wheel->addItem(item);
    }
    if (!data.isEmpty())
        m_wheel->setCurrentRow(0);
}

void VLKPickerViewController::pickerView_didSelectRow(int row)
{
    if (row < 0 || row >= m_mutableData.size())
        return;
    m_selectedData = m_mutableData.at(row);
    m_selectedRowInteger = row;
    if (m_tag == kBankTag) {
        openingBankInformation *banks = openingBankInformation::sharedManager();
        // The bank id is read from the store's bankId column at the same row, so that column must
        // line up with the list passed to setMutableData.
        banks->setBank_Id(banks->bankId().at(row));
    }
}

QPushButton *VLKPickerViewController::backgroundButton()
{
    // Loads the view first, so a caller can connect to the button before the page is shown.
    view();
    return m_backgroundButton.data();
}

QPushButton *VLKPickerViewController::confirmButton()
{
    view();
    return m_confirmButton.data();
}

QListWidget *VLKPickerViewController::VLKPickerView()
{
    view();
    return m_wheel.data();
}
