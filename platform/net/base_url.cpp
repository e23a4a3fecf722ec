#include "platform/net/base_url.h"
