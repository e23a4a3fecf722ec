#include "platform/core/format.h"
