/*
 * Defines the log category the crash report code writes to.
 */
#include "CrashReportLogging.h"

Q_LOGGING_CATEGORY(lcCrashReport, "zelto.crashreport")
