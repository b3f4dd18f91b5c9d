/*
 * Holds the one process-wide reports object, made on the first call.
 */
#include "HookInstallerReports.h"

HookInstallerReports &HookInstallerReports::shared()
{
    static HookInstallerReports reports;
    return reports;
}
