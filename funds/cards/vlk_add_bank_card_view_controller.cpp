/*
 * Builds and runs the form that binds a bank card to the account or changes a bound one, wiring
 * its fields, choice buttons, SMS-code button and commit button to server requests. Each choice
 * (bank, province, city, district) sends a request, and its reply arrives as a notification that
 * fills the one shared picker wheel. The wheel's tag records which choice is open, and confirming
 * a row stores that row's title and id. Typing or choosing calls isOk, which refreshes the code
 * button from a snapshot of the form. Commit sends an add or a change; success comes back through
 * a notification, while a send failure only re-enables the commit button.
 */
#include "funds/cards/vlk_add_bank_card_view_controller.h"

#include "app/forms/sms_code_countdown.h"
#include "app/forms/completion_step.h"
#include "app/forms/field_row.h"
#include "app/shell/hud_toast.h"
#include "app/views/table_view_controller.h"
#include "funds/cards/vlk_picker_view_controller.h"
#include "platform/core/values.h"
#include "platform/core/notification_center.h"
#include "platform/core/scheduler.h"
#include "platform/kit/alert.h"
#include "platform/kit/application.h"
#include "platform/kit/key_navigation.h"
#include "platform/kit/label.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"
#include "server/notification_names.h"
#include "server/vlk_safe_center_request.h"
#include "server/vlk_url_request.h"
#include "server/vlk_user.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>

using forms::FilledButton;
using namespace funds::cards;

namespace {

// Texts and sizes shared by the alerts and rows of the form; kRowHeight fixes each white row at 50
// pixels.
constexpr char kLoadingText[] = "加载中...";
constexpr char kNoticeTitle[] = "提示";
constexpr char kErrorTitle[] = "错误提示";
constexpr char kOkButton[] = "确定";
constexpr int kRowHeight = 50;


// Shows a one-button alert with no delegate; the title comes from the UTF-8 constants above and
// the message is shown as given.
void showAlert(const char *title, const QString &message)
{
    kit::AlertView(QString::fromUtf8(title), message, nullptr, QString::fromUtf8(kOkButton)).show();
}

// The card field's rule (cardFieldEdit): ASCII digits only, at most 20; a
// paste loses its blanks and has full-width digits made ASCII, or is refused
// whole; deleting is always possible.
class CardNumberValidator final : public QValidator
{
public:
    // The field's text is already the edited one while it asks; the text
    // before the edit is the last one it showed.
    explicit CardNumberValidator(QLineEdit *field) : QValidator(field), m_shown(field->text())
    {
        // Tracks every change, whether typed or set through setText, so m_shown holds the field's
        // text from before the next edit that validate checks.
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown = text; });
    }
    // Either accepts the edit or refuses it whole. When cardFieldEdit rewrites the input, the
    // cursor moves back by the number of characters removed. Example: input "6222 1234" (9
    // characters) at pos 9 comes back as "62221234" (8), so pos becomes 9 - 1 = 8, clamped to
    // 0..8.
    State validate(QString &input, int &pos) const override
    {
        const std::optional<QString> edited = cardFieldEdit(m_shown, input);
        // A nullopt from the rule refuses the edit, and the field keeps its previous text.
        if (!edited)
            return Invalid;
        if (*edited != input) {
            pos = int(std::clamp<qsizetype>(pos - (input.size() - edited->size()), 0, edited->size()));
            input = *edited;
        }
        return Acceptable;
    }

private:
    QString m_shown;
};

// Builds one white row: a 72-pixel title label, the control taking all remaining width (stretch
// 1), and an optional trailing widget such as the code button. The ID selector matches only the
// widget named cardFormRow, so the background and separator apply to the row and not to its
// children.
QWidget *whiteRow(QWidget *parent, const char *title, QWidget *control, QWidget *trailing = nullptr)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("cardFormRow"));
    // A plain QWidget paints a stylesheet background only with WA_StyledBackground set.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("#cardFormRow { background: white; border-bottom: 1px solid %1; }")
                           .arg(kit::css(kit::theme::kLightSeparator)));
    row->setFixedHeight(kRowHeight);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(10);
    QLabel *label = kit::makeLabel({.parent = row, .text = QString::fromUtf8(title)});
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    kit::setTextColor(label, kit::theme::kText);
    label->setFixedWidth(72);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    if (trailing)
        layout->addWidget(trailing);
    return row;
}

