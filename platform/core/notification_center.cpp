#include "platform/core/notification_center.h"
