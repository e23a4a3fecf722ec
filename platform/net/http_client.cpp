#include "platform/net/http_client.h"
