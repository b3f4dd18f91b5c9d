#pragma once

#include <QLoggingCategory>

// One category for each area that logs (QT_LOGGING_RULES="purrview.app.warning=false" silences
// one). The lines users and tests read go through Console instead.
Q_DECLARE_LOGGING_CATEGORY(lcPreferences)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
