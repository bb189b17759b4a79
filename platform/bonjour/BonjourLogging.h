#pragma once

#include <QLoggingCategory>

// The Bonjour layer's one category, "zelto.bonjour"; debug output is off unless enabled by rule.
Q_DECLARE_LOGGING_CATEGORY(lcBonjour)