// Builds a frameless line edit with a 15-pixel font; minimum width 0 lets the row's layout shrink
// it freely.
QLineEdit *field(const QString &placeholder, const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(0);
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    QFont font = edit->font();
    font.setPixelSize(15);
    edit->setFont(font);
    return edit;
}

// Builds a flat, left-aligned choice button whose title starts as a placeholder constant.
// cityButtonTapped and area compare titles against those placeholders to tell whether a level was
// chosen.
QPushButton *choiceButton(const char *title, const char *name)
{
    auto *button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    kit::setButtonTitle(button, QString::fromUtf8(title));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: %1; font-size: 15px;"
                                         " border: none; }")
                              .arg(kit::css(kit::theme::kChooserText)));
    return button;
}

} // namespace

VLKAddBankCardViewController::VLKAddBankCardViewController(QObject *parent) : kit::ViewController(parent) {}

// Unregisters this screen from the notification center, whose observer lambdas capture this.
VLKAddBankCardViewController::~VLKAddBankCardViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void VLKAddBankCardViewController::viewDidLoad()
{
    setExtendsUnderTopBar(false);
    setHidesBottomBarWhenPushed(true);
    // The code button may be tapped until a code request's answer says otherwise.
    m_buttonClickIsOK = true;
    const QSize screen = kit::Application::shared().screenSize();

    auto *scroll = new QScrollArea(view());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("addBankCardPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#addBankCardPage { background: %1; }").arg(kit::css(kit::theme::kBackground)));
    scroll->setWidget(page);
    auto *outer = new QVBoxLayout(view());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The completion step header, as high as the screen size asks.
    m_viewHeight = forms::security::stepHeaderHeight(screen);
    m_headerView = new forms::security::StepHeaderView(forms::security::CompletionStep::BankCard, page);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setFixedHeight(m_viewHeight);
    layout->addWidget(m_headerView);
    layout->addSpacing(10);

    m_cardNumberTextField = field(QStringLiteral("请输入银行卡号"), "cardNumberTextField");
    m_cardNumberTextField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The validator is parented to the field, so it is destroyed with it.
    m_cardNumberTextField->setValidator(new CardNumberValidator(m_cardNumberTextField));
    layout->addWidget(whiteRow(page, "银行卡号", m_cardNumberTextField));
    m_bankButton = choiceButton(kChooseBankTitle, "bankButton");
    layout->addWidget(whiteRow(page, "开户银行", m_bankButton));

    auto *areas = new QWidget;
    auto *areaLayout = new QHBoxLayout(areas);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(2);
    m_provinceButton = choiceButton(kChooseProvinceTitle, "provinceButton");
    m_cityButton = choiceButton(kChooseCityTitle, "cityButton");
    m_areaButton = choiceButton(kChooseAreaTitle, "areaButton");
    // Three choices share the row: on a narrow screen in a smaller font,
    // and never wider than their third.
    const bool narrow = screen.width() < 375;
    // The Ignored horizontal policy with stretch 1 on each button lets the layout divide the row
    // regardless of title length. On screens under 375 pixels wide, each stylesheet's font size is
    // swapped from 15px to 13px.
    for (QPushButton *button : {m_provinceButton.data(), m_cityButton.data(), m_areaButton.data()}) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (narrow) {
            button->setStyleSheet(button->styleSheet().replace(QStringLiteral("font-size: 15px"),
                                                               QStringLiteral("font-size: 13px")));
        }
        areaLayout->addWidget(button, 1);
    }
    layout->addWidget(whiteRow(page, "开户地区", areas));
    m_subBankTextField = field(QStringLiteral("请输入支行名称"), "subBankTextField");
    layout->addWidget(whiteRow(page, "支行名称", m_subBankTextField));

    m_checkPhoneNumberTextField = field(QStringLiteral("请输入验证码"), "checkPhoneNumberTextField");
    m_checkPhoneNumberTextField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_identifyCodeButton = new FilledButton(QStringLiteral("获取验证码"));
    m_identifyCodeButton->setObjectName(QStringLiteral("identifyCodeButton"));
    m_identifyCodeButton->setFixedSize(100, 34);
    m_identifyCodeButton->setCornerRadius(5);
    // The code button starts in its waiting state; isOk re-evaluates it after each user edit or
    // confirmed choice.
    forms::sms_code::setWaiting(m_identifyCodeButton);
    forms::sms_code::clickHandsKeysToCodeField(m_identifyCodeButton);
    layout->addWidget(whiteRow(page, "验证码", m_checkPhoneNumberTextField, m_identifyCodeButton));

    auto *buttons = new QWidget(page);
    auto *buttonLayout = new QVBoxLayout(buttons);
    buttonLayout->setContentsMargins(15, 30, 15, 10);
    buttonLayout->setSpacing(12);
    // The commit button stays enabled except while setSubmitting(true) holds.
    m_comitButton = forms::makeMainButton(QStringLiteral("确认添加"), buttons);
    m_comitButton->setObjectName(QStringLiteral("comitButton"));
    m_comitButton->setBackgroundColor(kit::theme::kAccent);
    m_comitButton->setCornerRadius(5);
    buttonLayout->addWidget(m_comitButton);
    m_viewOtherButton = forms::makeLinkButton(QStringLiteral("先去逛逛"), buttons);
    m_viewOtherButton->setObjectName(QStringLiteral("viewOtherButton"));
    buttonLayout->addWidget(m_viewOtherButton, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
    layout->addStretch(1);

    setTitle(QString::fromUtf8(kAddTitle));

    // Actions: field edits by the user (not texts the screen sets), buttons.
    connect(m_cardNumberTextField, &QLineEdit::textEdited, this, [this](const QString &t) { bankCard(t); });
    connect(m_subBankTextField, &QLineEdit::textEdited, this, [this](const QString &t) { subBank(t); });
    connect(m_checkPhoneNumberTextField, &QLineEdit::textEdited, this, [this](const QString &t) { identifyCode(t); });
    // The bank button's handler is subBankButton; it opens the bank list, not the branch field.
    connect(m_bankButton, &QPushButton::clicked, this, [this] { subBankButton(); });
    connect(m_provinceButton, &QPushButton::clicked, this, [this] { provinceButtonTapped(); });
    connect(m_cityButton, &QPushButton::clicked, this, [this] { cityButtonTapped(); });
    connect(m_areaButton, &QPushButton::clicked, this, [this] { area(); });
    connect(m_identifyCodeButton, &QPushButton::clicked, this, [this] { getIdentifyCode(); });
    connect(m_comitButton, &QPushButton::clicked, this, [this] { comit(); });
    kit::setDefaultButton(view(), m_comitButton);
    connect(m_viewOtherButton, &QPushButton::clicked, this, [this] { reviewOther(); });

    // One area object per level, and the wheel over the whole screen.
    m_provinceListModel = openingBankAreaInformation::create();
    m_cityListModel = openingBankAreaInformation::create();
    m_properListModel = openingBankAreaInformation::create();
    // The picker's view becomes a hidden child of this screen's view, and showPicker stretches it
    // over the view once a list arrives. Its background button closes it without choosing; its
    // confirm button takes the selected row.
    m_picker = new VLKPickerViewController(this);
    QWidget *wheel = m_picker->view();
    wheel->setParent(view());
    wheel->hide();
    connect(m_picker->backgroundButton(), &QPushButton::clicked, this, [this] { removePickerView(); });
    connect(m_picker->confirmButton(), &QPushButton::clicked, this, [this] { getPickerViewData(); });
    views::setBackTitle(this);
}

