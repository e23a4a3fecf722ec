/*
 * Sizes and paints the header of the completion steps, and sends a screen back to its stack's
 * root. The height comes from the exact screen size, once, at construction. Painting splits the
 * width into three equal columns and draws a numbered dot in each, joined by lines and captioned
 * beneath, coloured by m_current.
 */
#include "app/forms/completion_step.h"

#include "app/shell/shell_names.h"
#include "platform/core/notification_center.h"
#include "platform/kit/application.h"
#include "platform/kit/navigation_controller.h"
#include "platform/kit/theme.h"
#include "platform/kit/view_controller.h"

#include <QPainter>

namespace forms::security {

namespace {

constexpr const char *kStepTitles[] = {"实名认证", "绑定银行卡", "设置交易密码"};
constexpr int kStepCount = 3;
constexpr int kDot = 22;

} // namespace

int stepHeaderHeight(QSize screen)
{
    // Only exact sizes match: any other screen, even one point off, gets the layout height of 70.
    if (screen == QSize(375, 667))
        return 75;
    if (screen == QSize(414, 736))
        return 80;
    if (screen == QSize(320, 568))
        return 65;
    return kStepHeaderLayoutHeight;
}

StepHeaderView::StepHeaderView(CompletionStep current, QWidget *parent) : QWidget(parent), m_current(current)
{
    setObjectName(QStringLiteral("vlktableHeaderView"));
    const QSize screen = kit::Application::shared().screenSize();
    setGeometry(0, 0, screen.width(), stepHeaderHeight(screen));
}

void StepHeaderView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    const int current = int(m_current);
    const qreal column = qreal(width()) / kStepCount;
    // Centres the dot together with the 22 points of caption below it (a 4-point gap plus 18 of
    // text); a 75-high header puts the dot's top at 15.5.
    const qreal dotTop = (height() - kDot - 22) / 2.0;
    QFont number = font();
    number.setPixelSize(13);
    number.setBold(true);
    QFont caption = font();
    caption.setPixelSize(13);

    for (int i = 0; i < kStepCount; ++i) {
        // With current 1, dots 1 and 2 and the line into dot 2 take the accent, while step 3 stays
        // pending.
        const QColor colour = i <= current ? kit::theme::kAccent : kit::theme::kStepPending;
        const qreal centre = column * (i + 0.5);
        if (i > 0) {
            p.setPen(QPen(colour, 2));
            // The line runs from 6 points past the previous dot's edge to 6 points before this
            // dot, at the dots' middle height.
            p.drawLine(QPointF(centre - column + kDot / 2.0 + 6, dotTop + kDot / 2.0),
                       QPointF(centre - kDot / 2.0 - 6, dotTop + kDot / 2.0));
        }
        const QRectF dot(centre - kDot / 2.0, dotTop, kDot, kDot);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(dot);
        p.setPen(Qt::white);
        p.setFont(number);
        p.drawText(dot, Qt::AlignCenter, QString::number(i + 1));
        // Only the current caption is accented, even though earlier dots are.
        p.setPen(i == current ? kit::theme::kAccent : kit::theme::kQuietCaptionText);
        p.setFont(caption);
        p.drawText(QRectF(centre - column / 2, dot.bottom() + 4, column, 18), Qt::AlignCenter,
                   QString::fromUtf8(kStepTitles[i]));
    }
}

void reviewOther(kit::ViewController *screen)
{
    // A null screen posts nothing either.
    if (!screen)
        return;
    if (kit::NavigationController *stack = screen->navigationController())
        stack->popToRootViewControllerAnimated(false);
    platform::NotificationCenter::defaultCenter().post(QString::fromUtf8(shell::kGoProductListNotification));
}

} // namespace forms::security
