#include "devserver/dev_server.h"
#include "devserver/routes.h"

namespace devserver {

void registerFrameRoutes(DevServer &)
{
}

} // namespace devserver
