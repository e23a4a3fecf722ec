/*
 * Runs the network layer's four test classes in turn under one QCoreApplication, exiting 1 if any
 * test failed.
 */
#include "tests/net/net_tests.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runNetworkPluginTests(argc, argv);
    failures += runHttpClientTests(argc, argv);
    failures += runCookieStoreTests(argc, argv);
    failures += runBaseUrlTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
