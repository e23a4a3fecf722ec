/*
 * Builds a panel of tappable sample questions and hands the chosen one to its delegate. The
 * constructor makes one BarButton per entry of titleArray(), tagged with its index, and
 * layoutButtons() places the title and the buttons again on every resize. A tap goes through
 * buttonAction(), which looks the title up again by that same index.
 */
#include "chat/input/question_view.h"

#include "chat/core/chat_strings.h"
#include "chat/input/bar_button.h"
#include "platform/kit/label.h"
#include "platform/kit/theme.h"

#include <QLabel>

namespace chat {

namespace {

constexpr double kButtonHeight = 80;

} // namespace

DXQuestionView::DXQuestionView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DXQuestionView"));
    setGeometry(frame.toRect());
    kit::setBackgroundColor(this, kit::theme::kInputPanel);

    m_titleLabel = kit::makeLabel({.parent = this, .name = "titleLabel", .text = localizedString("commonProblems"),
                                   .size = 14, .color = kit::theme::kNoticeText});
    const QStringList titles = titleArray();
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new BarButton(this);
        button->setTag(i);
        button->setTitle(BarButton::State::Normal, titles.at(i));
        button->setTitleColor(Qt::white);
        QFont font = button->font();
        font.setPixelSize(14);
        button->setTitleFont(font);
        button->setBackgroundColor(kit::theme::kQuestionButton);
        button->setCornerRadius(5);
        button->setBorder(0, kit::theme::kQuestionButtonBorder);
        connect(button, &BarButton::touchUpInside, this, [this, i] { buttonAction(i); });
        m_buttons << button;
    }
    layoutButtons();
}

QStringList DXQuestionView::titleArray()
{
    return {
        QStringLiteral("你们多久可以发货？"),
        QStringLiteral("这个我应该穿什么号的？我的身高165，体重46kg."),
        QStringLiteral("还有其他颜色的吗？"),
        QStringLiteral("你们发的是什么快递"),
    };
}

QRectF DXQuestionView::buttonFrame(int index) const
{
    // Three columns with 10-point margins and gaps: a panel 320 wide gives a = 93.33, so button 1
    // sits at x 113.33 and the third button ends at 310.
    const double a = (width() - 40) / 3.0;
    if (index < 3)
        return {10 + index * (10 + a), 45, a, kButtonHeight};
    // Every index from 3 on starts a second row at the left edge, 10 below the first row's 45 +
    // 80.
    return {10, 135, a, kButtonHeight};
}

void DXQuestionView::buttonAction(int tag)
{
    const QStringList titles = titleArray();
    // An out-of-range tag or a missing delegate does nothing.
    if (tag >= 0 && tag < titles.size() && m_delegate)
        m_delegate->questionViewSeletedTitle(titles.at(tag));
}

void DXQuestionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void DXQuestionView::layoutButtons()
{
    m_titleLabel->setGeometry(20, 20, width() - 40, 15);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(buttonFrame(i).toRect());
}

} // namespace chat
