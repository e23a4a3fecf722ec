#pragma once
// The platform's web site: the one address of what lives on it (the product
// page's agreement template, the invitation's registration link) and the
// share client's URL when the service keys name none. The mobile web site of
// the agreement pages is another address (app/web).

namespace platform {

inline constexpr char kWebSite[] = "https://www.vlicai.example/";

} // namespace platform
