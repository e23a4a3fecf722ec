#include "devserver/dev_server.h"
