#pragma once
// Texts of a product that the home cards and the product-list rows share.

#include <QJsonValue>
#include <QString>

namespace invest {

// The yearly rate in percent with one decimal ("12.0"); with an added rate,
// the base and the added part ("10.0 + 2.0"), computed in single precision.
[[nodiscard]] QString yieldText(const QJsonValue &rate, const QJsonValue &addRate);
// The raised share in percent: the raw quotient, not a number for a total
// of 0 (the ring then draws no arc).
[[nodiscard]] double raisedPercent(const QJsonValue &raised, const QJsonValue &total);

} // namespace invest
