/*
 * Builds the loan screens and the views they share. These are a record list with two tabs, a
 * detail table of fixed rows, a personal-information table of three forms, the 抵押物资料 screen, and
 * three white boxes of centred labels and coloured squares. Every text shown comes from this
 * file's constants or literals, and nothing here loads data. Helpers at the top lay out forms on a
 * grid, make section headers of a given height, centre rectangles on points, and give a box its
 * frame, border and title. Taps lead on through segue identifiers: a record row goes to its
 * detail, and two detail sections go to their own screens.
 */
#include "invest/browse/loan/loan_screens.h"

#include "invest/browse/browse_names.h"
#include "invest/browse/browse_views.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The record texts of the two tabs.
struct RecordTexts
{
    // One text per label of a record cell, in the order title, amount, term, date.
    const char *tittle;
    const char *count;
    const char *time;
    const char *date;
};
// Every row of a tab shows the same four texts; the record list picks between the two sets by
// m_isFinished.
constexpr RecordTexts kUnfinished{"产品标题", "贷款额度", "贷款期限", "贷款时间"};
constexpr RecordTexts kFinished{"产品标题1", "贷款额度1", "贷款期限1", "贷款时间1"};

// One fixed row of the loan detail table, chosen by its section.
struct DetailRow
{
    const char *title;
    const char *detail; // nullptr: none, the row leads on
};
// Sized by kSections with one entry per section, in section order; the detail becomes the row's
// detail text.
constexpr DetailRow kDetailRows[LoanDetailTableViewController::kSections] = {
    {"年化利率", "%12"},   {"借款用途", "其他"}, {"抵押物信息", "%12aefzasdfaasdfads"}, {"个人信息", nullptr},
    {"抵押物资料", nullptr}, {"提交日期", "2012-10-02"}, {"审核状态", "已通过"},
};

// A form field: the value label's object name and the caption shown beside it.
struct Field
{
    const char *outlet;
    const char *caption;
};

// A nib-like form: a caption and a value label per field, in `columns`
// columns of rows `rowHeight` high. The value labels in field order.
QList<QLabel *> addFields(QWidget *content, std::initializer_list<Field> fields, int columns, int rowHeight)
{
    QList<QLabel *> labels;
    // Fields fill the grid row by row, with index % columns as the column and index / columns as
    // the row. On a 375-wide screen with two columns, each column is 177 wide, so field index 3
    // with 40-high rows puts its caption at x 187, y 48 and its value at x 267, 93 wide and 32
    // high.
    const int columnWidth = (invest::screenSize().width() - 20) / columns;
    int index = 0;
    for (const Field &field : fields) {
        const int x = 10 + (index % columns) * columnWidth;
        const int y = 8 + (index / columns) * rowHeight;
        QLabel *caption = kit::makeLabel({.parent = content, .name = "caption",
                                          .text = QString::fromUtf8(field.caption), .size = 13,
                                          .color = kit::theme::kCaptionText,
                                          .alignment = Qt::AlignLeft | Qt::AlignVCenter});
        caption->setGeometry(x, y, 78, rowHeight - 8);
        QLabel *value = kit::makeLabel({.parent = content, .name = field.outlet,
                                        .text = QString::fromLatin1(PersonalInformationTableViewController::kPlaceholderText),
                                        .size = 13, .color = kit::theme::kValueText,
                                        .alignment = Qt::AlignLeft | Qt::AlignVCenter});
        value->setGeometry(x + 80, y, columnWidth - 84, rowHeight - 8);
        // Returned in field order, so each caller assigns them to its outlets by index.
        labels.append(value);
        ++index;
    }
    return labels;
}

// A full-width header of the given height. An empty title gives a blank spacer, which is what the
// loan detail's sections after the first use.
QWidget *sectionHeader(const QString &title, int height)
{
    auto *header = new QWidget;
    header->resize(invest::screenSize().width(), height);
    if (!title.isEmpty()) {
        QLabel *label = kit::makeLabel({.parent = header, .name = "sectionTitle", .text = title, .size = 14,
                                        .color = kit::theme::kCaptionText,
                                        .alignment = Qt::AlignLeft | Qt::AlignVCenter});
        label->setGeometry(15, 0, header->width() - 30, height);
    }
    return header;
}

