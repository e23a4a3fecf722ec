/*
 * Implements the two staff-channel screens. Each sends its request through the shared
 * VLKUrlRequest and acts on the answer in notification observers added in viewDidLoad. The
 * registration screen sends a typed staff number. On the staff-channel notification it reads the
 * GetStaffInformation store. The bind screen keeps both typed fields in m_name and m_identity and
 * sends them. Its query and change observers then send a further request or show a result alert,
 * and that alert's button pops the screen.
 */
#include "rewards/invite/staff_view_controllers.h"

#include "app/forms/security_cells.h"
#include "app/shell/hud_toast.h"
#include "platform/core/notification_center.h"
#include "platform/core/values.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "rewards/invite/invite_names.h"
#include "server/notification_names.h"
#include "server/reply_stores_account.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace rewards::invite;

namespace {

// Button style shared by both screens, filled with the theme's accent colour, which fills the %1
// placeholder as CSS text.
QString buttonStyle()
{
    return QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:5px;font-size:17px;}")
        .arg(kit::css(kit::theme::kAccent));
}

// The session user's id as text. It is sent as the first argument of the staff request and shown
// as the invite code.
QString userId()
{
    return platform::textValue(VLKUser::shareUser()->user_id());
}

} // namespace

// ---- Registration path

VLKStaffOnlyViewController::VLKStaffOnlyViewController(QObject *parent) : BaseViewController(parent) {}

void VLKStaffOnlyViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("员工通道"));
    view()->setObjectName(QStringLiteral("staffOnlyScreen"));
    view()->setAttribute(Qt::WA_StyledBackground);
    // The object-name selector limits the background to the screen itself. WA_StyledBackground
    // lets the plain widget paint it.
    view()->setStyleSheet(QStringLiteral("#staffOnlyScreen{background:%1;}").arg(kit::css(kit::theme::kBackground)));
    auto *column = new QVBoxLayout(view());
    column->setContentsMargins(15, 20, 15, 20);
    column->setSpacing(15);
    userNumberTextField = new QLineEdit;
    userNumberTextField->setObjectName(QStringLiteral("userNumberTextField"));
    userNumberTextField->setPlaceholderText(QStringLiteral("请输入员工编号"));
    userNumberTextField->setMinimumHeight(44);
    userNumberTextField->setStyleSheet(
        QStringLiteral("QLineEdit{background:white;border:none;padding:0 10px;font-size:15px;}"));
    column->addWidget(userNumberTextField);
    comintButtonView = new QPushButton(QStringLiteral("提交"));
    comintButtonView->setObjectName(QStringLiteral("comintButton"));
    comintButtonView->setMinimumHeight(44);
    comintButtonView->setStyleSheet(buttonStyle());
    connect(comintButtonView, &QPushButton::clicked, this, [this] { comintButton(); });
    column->addWidget(comintButtonView);
    column->addStretch(1);

    // staffIsOk runs each time the staff-channel notification is posted. The screen reads no reply
    // itself.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromUtf8(kStaffChannelNotification), [this](const platform::Notification &) { staffIsOk(); });
    views::setBackTitle(this);
}

void VLKStaffOnlyViewController::comintButton()
{
    const QString number = userNumberTextField->text();
    // An empty number gets a toast and sends nothing; any other text is sent as typed.
    if (number.isEmpty()) {
        HudToast::showError(QStringLiteral("请输入员工编号"));
        return;
    }
    // The third argument is 0 here and 1 on the bind path.
    VLKUrlRequest::sharedManager()->getStaff_staff_id_sender(userId(), number, 0);
}

void VLKStaffOnlyViewController::staffIsOk()
{
    const GetStaffInformation *store = GetStaffInformation::sharedManager();
    // A nonzero status moves on to the next registration step. Zero keeps the user here and toasts
    // the store's content.
    if (store->status() != 0)
        performSegueWithIdentifier_sender(QString::fromLatin1(kNextSegue));
    else
        HudToast::showError(platform::textValue(store->content()));
}

// ---- Bind path

VLKTieUserViewController::VLKTieUserViewController(QObject *parent)
    : views::TableViewController(platform::TableView::Style::Grouped, parent)
{
}