void VLKAddBankCardViewController::viewWillAppear(bool)
{
    // Coming from the list, the step header and the leave button are dropped and the header height
    // is set to 0, so the fields start at the top.
    if (isFromList()) {
        m_viewOtherButton->hide();
        m_headerView->hide();
        m_viewHeight = 0;
        m_headerView->setFixedHeight(0);
    }
    // Changing a card asks the server for that card's details, using the user id and the card
    // number in m_from; updateInfomation fills the form when they arrive.
    if (isChanging()) {
        HudToast::showMessage(QString::fromUtf8(kLoadingText));
        VLKUrlRequest::sharedManager()->UserBankInfoUser_id_bank_card(platform::textValue(VLKUser::shareUser()->user_id()), m_from);
        observe(kUserBankInfoNotification, &VLKAddBankCardViewController::updateInfomation);
        observe(kUpdateBankCardNotification, &VLKAddBankCardViewController::updateBankCardInfo);
        setTitle(QString::fromUtf8(kChangeTitle));
        kit::setButtonTitle(m_comitButton, QStringLiteral("确认修改"));
    } else {
        setTitle(QString::fromUtf8(kAddTitle));
    }
    // These observers are requested on every appearance, but observe skips names already
    // registered, so each reply is handled once.
    observe(kOpeningBankListNotification, &VLKAddBankCardViewController::getOpeningBankList);
    observe(kBankAreaNotification, &VLKAddBankCardViewController::getAreaList);
    observe(kAddBankCardNotification, &VLKAddBankCardViewController::commitedData);
}