// A rectangle of `size` centred on `centre`.
QRect centredRect(const QPointF &centre, QSize size)
{
    // The halves are taken in double and the corner is truncated toward zero; centre (187.5, 30)
    // with 80 by 40 gives x 147, y 10.
    return {int(centre.x() - size.width() / 2.0), int(centre.y() - size.height() / 2.0), size.width(), size.height()};
}

void square(QWidget *parent, const QPointF &centre, int side, const QColor &color)
{
    // Side 60 at (62.5, 105) covers x 32 to 92 and y 75 to 135.
    invest::lineView(parent, QRect(int(centre.x() - side / 2.0), int(centre.y() - side / 2.0), side, side), color);
}

void boxFrame(QWidget *box, const QRect &frame)
{
    box->setGeometry(frame);
    // Naming the box after its class lets the style sheet's #Name selector match the box itself
    // and not the labels made inside it, which carry other names. WA_StyledBackground lets a plain
    // QWidget subclass paint the white background and border.
    box->setObjectName(box->metaObject()->className());
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; }")
                           .arg(QString::fromLatin1(box->metaObject()->className()), kit::css(kit::theme::kBorder)));
}

void boxTitle(QWidget *box, const QString &title)
{
    const int w = invest::screenSize().width();
    QLabel *label = kit::makeLabel({.parent = box, .name = "boxTitle", .text = title, .size = 14,
                                    .color = kit::theme::kBoxTitleText,
                                    .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    // The title sits at the top left, and a rule at y 60 across the width less 20 separates it
    // from the content below, such as the squares that start at y 75.
    label->setGeometry(20, 20, 80, 20);
    invest::lineView(box, QRect(10, 60, w - 20, 1), kit::theme::kBoxTitleText);
}

} // namespace

LoanRecordTableViewCell::LoanRecordTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    // A record row has the title on top, a rule at y 42, and three centred columns for amount,
    // term and date; all of them are placed from the screen's width rather than the cell's.
    QWidget *content = contentView();
    const int w = invest::screenSize().width();
    tittleLabel = kit::makeLabel({.parent = content, .name = "tittleLabel", .size = 16, .color = kit::theme::kValueText,
                                  .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    tittleLabel->setGeometry(15, 10, w - 30, 24);
    invest::lineView(content, QRect(15, 42, w - 30, 1), kit::theme::kLightSeparator);
    loanCountLabel = kit::makeLabel({.parent = content, .name = "loanCountLabel", .size = 14,
                                     .color = kit::theme::kValueText, .alignment = Qt::AlignCenter});
    loanTimeLabel = kit::makeLabel({.parent = content, .name = "loanTimeLabel", .size = 14,
                                    .color = kit::theme::kValueText, .alignment = Qt::AlignCenter});
    loanDateLabel = kit::makeLabel({.parent = content, .name = "loanDateLabel", .size = 14,
                                    .color = kit::theme::kValueText, .alignment = Qt::AlignCenter});
    // Each column is a third of the width less 20: 118 on a 375-wide screen, at x 10, 128 and 246.
    const int third = (w - 20) / 3;
    loanCountLabel->setGeometry(10, 60, third, 40);
    loanTimeLabel->setGeometry(10 + third, 60, third, 40);
    loanDateLabel->setGeometry(10 + 2 * third, 60, third, 40);
}

LoanRecordViewController::LoanRecordViewController(QObject *parent) : kit::ViewController(parent)
{
    setExtendsUnderTopBar(false);
}

LoanRecordViewController::~LoanRecordViewController()
{
    // The table, if it still exists, stops calling into this controller.
    if (myTableView) {
        myTableView->setDataSource(nullptr);
        myTableView->setDelegate(nullptr);
    }
}

QWidget *LoanRecordViewController::loadView()
{
    auto *root = new QWidget;
    kit::setBackgroundColor(root, kit::theme::kBackground);
    auto *tabs = new QWidget(root);
    tabs->setFixedHeight(44);
    kit::setBackgroundColor(tabs, Qt::white);
    const int half = invest::screenSize().width() / 2;
    // Two checkable tabs; the style sheet gives the checked one the accent colour, so the checked
    // state alone shows which tab is current.
    unFinishedButton = invest::outletButton(tabs, "unFinishedButton", QStringLiteral("未完成"), 15);
    finishedButton = invest::outletButton(tabs, "finishedButton", QStringLiteral("已完成"), 15);
    for (QPushButton *button : {unFinishedButton.data(), finishedButton.data()}) {
        button->setCheckable(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; }"
                                             " QPushButton:checked { color: %2; }")
                                  .arg(kit::css(kit::theme::kCaptionText), kit::css(kit::theme::kAccent)));
        statusButtons.append(button);
    }
    // statusButton() reads these tags: 0 for the unfinished records, 1 for the finished ones.
    unFinishedButton->setProperty("tag", 0);
    finishedButton->setProperty("tag", 1);
    unFinishedButton->setGeometry(0, 0, half, 44);
    finishedButton->setGeometry(half, 0, half, 44);
    connect(unFinishedButton, &QPushButton::clicked, this, [this] { statusButton(unFinishedButton); });
    connect(finishedButton, &QPushButton::clicked, this, [this] { statusButton(finishedButton); });
    myTableView = new platform::TableView(platform::TableView::Style::Plain, root);
    myTableView->setObjectName(QStringLiteral("myTableView"));
    myTableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    myTableView->setBackgroundColor(kit::theme::kBackground);
    myTableView->setDataSource(this);
    myTableView->setDelegate(this);
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addWidget(myTableView, 1);
    return root;
}

