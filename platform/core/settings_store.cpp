#include "platform/core/settings_store.h"
