#include "platform/services/im/im_store.h"

#include "platform/core/plugin_loader.h"

namespace platform {

ImStorePlugin *imStorePlugin()
{
    // The warning leads with the chat's loss, which tests and people look for.
    static LazyPlugin<ImStorePlugin> plugin({kImStorePluginVariable, "vlk_imstore", "chat store plugin",
                                             "Chat messages are kept for this run only, and no saved-data store is"
                                             " made"});
    return plugin.instance();
}

} // namespace platform
