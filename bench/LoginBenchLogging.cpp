/*
 * Defines the logging category that failed logins are reported under.
 */
#include "LoginBenchLogging.h"

Q_LOGGING_CATEGORY(lcLoginBench, "zelto.bench.login")
