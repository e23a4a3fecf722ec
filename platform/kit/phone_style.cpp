#include "platform/kit/phone_style.h"

#include "platform/kit/key_navigation.h"
#include "platform/kit/window.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace kit {

namespace {

// The indicator's breadth: the bar is as wide, its thumb thinner still.
constexpr int kIndicatorExtent = 8;

class PhoneStyle final : public QProxyStyle
{
public:
    PhoneStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        // Transient bars overlay the viewport and fade out once scrolling
        // stops, as on the phone.
        if (hint == SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The focus mark, where the keyboard put the focus only: a ring in
        // the control's text colour, plain on any background. A window of
        // ours draws it over every stop itself (keyboard_stops.h).
        if (element == PE_FrameFocusRect) {
            if ((option->state & State_KeyboardFocusChange) && !Window::of(widget)) {
                const QPalette::ColorRole text =
                    qobject_cast<const QAbstractButton *>(widget) ? QPalette::ButtonText : QPalette::Text;
                paintFocusRing(*painter, QRectF(option->rect), 3, option->palette.color(text), 1);
            }
            return;
        }
        // Nor an outline of the focus colour on a button or a tick box there:
        // the window's mark around it is the one.
        const bool ownsFocusOutline = element == PE_PanelButtonCommand || element == PE_IndicatorCheckBox
                                      || element == PE_IndicatorRadioButton;
        if (ownsFocusOutline && (option->state & State_HasFocus) && Window::of(widget)) {
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                QStyleOptionButton plain(*button);
                plain.state &= ~State_HasFocus;
                QProxyStyle::drawPrimitive(element, &plain, painter, widget);
            } else {
                QStyleOption plain(*option);
                plain.state &= ~State_HasFocus;
                QProxyStyle::drawPrimitive(element, &plain, painter, widget);
            }
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (qobject_cast<QAbstractButton *>(widget) && (widget->focusPolicy() & Qt::ClickFocus))
            widget->setFocusPolicy(Qt::TabFocus);
    }
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return kIndicatorExtent;
        if (metric == PM_ScrollView_ScrollBarOverlap)
            return kIndicatorExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QStyle *makePhoneStyle()
{
    return new PhoneStyle;
}

void usePhoneStyle()
{
    if (dynamic_cast<PhoneStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(makePhoneStyle());
}

} // namespace kit
