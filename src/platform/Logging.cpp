#include "Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "purrview.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStatus, "purrview.status", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSkins, "purrview.skins", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindow, "purrview.window", QtWarningMsg)
Q_LOGGING_CATEGORY(lcConnection, "purrview.connection", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSkinUi, "purrview.skin_ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPreferences, "purrview.preferences", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "purrview.app", QtWarningMsg)
