/*
 * Builds a fixed row of three equal-width buttons across the screen width, each with an icon and a
 * caption taken from kButtons, with two vertical rules between them and a rule along the bottom. A
 * press on a button goes through upInside, which passes the button's tag to whatever delegate()
 * returns. The delegate is stored as a raw pointer and, when it is also a QObject, as a QPointer,
 * so a destroyed QObject delegate reads as null rather than as a dangling pointer.
 */
#include "invest/browse/home/vlk_main_function_table_view_cell.h"

#include "invest/browse/browse_views.h"
#include "invest/browse/home/home_page_rules.h"
#include "platform/kit/image_named.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"
#include "platform/ui/image_view.h"

#include <QLabel>
#include <QPushButton>

namespace {
// A button's image name and caption; its position in kButtons is the tag it reports.
struct FunctionButton
{
    const char *icon;
    const char *title;
};
constexpr FunctionButton kButtons[] = {
    {"icon_borrow", "热门活动"},
    {"icon_about", "关于我们"},
    {"ico-xinsuo", "安全保障"},
};
} // namespace

VLKMainFunctionTableViewCell::VLKMainFunctionTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, {}, parent)
{
    // All geometry comes from the screen width alone, e.g. w = 375 gives three 125-wide buttons
    // with rules at x = 125 and x = 250.
    const int w = invest::screenSize().width();
    const double h = invest::home::functionRowHeight(w);
    resize(w, int(h));
    QWidget *content = contentView();
    // The vertical rules stop 10 short of the top and bottom, so they are h - 20 tall.
    invest::lineView(content, QRect(w / 3, 10, 1, int(h - 20)), kit::theme::kLightSeparator);
    invest::lineView(content, QRect(2 * w / 3, 10, 1, int(h - 20)), kit::theme::kLightSeparator);
    for (int tag = 0; tag < 3; ++tag) {
        auto *button = new QPushButton(content);
        button->setObjectName(QStringLiteral("functionButton%1").arg(tag));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        button->setGeometry(tag * w / 3, 0, w / 3, int(h));
        const double inset = tag == 0 ? 0 : 0.5;
        auto *icon = new platform::ImageView(kit::imageNamed(QString::fromLatin1(kButtons[tag].icon)).toImage(), button);
        // The icon and the label let mouse events through, so a press anywhere on them still
        // reaches the button underneath.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setGeometry(int(w / 12 + 10 + inset), int(20 + inset), 40, 40);
        QLabel *label = kit::makeLabel({.parent = button, .name = "title",
                                        .text = QString::fromUtf8(kButtons[tag].title), .size = 13,
                                        .color = kit::theme::kCaptionText, .alignment = Qt::AlignCenter});
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // In button coordinates the caption is centred under the icon: for w = 375 it sits at x =
        // 31, y = 75, 62 wide.
        label->setGeometry(w / 12, w / 6 + 13, w / 6, 14);
        // The tag is captured by value, so each button reports its own index (0, 1 or 2).
        connect(button, &QPushButton::clicked, this, [this, tag] { upInside(tag); });
        m_buttons.append(button);
    }
    invest::lineView(content, QRect(0, int(h), w, 1), kit::theme::kFunctionRule);
    setSelectionStyle(SelectionStyle::None);
}

void VLKMainFunctionTableViewCell::setDelegate(VLKMainFunctionTableViewCellDelegate *delegate)
{
    m_delegate = delegate;
    // dynamic_cast yields null for a delegate that is not a QObject; m_delegateIsObject records
    // which case applies, so delegate() can tell a destroyed QObject apart from a plain pointer.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

VLKMainFunctionTableViewCellDelegate *VLKMainFunctionTableViewCell::delegate() const
{
    // A QObject delegate that has been destroyed has cleared the QPointer, so null is returned
    // instead of the stale raw pointer. A plain delegate is returned as it is, and its owner must
    // keep it alive.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void VLKMainFunctionTableViewCell::upInside(int tag)
{
    // With no delegate the tap is dropped.
    if (VLKMainFunctionTableViewCellDelegate *target = delegate())
        target->vlkMainFunctionTableViewCell_didSelectItemIndex(this, tag);
}