// Clears the bank id held in the shared bank-list store each time the screen leaves the display;
// m_bankId is left as it is.
void VLKAddBankCardViewController::viewDidDisappear(bool)
{
    openingBankInformation::sharedManager()->setBank_Id(QJsonValue());
}

// Registers the handler for a name at most once per screen: m_observed records the names, so
// repeated viewWillAppear calls add no duplicates. The lambda captures this, which is why the
// destructor removes the observer.
void VLKAddBankCardViewController::observe(const char *name, void (VLKAddBankCardViewController::*handler)())
{
    const QString notification = QString::fromUtf8(name);
    if (m_observed.contains(notification))
        return;
    m_observed.append(notification);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, notification, [this, handler](const platform::Notification &) { (this->*handler)(); });
}

// Checks that the picker exists and its view is loaded before asking whether that view is visible.
bool VLKAddBankCardViewController::isPickerShown() const
{
    return m_picker && m_picker->isViewLoaded() && m_picker->view()->isVisible();
}

// Takes a snapshot of the whole form: field texts, choice button titles (placeholders while
// nothing is chosen) and the three area ids. Both isOk and comit read it.
funds::cards::CardForm VLKAddBankCardViewController::form() const
{
    CardForm f;
    f.cardNumber = m_cardNumberTextField->text();
    f.branch = m_subBankTextField->text();
    f.code = m_checkPhoneNumberTextField->text();
    f.bankTitle = kit::buttonTitle(m_bankButton);
    f.provinceTitle = kit::buttonTitle(m_provinceButton);
    f.cityTitle = kit::buttonTitle(m_cityButton);
    f.areaTitle = kit::buttonTitle(m_areaButton);
    f.pid = m_pid;
    f.cid = m_cid;
    f.aid = m_aid;
    return f;
}

// Skips a button that is already destroyed (null QPointer).
void VLKAddBankCardViewController::setChoiceTitle(QPushButton *button, const QString &title)
{
    if (button)
        kit::setButtonTitle(button, title);
}

// ---- Choices ----

void VLKAddBankCardViewController::showPicker()
{
    // The wheel covers the whole view and is raised above the form, so it takes all input until
    // hidden.
    QWidget *wheel = m_picker->view();
    wheel->setGeometry(view()->rect());
    wheel->show();
    wheel->raise();
}

// Hides the wheel without clearing it; the picker keeps its list until the next reply replaces it.
void VLKAddBankCardViewController::removePickerView()
{
    if (m_picker && m_picker->isViewLoaded())
        m_picker->view()->hide();
}

