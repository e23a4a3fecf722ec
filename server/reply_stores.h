#pragma once
// Every reply store of the main request catalogue.

#include "server/reply_stores_account.h"
#include "server/reply_stores_bank.h"
#include "server/reply_stores_funds.h"
#include "server/reply_stores_product.h"
#include "server/reply_stores_sso.h"
