/*
 * Defines the logging category lcClientApp, whose messages carry the name "zelto.client".
 */
#include "ClientAppLogging.h"

Q_LOGGING_CATEGORY(lcClientApp, "zelto.client")