// Tags the wheel as the bank list before asking, so the reply lands in the right choice. The
// loading HUD stays up until getOpeningBankList hides it.
void VLKAddBankCardViewController::subBankButton()
{
    cancelTextFeildInput();
    m_picker->setTag(VLKPickerViewController::kBankTag);
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    VLKUrlRequest::sharedManager()->OpeningBankList();
}

// Handles the bank-list reply. Status 0 marks a failure, and the server's content is shown as an
// error alert. Otherwise each name becomes a wheel row in the store's order, and getPickerViewData
// reads bankId().at(row) for the confirmed row.
void VLKAddBankCardViewController::getOpeningBankList()
{
    HudToast::hideHUD();
    const openingBankInformation *banks = openingBankInformation::sharedManager();
    if (banks->status() == 0) {
        showAlert(kErrorTitle, platform::alertMessage(banks->content()));
        return;
    }
    QStringList names;
    for (const QJsonValue &name : banks->name())
        names.append(platform::textValue(name));
    // A list without banks has nothing to choose.
    if (names.isEmpty())
        return;
    m_picker->setMutableData(names);
    showPicker();
}

// Shared by the three area levels: it tags the wheel, shows the HUD and asks for the children of
// parentId. The reply is stored into level, which getAreaList later reads.
void VLKAddBankCardViewController::requestArea(int tag, const QString &parentId,
                                               const std::shared_ptr<openingBankAreaInformation> &level)
{
    m_picker->setTag(tag);
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    VLKUrlRequest::sharedManager()->OpeningBankAreaListPid_info(parentId, level);
}

// Provinces are the top level, so they are requested with parent id "0".
void VLKAddBankCardViewController::provinceButtonTapped()
{
    cancelTextFeildInput();
    requestArea(VLKPickerViewController::kProvinceTag, QStringLiteral("0"), m_provinceListModel);
}

void VLKAddBankCardViewController::cityButtonTapped()
{
    cancelTextFeildInput();
    // A city needs a province first: a province title still equal to its placeholder means none
    // was chosen. Otherwise the chosen province's m_pid is the parent id.
    if (kit::buttonTitle(m_provinceButton) == QString::fromUtf8(kChooseProvinceTitle)) {
        showAlert(kNoticeTitle, QStringLiteral("请先选择省份"));
        return;
    }
    requestArea(VLKPickerViewController::kCityTag, QString::number(m_pid), m_cityListModel);
}

void VLKAddBankCardViewController::area()
{
    cancelTextFeildInput();
    // A district likewise needs a city, with m_cid as its parent. Choosing a province resets the
    // city title to its placeholder, so a new province forces a new city before any district.
    if (kit::buttonTitle(m_cityButton) == QString::fromUtf8(kChooseCityTitle)) {
        showAlert(kNoticeTitle, QStringLiteral("请先选择城市"));
        return;
    }
    requestArea(VLKPickerViewController::kAreaTag, QString::number(m_cid), m_properListModel);
}

// Handles an area reply. The wheel is emptied first, so a failed reply leaves no stale rows to
// confirm. The wheel's tag picks which level's store holds the reply; any other tag, such as the
// bank list, ends here without showing the wheel.
void VLKAddBankCardViewController::getAreaList()
{
    HudToast::hideHUD();
    m_picker->setMutableData({});
    openingBankAreaInformation *level = nullptr;
    switch (m_picker->tag()) {
    case VLKPickerViewController::kProvinceTag:
        level = m_provinceListModel.get();
        break;
    case VLKPickerViewController::kCityTag:
        level = m_cityListModel.get();
        break;
    case VLKPickerViewController::kAreaTag:
        level = m_properListModel.get();
        break;
    default:
        return;
    }
    // Status 0 is the server's refusal, and its content becomes the alert text.
    if (level->status() == 0) {
        showAlert(kErrorTitle, platform::alertMessage(level->content()));
        return;
    }
    QStringList names;
    for (const QJsonValue &name : level->cityName())
        names.append(platform::textValue(name));
    m_picker->setMutableData(names);
    showPicker();
}

