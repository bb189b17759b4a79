/*
 * Defines the logging category that transfers write their debug lines to.
 */
#include "RemoteFilesLogging.h"

Q_LOGGING_CATEGORY(lcRemoteFiles, "zelto.remotefiles")
