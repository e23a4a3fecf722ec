#include "platform/kit/phone_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>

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
