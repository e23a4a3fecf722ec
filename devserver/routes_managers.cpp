#include "devserver/dev_server.h"
#include "devserver/routes.h"

namespace devserver {

void registerManagerRoutes(DevServer &)
{
}

} // namespace devserver