void LoanRecordViewController::viewDidLoad()
{
    // The screen starts on the unfinished tab, in step with the checked states below.
    setTitle(QStringLiteral("借款记录"));
    m_isFinished = false;
    unFinishedButton->setChecked(true);
    finishedButton->setChecked(false);
    myTableView->reloadData();
}

void LoanRecordViewController::statusButton(QPushButton *button)
{
    // A click on a checkable button toggles it before clicked is emitted, so clicking the tab
    // already shown would uncheck it. Setting both states from m_isFinished puts it back and
    // leaves exactly one tab checked. nullptr gives tag -1, which only reloads.
    const int tag = button ? button->property("tag").toInt() : -1;
    if (tag == 0 || tag == 1) {
        m_isFinished = tag == 1;
        unFinishedButton->setChecked(!m_isFinished);
        finishedButton->setChecked(m_isFinished);
    } else if (button) {
        // Any other tab keeps the current one.
        button->setChecked(false);
    }
    // The table reloads in every case, so every row takes the current tab's texts.
    myTableView->reloadData();
}

platform::TableViewCell *LoanRecordViewController::tableView_cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                  const platform::IndexPath &)
{
    auto *cell = qobject_cast<LoanRecordTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(LoanRecordTableViewCell::kReuseIdentifier)));
    if (!cell)
        cell = new LoanRecordTableViewCell;
    // Every row gets the current tab's four texts; the index path plays no part.
    const RecordTexts &texts = m_isFinished ? kFinished : kUnfinished;
    kit::setPlainText(cell->tittleLabel, QString::fromUtf8(texts.tittle));
    kit::setPlainText(cell->loanCountLabel, QString::fromUtf8(texts.count));
    kit::setPlainText(cell->loanTimeLabel, QString::fromUtf8(texts.time));
    kit::setPlainText(cell->loanDateLabel, QString::fromUtf8(texts.date));
    return cell;
}

bool LoanRecordViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    // Every loan opens its details.
    return true;
}

void LoanRecordViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                 const platform::IndexPath &indexPath)
{
    // The row number goes to the detail segue as its sender, as a string.
    performSegueWithIdentifier_sender(QString::fromLatin1(invest::kLoanDetailSegue), QString::number(indexPath.row));
    tableView->reloadData();
}

LoanDetailTableViewController::LoanDetailTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
    setTitle(QStringLiteral("借款详情"));
    setExtendsUnderTopBar(false);
}

void LoanDetailTableViewController::viewDidLoad()
{
    tableView()->reloadData();
}

