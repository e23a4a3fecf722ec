#pragma once
// The screens a push route opens in other areas: the activity page (made in
// code) and the product page (storyboard identifier "touzixiangqing"; where
// the product area has not registered its screen yet, an empty screen stands
// in for it). The router hands the product page its values as the screen's
// properties "productName", "productID", "full_status", "productRate" and
// "info" (the ProductLookInformation store, as a const pointer).

#include <QString>

namespace kit {
class ViewController;
}

namespace push {

[[nodiscard]] kit::ViewController *makeActivityPage(const QString &url, const QString &title);
[[nodiscard]] kit::ViewController *makeProductPage();

} // namespace push
