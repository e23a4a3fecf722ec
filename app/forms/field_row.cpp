/*
 * Builds the form rows: a fixed-width title label and a frameless line edit in a horizontal
 * layout, shaped by Kind and Layout, with an optional trailing code button appended once.
 * FieldCell puts one row as the whole content of a table cell. makeMainButton and makeLinkButton
 * build the screens' two button styles.
 */
#include "app/forms/field_row.h"

#include "app/forms/filled_button.h"
#include "app/forms/sms_code_countdown.h"
#include "platform/kit/label.h"
#include "platform/kit/plain_text.h"
#include "platform/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace forms {

namespace {
constexpr int kFontPixels = 15;

void setPixelSize(QWidget *widget, int pixels)
{
    QFont f = widget->font();
    f.setPixelSize(pixels);
    widget->setFont(f);
}
} // namespace

// Delegates with the default Layout: a title 72 wide, spacing 8, the clear button on and the field
// not stretched vertically.
FieldRow::FieldRow(const QString &title, const QString &placeholder, Kind kind, QWidget *parent)
    : FieldRow(title, placeholder, kind, Layout(), parent)
{
}

FieldRow::FieldRow(const QString &title, const QString &placeholder, Kind kind, const Layout &rowLayout,
                   QWidget *parent)
    : QWidget(parent), m_title(kit::makeLabel({.parent = this, .text = title})), m_field(new QLineEdit(this))
{
    kit::setBackgroundColor(this, Qt::white);

    setPixelSize(m_title, kFontPixels);
    m_title->setFixedWidth(rowLayout.titleWidth);
    QPalette titleColour = m_title->palette();
    titleColour.setColor(QPalette::WindowText, kit::theme::kText);
    m_title->setPalette(titleColour);

    setPixelSize(m_field, kFontPixels);
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    // Password fields never get a clear button, whatever the layout asks for.
    m_field->setClearButtonEnabled(rowLayout.clearButton && kind != Kind::Password);
    if (rowLayout.fieldFillsRow)
        m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (kind == Kind::Password)
        m_field->setEchoMode(QLineEdit::Password);
    if (kind == Kind::Digits)
        m_field->setInputMethodHints(Qt::ImhDigitsOnly);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 0, 12, 0);
    layout->setSpacing(rowLayout.spacing);
    layout->addWidget(m_title);
    // Stretch 1 gives the field all the width that the title and any button leave.
    layout->addWidget(m_field, 1);
}

FilledButton *FieldRow::addButton(const QString &title)
{
    // A second call returns the first button and ignores the new title.
    if (m_button)
        return m_button;
    m_button = new FilledButton(title, this);
    m_button->setFixedSize(kButtonWidth, 32);
    m_button->setCornerRadius(5);
    QFont f = m_button->font();
    f.setPixelSize(14);
    m_button->setFont(f);
    // It starts disabled and grey; FilledButton paints its background whatever its enabled state,
    // so the colour has to change along with the state.
    m_button->setEnabled(false);
    m_button->setBackgroundColor(kit::theme::kInactive);
    sms_code::clickHandsKeysToCodeField(m_button);
    // layout() is the QHBoxLayout made in the constructor, so the button lands after the field.
    layout()->addWidget(m_button);
    return m_button;
}

FieldCell::FieldCell(const QString &reuseIdentifier, const QString &title, const QString &placeholder,
                     FieldRow::Kind kind, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_row(new FieldRow(title, placeholder, kind, contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    auto *layout = new QHBoxLayout(contentView());
    // Zero margins let the row fill the content view, while the row keeps its own insets of 15 on
    // the left and 12 on the right.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
}

FilledButton *makeMainButton(const QString &title, QWidget *parent)
{
    auto *button = new FilledButton(title, parent);
    button->setBackgroundColor(kit::theme::kAccent);
    button->setCornerRadius(5);
    button->setFixedHeight(44);
    QFont f = button->font();
    f.setPixelSize(17);
    button->setFont(f);
    return button;
}

QPushButton *makeLinkButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    kit::setButtonTitle(button, title);
    button->setFlat(true);
    // Tab focus only, so clicking it leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(kit::css(kit::theme::kAccent)));
    QFont f = button->font();
    f.setPixelSize(14);
    button->setFont(f);
    return button;
}

} // namespace forms
