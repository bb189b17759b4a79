/*
 * Defines the lcAccounts logging category, which logging rules address as "zelto.accounts".
 */
#include "AccountsLogging.h"

Q_LOGGING_CATEGORY(lcAccounts, "zelto.accounts")
