/*
 * Defines the logging category "zelto.autostart", the name that log filter rules match.
 */
#include "AutostartLogging.h"

Q_LOGGING_CATEGORY(lcAutostart, "zelto.autostart")
