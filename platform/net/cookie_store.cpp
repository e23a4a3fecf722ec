#include "platform/net/cookie_store.h"
