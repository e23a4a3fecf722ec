#pragma once
// The screens a push route opens in other areas: the activity page (made in
// code) and the product page (storyboard identifier "touzixiangqing", which
// the invest area registers). The router hands the product page its values as
// the screen's properties "productName", "productID", "full_status", "productRate" and
// "info" (the ProductLookInformation store, as a const pointer).

#include <QString>

namespace kit {
class ViewController;
}

namespace push {

[[nodiscard]] kit::ViewController *makeActivityPage(const QString &url, const QString &title);
// nullptr (logged) when no screen is registered under "touzixiangqing".
[[nodiscard]] kit::ViewController *makeProductPage();

} // namespace push
