#pragma once
// The rewards screens' pictures by name ("Selected", "113", "nothing",
// "noexperience", "zonge", "getexperience", "overexperience"): the resource
// image when there is one, else the same picture drawn here.

#include <QImage>
#include <QString>

[[nodiscard]] QImage rewardsImage(const QString &name);
