#pragma once
// ctest names the network plugin in VLK_NETWORK_PLUGIN. A test program
// started by hand uses the one the build put beside the application, as the
// application finds it beside itself: the file CMake passes to the program
// as VLK_BUILT_NETWORK_PLUGIN. Called before the plugin's first load.

#include "platform/net/network_plugin.h"

#include <QtGlobal>

namespace test_support {

inline void useBuiltNetworkPlugin()
{
    if (qEnvironmentVariableIsEmpty(platform::kNetworkPluginVariable))
        qputenv(platform::kNetworkPluginVariable, VLK_BUILT_NETWORK_PLUGIN);
}

} // namespace test_support
