#pragma once
// The screens a push route opens in other areas: the activity page (made in
// code) and the product page (storyboard identifier "touzixiangqing", which
// the invest area registers). The router hands the product page its values
// through screens::ProductPageInput (app/shell/screen_inputs.h): the name,
// id, full status and rate, and the ProductLookInformation store as its info.

#include <QString>

namespace kit {
class ViewController;
}

namespace push {

[[nodiscard]] kit::ViewController *makeActivityPage(const QString &url, const QString &title);
// nullptr (logged) when no screen is registered under "touzixiangqing".
[[nodiscard]] kit::ViewController *makeProductPage();

} // namespace push
