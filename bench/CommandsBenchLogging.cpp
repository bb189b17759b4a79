/*
 * Defines the logging category that carries the commands bench's warnings.
 */
#include "CommandsBenchLogging.h"

Q_LOGGING_CATEGORY(lcCommandsBench, "zelto.bench.commands")
