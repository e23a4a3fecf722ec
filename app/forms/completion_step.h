#pragma once
// What the screens of the account-completion steps share: the step header
// (the three steps with the current one marked, as high as the screen size
// asks) and "reviewOther:", which lets the user browse the products first.

#include <QSize>
#include <QWidget>

namespace kit {
class ViewController;
}

namespace forms::security {

// The completion steps' header: 75 points high on a 375 x 667 screen, 80 on
// 414 x 736, 65 on 320 x 568, else the layout's height.
inline constexpr int kStepHeaderLayoutHeight = 70;
[[nodiscard]] int stepHeaderHeight(QSize screen);

// The completion steps, in order.
enum class CompletionStep { RealName = 0, BankCard = 1, TradePassword = 2 };

class StepHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepHeaderView)
public:
    // Framed at (0, 0), the screen's width and stepHeaderHeight() high.
    explicit StepHeaderView(CompletionStep current, QWidget *parent = nullptr);

    [[nodiscard]] CompletionStep current() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CompletionStep m_current;
};

// Pops the screen's stack to its root without animation, then posts
// "先去逛逛" (the product list tab).
void reviewOther(kit::ViewController *screen);

} // namespace forms::security
