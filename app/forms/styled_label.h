#pragma once
// The account screens' plain-text labels and grey page backgrounds.

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace account {

// A plain-text label of `pixels` size in `colour`, named `objectName` when
// given, centred unless told otherwise.
[[nodiscard]] QLabel *styledLabel(QWidget *parent, int pixels, const QColor &colour, const char *objectName = nullptr,
                                  const QString &text = {}, Qt::Alignment alignment = Qt::AlignCenter);

// A page of the screen's size on the light grey of the area's screens.
[[nodiscard]] QWidget *makeGreyPage();

} // namespace account