void VLKTieUserViewController::viewDidLoad()
{
    setTitle(QStringLiteral("员工通道"));
    setExtendsUnderTopBar(false);
    auto *footer = new QWidget;
    // On a 375-wide screen the footer is 375×90, and the button sits 30 down and 15 in from each
    // side, 345×44.
    footer->resize(kit::Application::shared().screenSize().width(), 90);
    confirmButton = new QPushButton(QStringLiteral("确认更新"), footer);
    confirmButton->setObjectName(QStringLiteral("confirmButton"));
    confirmButton->setStyleSheet(buttonStyle());
    confirmButton->setGeometry(15, 30, footer->width() - 30, 44);
    connect(confirmButton, &QPushButton::clicked, this, [this] { tieButton(); });
    tableView()->setTableFooterView(footer);

    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, QString::fromUtf8(kQueryStaffChannelNotification),
                       [this](const platform::Notification &note) { isOk(note.object); });
    center.addObserver(this, QString::fromUtf8(kChangeStaffNumberNotification),
                       [this](const platform::Notification &) { isStaffOk(); });
    tableView()->reloadData();
}

int VLKTieUserViewController::tableView_numberOfRowsInSection(platform::TableView *, int)
{
    return 2;
}

platform::TableViewCell *VLKTieUserViewController::tableView_cellForRowAtIndexPath(platform::TableView *,
                                                                                   const platform::IndexPath &indexPath)
{
    // Any row other than 0 uses the identity slot, so m_rows is never indexed past its two
    // entries.
    const int row = indexPath.row == 0 ? 0 : 1;
    bool isNew = false;
    TittleWithTextFieldAndButtonCell *cell = forms::security::rowCell(m_rows[row], &isNew);
    // Only a newly made cell is set up, so its texts, tag and textChanged connection are applied
    // once per slot.
    if (isNew) {
        cell->vlkTittleLabel->setText(row == 0 ? QStringLiteral("真实姓名：") : QStringLiteral("身份证号："));
        cell->vlkTittleTextField->setPlaceholderText(row == 0 ? QStringLiteral("请输入真实姓名")
                                                              : QStringLiteral("请输入身份证号"));
        // textEdit reads this tag to send the text to m_name (0) or m_identity (1).
        cell->vlkTittleTextField->setProperty("tag", row);
        QLineEdit *field = cell->vlkTittleTextField;
        connect(field, &QLineEdit::textChanged, this, [this, field] { textEdit(field); });
    }
    return cell;
}

double VLKTieUserViewController::tableView_heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return 50;
}

double VLKTieUserViewController::tableView_heightForHeaderInSection(platform::TableView *, int)
{
    return 10;
}

QLineEdit *VLKTieUserViewController::rowField(int row) const
{
    // Null until the row's cell exists, or after it is destroyed, because the slot is a QPointer.
    const QPointer<TittleWithTextFieldAndButtonCell> &cell = m_rows[row == 0 ? 0 : 1];
    return cell ? cell->vlkTittleTextField : nullptr;
}

void VLKTieUserViewController::textEdit(QLineEdit *field)
{
    if (field->property("tag").toInt() == 0)
        m_name = field->text();
    else
        m_identity = field->text();
}

void VLKTieUserViewController::tieButton()
{
    // The stored texts are checked, not the fields, so each field must have been edited. Either
    // one empty shows a toast and sends nothing.
    if (m_name.isEmpty() || m_identity.isEmpty()) {
        HudToast::showError(QStringLiteral("请把信息填写完整"));
        return;
    }
    VLKUrlRequest::sharedManager()->getEmployeeNumber_number(m_name, m_identity);
}

void VLKTieUserViewController::isOk(const QVariant &object)
{
    // Object "1" sends a second request with the session user's staff id. Any other object,
    // including none, shows the user id as the invite code.
    if (object.toString() == QStringLiteral("1")) {
        VLKUrlRequest::sharedManager()->getStaff_staff_id_sender(
            userId(), platform::textValue(VLKUser::shareUser()->staffID()), 1);
        return;
    }
    showResult(QStringLiteral("您的邀请码为%1").arg(userId()));
}

void VLKTieUserViewController::isStaffOk()
{
    // A nonzero status fetches the invite code again and shows the staff id as the new code. Zero
    // shows the user id instead.
    if (GetStaffInformation::sharedManager()->status() != 0) {
        VLKUrlRequest::sharedManager()->getInviteCode();
        showResult(QStringLiteral("您的邀请码更新为%1").arg(platform::textValue(VLKUser::shareUser()->staffID())));
        return;
    }
    showResult(QStringLiteral("您的邀请码为%1").arg(userId()));
}

void VLKTieUserViewController::showResult(const QString &message)
{
    kit::AlertView alert(QStringLiteral("温馨提示"), message, this, QStringLiteral("确定"));
    alert.show();
}

void VLKTieUserViewController::alertView_clickedButtonAtIndex(const kit::AlertView &, int)
{
    // Any button closes the screen. Without a navigation controller nothing happens.
    if (kit::NavigationController *stack = navigationController())
        stack->popViewControllerAnimated(true);
}
