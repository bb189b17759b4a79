/*
 * Defines the logging category whose messages can be filtered as zelto.notifications.
 */
#include "NotificationsLogging.h"

Q_LOGGING_CATEGORY(lcNotifications, "zelto.notifications")
