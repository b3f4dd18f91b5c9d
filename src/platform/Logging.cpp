/*
 * Defines the declared categories, each showing warnings and above by default.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcPreferences, "purrview.preferences", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "purrview.app", QtWarningMsg)
