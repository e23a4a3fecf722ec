/*
 * Runs the real-name step. Section 0 is a fixed document-type row, and sections 1 and 2 are the
 * name and card-number fields; each cell is made once and kept in a QPointer, under a step header
 * and a note label on section 0. Field edits land in m_name and m_cardNum through textChanged.
 * confirmButton classifies them with checkIdentity and shows a notice for an empty or invalid
 * entry; otherwise it shows a submitting HUD and asks m_manager to verify. On success the identity
 * goes into the session even if the screen has closed, and a living screen segues to the bank
 * step.
 */
#include "account/security/vlk_id_authentication_table_view_controller.h"

#include "app/forms/regular.h"
#include "app/forms/completion_step.h"
#include "app/forms/security_cells.h"
#include "account/security/security_form.h"
#include "account/security/security_names.h"
#include "account/security/security_rules.h"
#include "app/forms/filled_button.h"
#include "app/forms/styled_label.h"
#include "app/shell/hud_toast.h"
#include "platform/core/values.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "server/vlk_user.h"

#include <QLabel>

using namespace account::security;

namespace {

// The session user records the verified name and number, at step 1 whatever
// step it had reached.
void recordIdentity(const QString &name, const QString &cardNum)
{
    VLKUser::shareUser()->initUserByDic_sender(
        QJsonObject{{QStringLiteral("realname"), name}, {QStringLiteral("card_num"), cardNum}}, true);
}

} // namespace

VLKIDAuthenticationTableViewController::VLKIDAuthenticationTableViewController(QObject *parent)
    : account::security::SecurityTableViewController(parent)
{
}

void VLKIDAuthenticationTableViewController::viewDidLoad()
{
    setTitle(QString::fromUtf8(kTitle));
    // Stored values start empty, so the check sees Empty until the user types.
    m_name.clear();
    m_cardNum.clear();
    const FormFooter footer = setUpForm(tableView(), QStringLiteral("下一步"), FooterKind::CompletionStep);
    m_confirmButton = footer.confirmButton;
    m_confirmButton->setCornerRadius(10);
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirmButton(m_confirmButton.data()); });
    m_reviewOtherButton = footer.reviewOtherButton;
    connect(footer.reviewOtherButton, &QPushButton::clicked, this, [this] { reviewOther(m_reviewOtherButton.data()); });
    // The header marks RealName as the current step of account completion.
    m_vlktableHeaderView = new forms::security::StepHeaderView(forms::security::CompletionStep::RealName);
    tableView()->setTableHeaderView(m_vlktableHeaderView);
    tableView()->reloadData();
    views::setBackTitle(this);
}

QWidget *VLKIDAuthenticationTableViewController::tableView_viewForHeaderInSection(platform::TableView *, int section)
{
    if (section != 0)
        return nullptr;
    // The note label is made on first request and reused. Only section 0 has a header, sized 30 by
    // the header-height callback.
    if (!m_sectionHeader) {
        m_sectionHeader = kit::makeLabel({.parent = nullptr, .text = QString::fromUtf8(kSectionHeaderText), .size = 13,
                                          .color = kit::theme::kNoteText,
                                          .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    }
    return m_sectionHeader.data();
}

platform::TableViewCell *VLKIDAuthenticationTableViewController::tableView_cellForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    bool isNew = false;
    if (indexPath.section == 0) {
        TittleWithSingleButtonTableViewCell *cell = forms::security::rowCell(m_typeCell, &isNew);
        if (isNew) {
            // Only its button acts: the row itself is never selected.
            cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
            kit::setPlainText(cell->vlkTittleLabel, QStringLiteral("证件类型"));
            // The title stays 身份证 because chooseType does nothing, so it is the only document type
            // offered.
            kit::setButtonTitle(cell->tittleButton, QStringLiteral("身份证"));
            connect(cell->tittleButton, &QPushButton::clicked, this,
                    [this, button = cell->tittleButton] { chooseType(button); });
        }
        return cell;
    }
    // Any section past 0 uses the text-field row: section 1 is the name and the rest is the card
    // number, each with its own QPointer and handler.
    const bool isName = indexPath.section == 1;
    TittleWithTextFieldAndButtonCell *cell = forms::security::rowCell(isName ? m_nameCell : m_numberCell, &isNew);
    if (isNew) {
        kit::setPlainText(cell->vlkTittleLabel, isName ? QStringLiteral("姓      名") : QStringLiteral("证件号码"));
        cell->vlkTittleTextField->setPlaceholderText(isName ? QStringLiteral("请输入姓名")
                                                            : QStringLiteral("请输入证件号码"));
        // textChanged keeps the stored value in step with every change, whether typed or set.
        if (isName)
            connect(cell->vlkTittleTextField, &QLineEdit::textChanged, this,
                    [this](const QString &text) { username(text); });
        else
            connect(cell->vlkTittleTextField, &QLineEdit::textChanged, this,
                    [this](const QString &text) { idcardNumber(text); });
    }
    return cell;
}

QLineEdit *VLKIDAuthenticationTableViewController::nameTextField() const
{
    return m_nameCell ? m_nameCell->vlkTittleTextField : nullptr;
}

QLineEdit *VLKIDAuthenticationTableViewController::cardNumTextField() const
{
    return m_numberCell ? m_numberCell->vlkTittleTextField : nullptr;
}

void VLKIDAuthenticationTableViewController::username(const QString &text)
{
    m_name = text;
}

void VLKIDAuthenticationTableViewController::idcardNumber(const QString &text)
{
    m_cardNum = text;
}

void VLKIDAuthenticationTableViewController::chooseType(QAbstractButton *) {}

void VLKIDAuthenticationTableViewController::reviewOther(QAbstractButton *)
{
    // Leaving the flow to browse first is handled by the shared reviewOther.
    forms::security::reviewOther(this);
}

void VLKIDAuthenticationTableViewController::confirmButton(QAbstractButton *)
{
    // Each outcome of checkIdentity is handled: the two failures show a notice and stop, and Send
    // falls through to the request.
    switch (checkIdentity(m_name, m_cardNum)) {
    case IdentityCheck::Empty:
        showNotice(QString::fromUtf8(kEmptyInputText));
        return;
    case IdentityCheck::InvalidNumber:
        showNotice(QString::fromUtf8(Regular::kIdentityRuleText));
        return;
    case IdentityCheck::Send:
        break;
    }
    HudToast::showMessage(QString::fromUtf8(kSubmittingText));
    // What the server verifies is what the session records, whatever the
    // fields hold once the answer comes.
    const QString name = m_name;
    const QString cardNum = m_cardNum;
    QPointer<VLKIDAuthenticationTableViewController> screen(this);
    // The callback holds copies of the values and a QPointer to the screen, so it never touches a
    // destroyed screen.
    m_manager.verifyIdentityWithRealName_idNum_complete(
        name, cardNum, [screen, name, cardNum](bool ok, const QJsonValue &content) {
            // Recorded before the screen test, so a verified identity reaches the session even
            // when the screen has closed.
            if (ok)
                recordIdentity(name, cardNum);
            if (!screen)
                return;
            HudToast::hideHUD();
            // On success the flow moves to the bank-card step. On failure the server's message is
            // shown and the user stays on the form.
            if (ok)
                screen->performSegueWithIdentifier_sender(QString::fromLatin1(kBankSegue));
            else
                showNotice(platform::textValue(content));
        });
}
