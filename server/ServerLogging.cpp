/*
 * Defines lcServer, the logging category behind the server's log output.
 */
#include "ServerLogging.h"

Q_LOGGING_CATEGORY(lcServer, "zelto.server")
