#pragma once
// The override of the API base URL used by the run command and the tests:
// the option "--api-base <url>" or the environment variable VLK_API_BASE.

#include <QCommandLineOption>
#include <QString>
#include <optional>

class QCommandLineParser;

namespace platform {

inline constexpr const char kApiBaseEnv[] = "VLK_API_BASE";
inline constexpr const char kApiBaseOption[] = "api-base";

struct BaseUrlCheck
{
    bool ok = false;
    QString url;      // normalised, ending in "/"
    QString error;    // a clear message when !ok
};

// https to any host; plain http only to a loopback host (127.0.0.0/8, ::1,
// localhost); the path must end in "/Vlk/".
[[nodiscard]] BaseUrlCheck checkBaseUrl(const QString &url);

// "--api-base <url>", for a program's command-line parser.
[[nodiscard]] QCommandLineOption apiBaseOption();
// The override from `parser`, which holds apiBaseOption() (first), or the
// environment; std::nullopt when neither gives one.
[[nodiscard]] std::optional<QString> baseUrlOverride(const QCommandLineParser &parser);

// Installs the override for this process (read by server's ApiBaseUrl()),
// in its normalised form. A URL that checkBaseUrl() refuses is not installed
// (a warning is logged and the earlier override stays).
void setBaseUrlOverride(const QString &url);
// Back to the built-in base URL (tests).
void clearBaseUrlOverride();
[[nodiscard]] std::optional<QString> installedBaseUrlOverride();

} // namespace platform
