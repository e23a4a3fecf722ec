/*
 * Drives the security list. The section count comes from the user's completion step, and each
 * row's icon, texts, button state and selectability come from securityRow applied to a fresh
 * snapshot of the session user. Taps go through securityTap, which yields nothing, a segue or a
 * step gate. The gate is handled by AccountStepGate, whose alert answers come back through
 * alertView_clickedButtonAtIndex. The phone row's button leads to the change-phone screen, and the
 * password segue passes its sender on as the target's `from`.
 */
#include "account/security/vlk_personal_table_view_controller.h"

#include "app/forms/account_step_gate.h"
#include "account/security/security_list_rows.h"
#include "account/security/security_names.h"
#include "account/security/vlk_change_password_table_view_controller.h"
#include "app/shell/hud_toast.h"
#include "app/views/tittle_with_button_table_view_cell.h"
#include "platform/core/values.h"
#include "platform/kit/image_named.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/storyboard.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"
#include "server/vlk_user.h"

#include <QLabel>
#include <QPushButton>

using namespace account::security;

namespace {

SecurityListUser sessionUser(const QString &name)
{
    // Built anew at each call, so rows reflect the user's current state on every reload; only the
    // name is the one read at load.
    const VLKUser *user = VLKUser::shareUser();
    return {name, user->isShiming(), platform::textValue(user->identity()), user->isBank(), user->phone(),
            user->step()};
}

void fill(TittleWithButtonTableViewCell *cell, const SecurityRow &row)
{
    cell->VLKTittleImageView->setImage(kit::imageNamed(QString::fromLatin1(row.icon)).toImage());
    kit::setPlainText(cell->VLKTittleLabel, row.title);
    kit::setPlainText(cell->VLKDetailLabel, row.detail);
    cell->VLKDetailLabel->setVisible(row.detailShown);
    kit::setButtonTitle(cell->VLKButton, row.buttonTitle);
    cell->VLKButton->setVisible(row.buttonShown);
    // Made checkable so that setChecked can show the row's selected state.
    cell->VLKButton->setCheckable(true);
    cell->VLKButton->setChecked(row.buttonSelected);
    // Only the phone button acts; the others are labels.
    cell->VLKButton->setAttribute(Qt::WA_TransparentForMouseEvents, !row.buttonActs);
    cell->VLKButton->setCursor(row.buttonActs ? Qt::PointingHandCursor : Qt::ArrowCursor);
    using Cell = platform::TableViewCell;
    // Rows that cannot be selected get neither a highlight nor a disclosure arrow.
    cell->setSelectionStyle(row.selectable ? Cell::SelectionStyle::Default : Cell::SelectionStyle::None);
    cell->setAccessoryType(row.selectable ? Cell::AccessoryType::DisclosureIndicator : Cell::AccessoryType::None);
}

} // namespace

VLKPersonalTableViewController::VLKPersonalTableViewController(QObject *parent)
    : account::security::SecurityTableViewController(parent)
{
}

void VLKPersonalTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    // Read once when the view loads; viewWillAppear reloads the rows but keeps this name.
    m_name = platform::textValue(VLKUser::shareUser()->realName());
    tableView()->setBackgroundColor(kit::theme::kBackground);
    views::setBackTitle(this);
}

void VLKPersonalTableViewController::viewWillAppear(bool)
{
    // Reloading at each appearance shows what a pushed screen changed, such as a new phone or a
    // verified identity.
    tableView()->reloadData();
}

int VLKPersonalTableViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // The section count follows the user's step, which is read again at each reload.
    return securitySectionCount(VLKUser::shareUser()->step());
}

platform::TableViewCell *VLKPersonalTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<TittleWithButtonTableViewCell *>(
        tableView->dequeueReusableCellWithIdentifier(QString::fromLatin1(forms::security::kMyCell)));
    // A new cell gets its button connection here, once; reused cells keep theirs.
    if (!cell) {
        cell = new TittleWithButtonTableViewCell(QString::fromLatin1(forms::security::kMyCell));
        // Cells move between rows: the button acts only in the phone row.
        connect(cell->VLKButton, &QPushButton::clicked, this, [this, cell] {
            platform::IndexPath at;
            // The row is looked up at click time, because the cell may not be in a table or may
            // now show another section.
            if (cell->tableView() && cell->tableView()->indexPathForCell(cell, &at) && at.section == kPhoneSection)
                phoneNumber();
        });
    }
    fill(cell, securityRow(indexPath.section, sessionUser(m_name)));
    return cell;
}

bool VLKPersonalTableViewController::tableView_tapActsOnRowAtIndexPath(platform::TableView *,
                                                                       const platform::IndexPath &indexPath)
{
    // A row acts on tap unless securityTap gives Nothing; the same rule decides the action in
    // didSelect.
    return securityTap(indexPath.section, sessionUser(m_name)).kind != SecurityTapKind::Nothing;
}

void VLKPersonalTableViewController::tableView_didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                       const platform::IndexPath &indexPath)
{
    const SecurityTap tap = securityTap(indexPath.section, sessionUser(m_name));
    switch (tap.kind) {
    case SecurityTapKind::Nothing:
        break;
    case SecurityTapKind::Segue:
        // A null sender becomes an empty QVariant, which prepareForSegue turns into an empty
        // `from`.
        performSegueWithIdentifier_sender(tap.segue, tap.sender.isNull() ? QVariant() : QVariant(tap.sender));
        break;
    case SecurityTapKind::Gate:
        forms::AccountStepGate::performGated(forms::GateSite::SecurityList, this, this,
                                               QString::fromLatin1(kBankSegue));
        break;
    }
    // Reloaded after any tap, even Nothing, so the rows are redrawn from the user's current state.
    tableView->reloadData();
}

void VLKPersonalTableViewController::alertView_clickedButtonAtIndex(const kit::AlertView &alertView, int buttonIndex)
{
    forms::AccountStepGate::answer(forms::GateSite::SecurityList, alertView, buttonIndex, this);
}

void VLKPersonalTableViewController::phoneNumber()
{
    // Without a phone there is nothing to change, so the error toast is shown instead of the
    // segue.
    if (hasPhone(VLKUser::shareUser()->phone()))
        performSegueWithIdentifier_sender(QString::fromLatin1(kChangePhoneSegue));
    else
        HudToast::showError(QString::fromUtf8(kNoPhoneText));
    tableView()->reloadData();
}

void VLKPersonalTableViewController::prepareForSegue_sender(kit::StoryboardSegue &segue, const QVariant &sender)
{
    // Only the password segue needs setup. Its sender string selects which of the three password
    // functions the target runs.
    if (segue.identifier() != QLatin1String(kPasswordSegue))
        return;
    if (auto *password = qobject_cast<VLKChangePasswordTableViewController *>(segue.destinationViewController()))
        password->setFrom(sender.toString());
}
