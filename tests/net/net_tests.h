#pragma once
// The test classes of the network layer, run one after another by main.cpp.

int runNetworkPluginTests(int argc, char **argv);
int runHttpClientTests(int argc, char **argv);
int runCookieStoreTests(int argc, char **argv);
int runBaseUrlTests(int argc, char **argv);
