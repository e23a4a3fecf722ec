#include "funds/cards/bank_list_view_controller.h"

#include "funds/cards/cards_rules.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "server/vlk_safe_center_request.h"

#include <QJsonArray>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Three labels side by side, a third of the width each.
void layOutThirds(const QList<QLabel *> &labels, int width, int height)
{
    const int third = width / 3;
    for (int i = 0; i < labels.size(); ++i)
        labels.at(i)->setGeometry(i * third, 0, i == labels.size() - 1 ? width - 2 * third : third, height);
}

class ColumnHeader final : public QWidget
{
public:
    explicit ColumnHeader(QList<QLabel *> *labels)
    {
        kit::setBackgroundColor(this, kit::theme::kHeaderBackground);
        for (const char *title : {"支持银行", "单日限额(元)", "单月限额(元)"})
            labels->append(kit::makeLabel({.parent = this, .text = QString::fromUtf8(title), .size = 15, .bold = true,
                                           .color = kit::theme::kColumnTitleText, .alignment = Qt::AlignCenter}));
        m_labels = *labels;
    }

protected:
    void resizeEvent(QResizeEvent *) override { layOutThirds(m_labels, width(), height()); }

private:
    QList<QLabel *> m_labels;
};

} // namespace

BankQuotaListInformation BankQuotaListInformation::fromJson(const QJsonObject &element)
{
    const auto text = [&element](const char *key) {
        const QJsonValue value = element.value(QLatin1StringView(key));
        return value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toString();
    };
    return {text("bankname"), text("once"), text("max")};
}

BankQuotaListTableViewCell::BankQuotaListTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent),
      bankName(kit::makeLabel({.parent = contentView(), .size = 14, .bold = false, .color = kit::theme::kRecordText,
                               .alignment = Qt::AlignCenter})),
      everyLimit(kit::makeLabel({.parent = contentView(), .size = 14, .bold = false, .color = kit::theme::kRecordText,
                                 .alignment = Qt::AlignCenter})),
      dailyLimit(kit::makeLabel({.parent = contentView(), .size = 14, .bold = false, .color = kit::theme::kRecordText,
                                 .alignment = Qt::AlignCenter}))
{
    bankName->setObjectName(QStringLiteral("bankName"));
    everyLimit->setObjectName(QStringLiteral("everyLimit"));
    dailyLimit->setObjectName(QStringLiteral("dailyLimit"));
    bankName->setWordWrap(true);
    setSelectionStyle(SelectionStyle::None);
}

void BankQuotaListTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layOutThirds({bankName, everyLimit, dailyLimit}, contentView()->width(), contentView()->height());
}

BankListViewController::BankListViewController(QObject *parent) : kit::ViewController(parent) {}

BankListViewController::~BankListViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QWidget *BankListViewController::loadView()
{
    auto *page = new QWidget;
    kit::setBackgroundColor(page, Qt::white);
    return page;
}

void BankListViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    setExtendsUnderTopBar(false);
    setHidesBottomBarWhenPushed(true);

    // The column header above the table, the table below it.
    QList<QLabel *> labels;
    auto *header = new ColumnHeader(&labels);
    header->setFixedHeight(kHeaderHeight);
    for (QLabel *label : labels)
        m_columnTitles.append(label);
    m_tableView = new platform::TableView;
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // An empty footer: no separators below the last row.
    auto *footer = new QWidget;
    footer->resize(0, 0);
    m_tableView->setTableFooterView(footer);

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_tableView, 1);
}

void BankListViewController::viewWillAppear(bool)
{
    QPointer<BankListViewController> screen(this);
    VLKSafeCenterRequest().bankrechageRule([screen](bool ok, const QJsonValue &content) {
        if (!screen || !ok)
            return;
        QList<BankQuotaListInformation> banks;
        for (const QJsonValue &element : content.toArray())
            banks.append(BankQuotaListInformation::fromJson(element.toObject()));
        screen->m_infoArr = banks;
        if (screen->m_tableView)
            screen->m_tableView->reloadData();
    });
}

QStringList BankListViewController::columnTitles() const
{
    QStringList titles;
    for (const QPointer<QLabel> &label : m_columnTitles)
        titles.append(label ? label->text() : QString());
    return titles;
}

platform::TableViewCell *BankListViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                 const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<BankQuotaListTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(BankQuotaListTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new BankQuotaListTableViewCell;
    const BankQuotaListInformation &bank = m_infoArr.at(indexPath.row);
    kit::setPlainText(cell->bankName, bank.bankname);
    kit::setPlainText(cell->everyLimit, funds::cards::limitText(bank.once));
    kit::setPlainText(cell->dailyLimit, funds::cards::limitText(bank.max));
    return cell;
}