// Confirms the wheel's row. The row is used only when it lies within the list shown; an empty list
// takes nothing but still closes the wheel. Each level sets its own button title and id, and a
// higher level resets lower titles to placeholders. Example: confirming row 3 as province sets
// m_pid from cityId().at(3) and puts the city and district buttons back to their placeholders.
void VLKAddBankCardViewController::getPickerViewData()
{
    const QString chosen = m_picker->selectedData();
    const qint64 row = m_picker->selectedRowInteger();
    // An empty list has no row to take.
    const bool hasRow = row >= 0 && row < m_picker->mutableData().size();
    // Each area store's names and ids are read by the same row: the wheel rows come from
    // cityName(), and the id is cityId().at(row) read as a number.
    const auto idOf = [row](const openingBankAreaInformation &level) {
        return platform::textValue(level.cityId().at(row)).toLongLong();
    };
    if (hasRow) {
        switch (m_picker->tag()) {
        case VLKPickerViewController::kBankTag:
            // The bank sent is the bank confirmed here, row 0 included.
            setChoiceTitle(m_bankButton, chosen);
            m_bankId = platform::textValue(openingBankInformation::sharedManager()->bankId().at(row));
            break;
        case VLKPickerViewController::kProvinceTag:
            setChoiceTitle(m_provinceButton, chosen);
            setChoiceTitle(m_cityButton, QString::fromUtf8(kChooseCityTitle));
            setChoiceTitle(m_areaButton, QString::fromUtf8(kChooseAreaTitle));
            m_pid = idOf(*m_provinceListModel);
            break;
        case VLKPickerViewController::kCityTag:
            setChoiceTitle(m_cityButton, chosen);
            setChoiceTitle(m_areaButton, QString::fromUtf8(kChooseAreaTitle));
            m_cid = idOf(*m_cityListModel);
            break;
        case VLKPickerViewController::kAreaTag:
            setChoiceTitle(m_areaButton, chosen);
            m_aid = idOf(*m_properListModel);
            break;
        default:
            break;
        }
    }
    // A choice may complete the form, so the code button is re-evaluated before the wheel closes.
    isOk();
    removePickerView();
}

// ---- Fields and the code ----

void VLKAddBankCardViewController::bankCard(const QString &)
{
    // The text is ignored; each user edit of the card, branch or code field re-evaluates the code
    // button from the whole form.
    isOk();
}

void VLKAddBankCardViewController::subBank(const QString &)
{
    isOk();
}

void VLKAddBankCardViewController::identifyCode(const QString &)
{
    isOk();
}

// Hands followRule the code button, whether a code tap is currently allowed, and codeButtonEnabled
// applied to a fresh form snapshot.
void VLKAddBankCardViewController::isOk()
{
    forms::sms_code::followRule(m_identifyCodeButton, m_buttonClickIsOK, codeButtonEnabled(form()), true);
}

bool VLKAddBankCardViewController::textFieldShouldReturn(QLineEdit *) const
{
    return true;
}

bool VLKAddBankCardViewController::textField_shouldChangeCharactersInRange_replacementString(QLineEdit *textField,
                                                                                           int, int length,
                                                                                           const QString &string) const
{
    // Other fields, a null field and empty replacements (deletions) are always accepted. The card
    // field decides with cardFieldAccepts from its current length, the replaced length and the new
    // text's length.
    if (!textField || textField != m_cardNumberTextField || string.isEmpty())
        return true;
    return cardFieldAccepts(int(textField->text().size()), length, int(string.size()));
}

// Takes focus off all three fields before a choice opens, so no field keeps keyboard input while a
// list loads or the wheel is up.
void VLKAddBankCardViewController::cancelTextFeildInput()
{
    for (QLineEdit *edit : {m_cardNumberTextField.data(), m_subBankTextField.data(),
                            m_checkPhoneNumberTextField.data()}) {
        if (edit)
            edit->clearFocus();
    }
}