platform::TableViewCell *LoanDetailTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    const QString identifier = QStringLiteral("myCell");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, identifier);
    // The section picks the row, clamped into the table, so any section past kSections - 1 shows
    // the last entry, 审核状态.
    const DetailRow &row = kDetailRows[qBound(0, indexPath.section, kSections - 1)];
    kit::setPlainText(cell->textLabel(), QString::fromUtf8(row.title));
    kit::setPlainText(cell->detailTextLabel(), row.detail ? QString::fromUtf8(row.detail) : QString());
    // A row with no detail leads on: it gets the disclosure indicator and the default selection
    // style. A row with a detail shows it and gets no selection style.
    const bool leadsOn = row.detail == nullptr;
    cell->setAccessoryType(leadsOn ? platform::TableViewCell::AccessoryType::DisclosureIndicator
                                   : platform::TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(leadsOn ? platform::TableViewCell::SelectionStyle::Default
                                    : platform::TableViewCell::SelectionStyle::None);
    return cell;
}

double LoanDetailTableViewController::tableView_heightForHeaderInSection(platform::TableView *, int section)
{
    // Section 0 carries the 借贷信息 title and needs 30; the others are 10-high blank spacers,
    // matching tableView_viewForHeaderInSection().
    return section == 0 ? 30 : 10;
}

QWidget *LoanDetailTableViewController::tableView_viewForHeaderInSection(platform::TableView *, int section)
{
    return sectionHeader(section == 0 ? QStringLiteral("借贷信息") : QString(), section == 0 ? 30 : 10);
}

bool LoanDetailTableViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                      const platform::IndexPath &indexPath)
{
    // The borrower and the pledge open their pages; the other sections only show.
    return indexPath.section == kPersonalInfoSection || indexPath.section == kPawnSection;
}

void LoanDetailTableViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                      const platform::IndexPath &indexPath)
{
    // Any other section only reloads the table.
    if (indexPath.section == kPersonalInfoSection)
        performSegueWithIdentifier_sender(QString::fromLatin1(invest::kPersonalInfoSegue));
    else if (indexPath.section == kPawnSection)
        performSegueWithIdentifier_sender(QString::fromLatin1(invest::kPawnDetailSegue));
    tableView->reloadData();
}

PersonalInfomationTableViewCell::PersonalInfomationTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    // Ten fields in two columns of 40-high rows make five rows; the last ends at 8 + 4 × 40 + 32 =
    // 200, inside the section's 217-high row.
    const QList<QLabel *> labels = addFields(contentView(),
                                             {{"userNumberLabel", "用户编号"},
                                              {"positionLabel", "职位"},
                                              {"sexLabel", "性别"},
                                              {"cityLabel", "城市"},
                                              {"educationLabel", "学历"},
                                              {"incomeLabel", "收入"},
                                              {"memoriesStatusLabel", "婚姻状况"},
                                              {"creditcardCountLabel", "信用卡数量"},
                                              {"assetSituationLabel", "资产状况"},
                                              {"adressLabel", "地址"}},
                                             2, 40);
    // The outlets must keep the fields' order and number, because label i goes to outlet i.
    QPointer<QLabel> *outlets[] = {&userNumberLabel, &positionLabel,        &sexLabel,
                                   &cityLabel,       &educationLabel,       &incomeLabel,
                                   &memoriesStatusLabel, &creditcardCountLabel, &assetSituationLabel,
                                   &adressLabel};
    for (int i = 0; i < labels.size(); ++i)
        *outlets[i] = labels.at(i);
}

LoanInformationTableViewCell::LoanInformationTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    // Five fields in two columns of 28-high rows make three rows; the last spans y 64 to 84,
    // inside the 93-high row.
    const QList<QLabel *> labels = addFields(contentView(),
                                             {{"loanCountLabel", "借款金额"},
                                              {"loanPurposeLabel", "借款用途"},
                                              {"loanTimeLabel", "借款期限"},
                                              {"interestRateLabel", "借款利率"},
                                              {"paybackFashionLabel", "还款方式"}},
                                             2, 28);
    QPointer<QLabel> *outlets[] = {&loanCountLabel, &loanPurposeLabel, &loanTimeLabel, &interestRateLabel,
                                   &paybackFashionLabel};
    for (int i = 0; i < labels.size(); ++i)
        *outlets[i] = labels.at(i);
}

