/*
 * Defines the logging category that the transport code's warnings go through.
 */
#include "TransportLogging.h"

Q_LOGGING_CATEGORY(lcTransport, "zelto.transport")
