/*
 * Defines the logging category under which the updater writes its messages.
 */
#include "UpdaterLogging.h"

Q_LOGGING_CATEGORY(lcUpdater, "zelto.updater")