// Puts the button into waiting and shows the HUD, then asks for the SMS code. The QPointer lets
// the reply hide the HUD and stop if the screen is gone. Otherwise answerCodeRequest gets the
// result, the reply's text and the button, and its callback stores into m_buttonClickIsOK whether
// further taps are allowed.
void VLKAddBankCardViewController::getIdentifyCode()
{
    forms::sms_code::setWaiting(m_identifyCodeButton);
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    QPointer<VLKAddBankCardViewController> screen(this);
    VLKSafeCenterRequest().getAddBankSmsNumber_complete({}, [screen](bool ok, const QJsonValue &content) {
        HudToast::hideHUD();
        if (!screen)
            return;
        forms::sms_code::answerCodeRequest(
            ok, platform::textValue(content), screen->m_identifyCodeButton, kit::theme::kCodeButtonReady, screen,
            [screen](bool isOK) {
                if (screen)
                    screen->m_buttonClickIsOK = isOK;
            },
            forms::SmsCodeCountdown::Form::ButtonTimer);
    });
}

// ---- Commit ----

void VLKAddBankCardViewController::comit()
{
    // One add or change per tap: the form waits for the reply.
    if (m_submitting)
        return;
    // The HUD is shown before validation, so each early return below hides it again.
    HudToast::showMessage(QString::fromUtf8(kLoadingText));
    const CardForm f = form();
    // An incomplete form gets the shared incomplete-text alert and sends nothing.
    if (!formComplete(f)) {
        HudToast::hideHUD();
        showAlert(kNoticeTitle, QString::fromUtf8(kIncompleteText));
        return;
    }
    const QString pid = QString::number(m_pid);
    const QString cid = QString::number(m_cid);
    const QString aid = QString::number(m_aid);
    if (isChanging()) {
        // Only the card whose details this screen received is changed: a
        // store left by an earlier screen names another card.
        if (m_cardRecordId.isEmpty()) {
            HudToast::hideHUD();
            HudToast::showError(QStringLiteral("获取银行卡信息失败"));
            return;
        }
        // The card keeps its bank unless another was confirmed on the wheel.
        const QString bank = m_bankId.isEmpty() ? m_cardBankId : m_bankId;
        // Commit stays disabled until a reply notification reaches updateBankCardInfo, or the
        // request's failure callback calls sendFailed.
        setSubmitting(true);
        QPointer<VLKAddBankCardViewController> screen(this);
        VLKUrlRequest::sharedManager()->editBankCardBankcard_bank_branch_pid_cid_xid_phoneCode__id(
            f.cardNumber, bank, f.branch, pid, cid, aid, f.code, m_cardRecordId, [screen] {
                if (screen)
                    screen->sendFailed();
            });
        // Once the change is sent, the bank id in the shared bank-list store is cleared.
        openingBankInformation::sharedManager()->setBank_Id(QJsonValue());
        return;
    }
    // Adding also needs a bank id confirmed on the wheel; without one, the same incomplete alert
    // shows.
    if (m_bankId.isEmpty()) {
        HudToast::hideHUD();
        showAlert(kNoticeTitle, QString::fromUtf8(kIncompleteText));
        return;
    }
    setSubmitting(true);
    // The sent number is kept for commitedData, which writes it into the session after a
    // completion add even if the field has changed since.
    m_sentCardNumber = f.cardNumber;
    QPointer<VLKAddBankCardViewController> screen(this);
    VLKUrlRequest::sharedManager()->addBankCardBankcard_bank_branch_pid_cid_xid_phoneCode(
        f.cardNumber, m_bankId, f.branch, pid, cid, aid, f.code, [screen] {
            if (screen)
                screen->sendFailed();
        });
}

// The flag and the button's enabled state move together; a destroyed button is skipped.
void VLKAddBankCardViewController::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    if (m_comitButton)
        m_comitButton->setEnabled(!submitting);
}

// Failure callback of both send requests: it hides the HUD and re-enables commit so the user can
// try again.
void VLKAddBankCardViewController::sendFailed()
{
    HudToast::hideHUD();
    setSubmitting(false);
}

