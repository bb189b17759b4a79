/*
 * Defines the logging category that the download code writes its messages to.
 */
#include "DownloadLogging.h"

Q_LOGGING_CATEGORY(lcDownload, "zelto.download")
