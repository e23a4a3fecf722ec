#pragma once
// Waiting for the HTTP client and the picture loader in tests that talk to
// the fake platform server.

#include "platform/net/http_client.h"
#include "platform/ui/image_loader.h"

#include <QTest>

namespace test_support {

// Waits until every request and picture in flight has been answered and its
// callbacks have run. The limit is generous: a sanitizer build on a busy
// two-core machine is slow, and a passing test never waits for it.
[[nodiscard]] inline bool waitForIdleNetwork(int timeoutMs = 30000)
{
    return QTest::qWaitFor(
        [] {
            return platform::HttpClient::shared().requestsInFlight() == 0
                && platform::ImageLoader::shared().loadsInFlight() == 0;
        },
        timeoutMs);
}

} // namespace test_support