OtherAuditDataTableViewCell::OtherAuditDataTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    const QList<QLabel *> labels = addFields(contentView(),
                                             {{"idCardInformationLabel", "身份证"},
                                              {"loanPurposeLabel", "借款用途"},
                                              {"creaditCardInformationLabel", "信用卡"},
                                              {"contactInformationLabel", "联系人"},
                                              {"incomeProveLabel", "收入证明"}},
                                             2, 28);
    QPointer<QLabel> *outlets[] = {&idCardInformationLabel, &loanPurposeLabel, &creaditCardInformationLabel,
                                   &contactInformationLabel, &incomeProveLabel};
    for (int i = 0; i < labels.size(); ++i)
        *outlets[i] = labels.at(i);
}

PersonalInformationTableViewController::PersonalInformationTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
    setTitle(QStringLiteral("个人信息"));
    setExtendsUnderTopBar(false);
}

void PersonalInformationTableViewController::viewDidLoad()
{
    tableView()->reloadData();
}

platform::TableViewCell *PersonalInformationTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // One identifier per cell class, so a reused cell always fits its section.
    switch (indexPath.section) {
    // Cells are returned as built, with nothing here writing into their value labels; every
    // section from 2 on gets the other-audit form.
    case 0:
        if (auto *cell = tableView->dequeueReusableCellWithIdentifier(
                QString::fromLatin1(PersonalInfomationTableViewCell::kReuseIdentifier)))
            return cell;
        return new PersonalInfomationTableViewCell;
    case 1:
        if (auto *cell = tableView->dequeueReusableCellWithIdentifier(
                QString::fromLatin1(LoanInformationTableViewCell::kReuseIdentifier)))
            return cell;
        return new LoanInformationTableViewCell;
    default:
        if (auto *cell = tableView->dequeueReusableCellWithIdentifier(
                QString::fromLatin1(OtherAuditDataTableViewCell::kReuseIdentifier)))
            return cell;
        return new OtherAuditDataTableViewCell;
    }
}

double PersonalInformationTableViewController::tableView_heightForRowAtIndexPath(platform::TableView *,
                                                                                 const platform::IndexPath &indexPath)
{
    // The personal-information form needs five 40-high rows; each five-field form needs three
    // 28-high rows.
    return indexPath.section == 0 ? 217 : 93;
}

QWidget *PersonalInformationTableViewController::tableView_viewForHeaderInSection(platform::TableView *, int section)
{
    const char *const titles[] = {"个人信息", "借款信息", "其他审核资料"};
    // Sections past 2 reuse the last title, 其他审核资料.
    return sectionHeader(QString::fromUtf8(titles[qBound(0, section, 2)]), 30);
}

LoanThingsTableViewController::LoanThingsTableViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
    setTitle(QStringLiteral("抵押物资料"));
    setExtendsUnderTopBar(false);
}

void LoanThingsTableViewController::viewDidLoad()
{
    tableView()->reloadData();
}

TitleCellView::TitleCellView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    boxFrame(this, frame);
    addSubviews();
}