// Handles the card-details reply when changing a card. On success it fills the fields with
// setText, which emits no textEdited, so this fill does not run isOk. Ids arrive as text and are
// read with toLongLong, which gives 0 for non-numeric text. It also records the card's record id,
// which comit requires, and the card's bank id, used when no other bank was confirmed.
void VLKAddBankCardViewController::updateInfomation()
{
    HudToast::hideHUD();
    const userBankInfomation *card = userBankInfomation::sharedManager();
    if (card->status() == 0) {
        showAlert(kErrorTitle, platform::alertMessage(card->content()));
        return;
    }
    m_cardNumberTextField->setText(platform::textValue(card->bankcard()));
    m_subBankTextField->setText(platform::textValue(card->branch()));
    setChoiceTitle(m_bankButton, platform::textValue(card->bankname()));
    setChoiceTitle(m_provinceButton, platform::textValue(card->province()));
    setChoiceTitle(m_cityButton, platform::textValue(card->city()));
    setChoiceTitle(m_areaButton, platform::textValue(card->xian()));
    m_pid = platform::textValue(card->pid()).toLongLong();
    m_cid = platform::textValue(card->cid()).toLongLong();
    m_aid = platform::textValue(card->xid()).toLongLong();
    m_cardRecordId = platform::textValue(card->bankid());
    m_cardBankId = platform::textValue(card->bank());
}

// Handles the add reply, where status 0 means failure. From the list, success shows a toast and
// goes back; failure shows the server's text in an alert.
void VLKAddBankCardViewController::commitedData()
{
    HudToast::hideHUD();
    setSubmitting(false);
    const addBankCardInformation *reply = addBankCardInformation::sharedManager();
    const QString message = platform::textValue(reply->content());
    if (isFromList()) {
        if (reply->status() != 0) {
            HudToast::showSuccess(QStringLiteral("银行卡添加成功"));
            backBankCardController();
        } else {
            showAlert(kNoticeTitle, message);
        }
        return;
    }
    // During account completion, a failure shows the server's text as an error toast and leaves
    // commit enabled.
    if (reply->status() == 0) {
        HudToast::showError(message);
        return;
    }
    // Account completion: the card is step 2; the trade password follows
    // (the form takes no second add meanwhile).
    setSubmitting(true);
    HudToast::showMessage(QStringLiteral("设置成功"));
    // Stores the card number that was sent into the signed-in user's data.
    VLKUser::shareUser()->initUserByDic_sender(QJsonObject{{QStringLiteral("bankcard"), m_sentCardNumber}},
                                               true);
    QPointer<VLKAddBankCardViewController> screen(this);
    // After kSegueDelayMs (1000 ms) the HUD is hidden. If the screen still exists, commit is
    // re-enabled and the trade-password segue runs.
    platform::Scheduler::instance().after(kSegueDelayMs, nullptr, [screen] {
        HudToast::hideHUD();
        if (!screen)
            return;
        screen->setSubmitting(false);
        screen->performSegueWithIdentifier_sender(QString::fromLatin1(kTradePasswordSegue));
    });
}

// Handles the change reply. Any non-zero status counts as success: it shows a toast and returns to
// the list. Status 0 shows the server's message as an alert. Either way, commit is enabled again.
void VLKAddBankCardViewController::updateBankCardInfo()
{
    HudToast::hideHUD();
    setSubmitting(false);
    const editBankCardInformation *reply = editBankCardInformation::sharedManager();
    if (reply->status() != 0) {
        HudToast::showSuccess(QStringLiteral("银行卡修改成功"));
        backBankCardController();
    } else {
        showAlert(kErrorTitle, platform::alertMessage(reply->content()));
    }
}

// Posts kAddedNotification before popping, so the list asks for its cards again; without a
// navigation controller, only the post happens.
void VLKAddBankCardViewController::backBankCardController()
{
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(kAddedNotification));
    if (kit::NavigationController *stack = navigationController())
        stack->popViewControllerAnimated(true);
}

void VLKAddBankCardViewController::reviewOther()
{
    forms::security::reviewOther(this);
}

// Pops the navigation stack back to its root screen; with no navigation controller it does
// nothing.
void VLKAddBankCardViewController::goToPersonalAccunt()
{
    if (kit::NavigationController *stack = navigationController())
        stack->popToRootViewControllerAnimated(true);
}
