/*
 * Builds the security screens' row cells under the "myCell" reuse identifier. The three filled
 * cells share helpers for a fixed-width title label, a frameless text field and a horizontal row
 * layout. Font size and title width come from the screen width each time a cell is built. The last
 * two cells only create and name their outlets, with no layout.
 */
#include "app/forms/security_cells.h"

#include "app/forms/form_names.h"
#include "app/forms/filled_button.h"
#include "app/forms/sms_code_countdown.h"
#include "app/forms/styled_label.h"
#include "platform/kit/application.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QHBoxLayout>

namespace {

// Phones narrower than 375 points take the rows' texts a point smaller and
// the titles' column narrower, so that every hint (the trade-password rule,
// the code field's beside its button) shows whole next to its title.
bool isNarrowScreen()
{
    // Read on each call, so a cell built after the screen size changes takes the new sizes; 320
    // wide counts as narrow, 375 does not.
    return kit::Application::shared().screenSize().width() < 375;
}

int fontPixels()
{
    return isNarrowScreen() ? 14 : 15;
}

int titleWidth()
{
    return isNarrowScreen() ? 88 : 95;
}

QString myCell()
{
    // Latin-1 suffices because the identifier is plain ASCII.
    return QString::fromLatin1(forms::security::kMyCell);
}

void setPixelSize(QWidget *widget, int pixels)
{
    QFont f = widget->font();
    f.setPixelSize(pixels);
    widget->setFont(f);
}

QLabel *titleLabel(QWidget *parent, const char *name)
{
    // Left-aligned and vertically centred at the row's font size; the fixed width makes every
    // row's field start at the same x.
    QLabel *label = kit::makeLabel({.parent = parent, .name = name, .size = fontPixels(),
                                    .color = kit::theme::kText, .alignment = Qt::AlignLeft | Qt::AlignVCenter});
    label->setFixedWidth(titleWidth());
    return label;
}

QLineEdit *textField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    setPixelSize(field, fontPixels());
    field->setFrame(false);
    return field;
}

QHBoxLayout *rowLayout(QWidget *content)
{
    auto *row = new QHBoxLayout(content);
    // The same insets as FieldRow: 15 on the left, 12 on the right and 8 between items.
    row->setContentsMargins(15, 0, 12, 0);
    row->setSpacing(8);
    return row;
}

} // namespace

TittleWithTextFieldAndButtonCell::TittleWithTextFieldAndButtonCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, myCell(), parent)
    , vlkTittleLabel(titleLabel(contentView(), "vlkTittleLabel"))
    , vlkTittleTextField(textField(contentView(), "vlkTittleTextField"))
{
    // Tapping the row shows no selection highlight.
    setSelectionStyle(SelectionStyle::None);
    QHBoxLayout *row = rowLayout(contentView());
    row->addWidget(vlkTittleLabel);
    row->addWidget(vlkTittleTextField, 1);
}

TittleWithSingleButtonTableViewCell::TittleWithSingleButtonTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, myCell(), parent)
    , vlkTittleLabel(titleLabel(contentView(), "vlkTittleLabel"))
    , tittleButton(new QPushButton(contentView()))
{
    tittleButton->setObjectName(QStringLiteral("tittleButton"));
    tittleButton->setFlat(true);
    tittleButton->setFocusPolicy(Qt::TabFocus);
    setPixelSize(tittleButton, fontPixels());
    // Styled as plain left-aligned text in the body colour. Unlike the other two filled cells,
    // this one sets no selection style.
    tittleButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; background: transparent; text-align: left; }")
            .arg(kit::css(kit::theme::kText)));
    QHBoxLayout *row = rowLayout(contentView());
    row->addWidget(vlkTittleLabel);
    row->addWidget(tittleButton, 1);
}

VLKSmsNumberTableViewCell::VLKSmsNumberTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, myCell(), parent)
    , tittleLabel(titleLabel(contentView(), "tittleLabel"))
    , SmsNumTextField(textField(contentView(), "SmsNumTextField"))
    , SmsNumBtn(new forms::FilledButton(QString::fromUtf8(forms::kGetCodeTitle), contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    SmsNumBtn->setObjectName(QStringLiteral("SmsNumBtn"));
    // The button's shape is clipped to its rounded corners.
    SmsNumBtn->setCornerRadius(kButtonCornerRadius);
    // The same 96 x 32 as FieldRow's code button, with a 14-pixel title whatever the screen width.
    SmsNumBtn->setFixedSize(96, 32);
    setPixelSize(SmsNumBtn, 14);
    // It starts grey but is not disabled here; the enabled state is left to the screen.
    SmsNumBtn->setBackgroundColor(kit::theme::kInactive);
    forms::sms_code::clickHandsKeysToCodeField(SmsNumBtn);
    QHBoxLayout *row = rowLayout(contentView());
    row->addWidget(tittleLabel);
    row->addWidget(SmsNumTextField, 1);
    // The field stretches between the fixed title and the fixed button; on a 320-wide screen it
    // gets 320 - 15 - 12 - 88 - 96 - 16 = 93 points.
    row->addWidget(SmsNumBtn);
}

VLKPersonalInfoTableViewCell::VLKPersonalInfoTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, myCell(), parent)
    , vlktittleImageView(new platform::ImageView(contentView()))
    , vlkTittleLabel(kit::makeLabel({.parent = contentView()}))
    , vlkdetailLabel(kit::makeLabel({.parent = contentView()}))
    , tiePhoneButton(new QPushButton(contentView()))
{
    // Only names are set and no layout is added, so the outlets keep their default geometry in the
    // content view.
    vlktittleImageView->setObjectName(QStringLiteral("vlktittleImageView"));
    vlkTittleLabel->setObjectName(QStringLiteral("vlkTittleLabel"));
    vlkdetailLabel->setObjectName(QStringLiteral("vlkdetailLabel"));
    tiePhoneButton->setObjectName(QStringLiteral("tiePhoneButton"));
}

VLKRealIDTableViewCell::VLKRealIDTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, myCell(), parent)
    , vlktittle(kit::makeLabel({.parent = contentView()}))
    , vlkdetailTittle(new QLineEdit(contentView()))
{
    // Like the cell above, the outlets are named but not laid out.
    vlktittle->setObjectName(QStringLiteral("vlktittle"));
    vlkdetailTittle->setObjectName(QStringLiteral("vlkdetailTittle"));
}
