#pragma once
// The one base URL of the platform's API, onto which every endpoint path is
// formatted ("%@Sso/doLogin"). Fixed at build time; the run command and the
// tests aim it at the fake platform server through the platform override.

#include <QString>

// The build-time base, or the override installed at start-up.
[[nodiscard]] QString ApiBaseUrl();
// The build-time base itself.
[[nodiscard]] QString BuiltInApiBaseUrl();
// The plain-http base of the platform's test server; the web-cashier payment
// client runs in test mode when ApiBaseUrl() equals it. No request goes there.
[[nodiscard]] QString TestServerBaseUrl();
