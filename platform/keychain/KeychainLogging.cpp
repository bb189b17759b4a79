/*
 * Defines the log category the keychain code writes to.
 */
#include "KeychainLogging.h"

Q_LOGGING_CATEGORY(lcKeychain, "zelto.keychain")
