#include "platform/core/values.h"