void TitleCellView::addSubviews()
{
    // Everything is placed from the screen's width, not the box's. The rate sits in the middle at
    // the top, then three columns are split by rules at a third and two thirds, each with a value
    // at y 110 and a caption at y 160.
    const double w = invest::screenSize().width();
    // Each value is a third of the width less 20 wide and starts 10 into its column; w 375 gives
    // third 105 and a first value from x 10 to 115, centred at 62.5 like its caption at w / 6.
    const int third = int(w / 3 - 20);
    precentLabel = kit::makeLabel({.parent = this, .name = "precentLabel", .text = QStringLiteral("低于12%"), .size = 20,
                                   .color = kit::theme::kAlert, .alignment = Qt::AlignCenter,
                                   .geometry = centredRect({w / 2, 30}, {80, 40})});
    kit::makeLabel({.parent = this, .name = "caption", .text = QStringLiteral("借款利率"), .size = 14,
                    .color = kit::theme::kValueText, .alignment = Qt::AlignCenter,
                    .geometry = centredRect({w / 2, 60}, {60, 20})});
    moneyLabel = kit::makeLabel({.parent = this, .name = "moneyLabel", .text = QStringLiteral("5-100万"), .size = 18,
                                 .color = kit::theme::kAlert, .alignment = Qt::AlignCenter,
                                 .geometry = centredRect({10 + third / 2.0, 110}, {third, 30})});
    kit::makeLabel({.parent = this, .name = "caption", .text = QStringLiteral("借款金额"), .size = 12,
                    .color = kit::theme::kValueText, .alignment = Qt::AlignCenter,
                    .geometry = centredRect({w / 6, 160}, {60, 20})});
    // A rule 1 wide and 60 high at a third of the width: x 124 when w is 375.
    invest::lineView(this, QRect(int(w / 3 - 0.5), 80, 1, 60), kit::theme::kDivider);
    duringLabel = kit::makeLabel({.parent = this, .name = "duringLabel", .text = QStringLiteral("3-12 月"), .size = 18,
                                  .color = Qt::black, .alignment = Qt::AlignCenter,
                                  .geometry = centredRect({w / 3 + 10 + third / 2.0, 110}, {third, 30})});
    kit::makeLabel({.parent = this, .name = "caption", .text = QStringLiteral("借款期限"), .size = 12,
                    .color = kit::theme::kValueText, .alignment = Qt::AlignCenter,
                    .geometry = centredRect({w / 2, 160}, {60, 20})});
    invest::lineView(this, QRect(int(w * 2 / 3 - 0.5), 80, 1, 60), kit::theme::kDivider);
    wayLable = kit::makeLabel({.parent = this, .name = "wayLable", .text = QStringLiteral("线上还款"), .size = 18,
                               .color = Qt::black, .alignment = Qt::AlignCenter,
                               .geometry = centredRect({w * 2 / 3 + 10 + third / 2.0, 110}, {third, 30})});
    kit::makeLabel({.parent = this, .name = "caption", .text = QStringLiteral("还款方式"), .size = 12,
                    .color = kit::theme::kValueText, .alignment = Qt::AlignCenter,
                    .geometry = centredRect({w * 5 / 6, 160}, {60, 20})});
}

ProductView::ProductView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    boxFrame(this, frame);
    addSubViews();
}

void ProductView::addSubViews()
{
    const double w = invest::screenSize().width();
    boxTitle(this, QStringLiteral("产品优势"));
    const char *const texts[] = {"产品多、不押车", "费率低、可续期", "放款快、额度高"};
    for (int i = 0; i < 3; ++i) {
        // The three advantages are centred on the middles of the thirds, at w/6, w/2 and 5w/6
        // (62.5, 187.5 and 312.5 on a 375-wide screen), each a 60 square at y 105 above its text
        // at 160.
        const double x = w / 6 * (2 * i + 1);
        square(this, {x, 105}, 60, kit::theme::kLoanPictureStandIn);
        kit::makeLabel({.parent = this, .name = "advantage", .text = QString::fromUtf8(texts[i]), .size = 12,
                        .color = kit::theme::kBoxTitleText, .alignment = Qt::AlignCenter,
                        .geometry = centredRect({x, 160}, {90, 20})});
    }
}

FlowView::FlowView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    boxFrame(this, frame);
    addSubViews();
}

void FlowView::addSubViews()
{
    const double w = invest::screenSize().width();
    boxTitle(this, QStringLiteral("借款流程"));
    const char *const steps[] = {"填写申请", "提交申请", "系统审核", "成功借款"};
    for (int i = 0; i < 4; ++i) {
        // The four steps are centred on the middles of the quarters, at w/8 times 1, 3, 5 and 7;
        // that is 46.875, 140.625, 234.375 and 328.125 when w is 375.
        const double x = w / 8 * (2 * i + 1);
        square(this, {x, 105}, 50, kit::theme::kLoanPictureStandIn);
        kit::makeLabel({.parent = this, .name = "step", .text = QString::fromUtf8(steps[i]), .size = 12,
                        .color = kit::theme::kBoxTitleText, .alignment = Qt::AlignCenter,
                        .geometry = centredRect({x, 150}, {60, 20})});
    }
    // A 20 square at each quarter boundary (w/4, w/2 and 3w/4) falls halfway between two steps.
    for (int j = 1; j <= 3; ++j)
        square(this, {w / 4 * j, 105}, 20, kit::theme::kLoanArrowStandIn);
}
