#include "app/startup_probe.h"
