/*
 * Defines the log category, enabled from info level up by default.
 */
#include "BonjourLogging.h"

Q_LOGGING_CATEGORY(lcBonjour, "zelto.bonjour", QtInfoMsg)
