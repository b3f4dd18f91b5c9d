#pragma once

#include <QString>

// Finds the application's installed data (skins, the hook script, documents): "../share/purrview"
// beside the executable's folder, or the source tree's "resources" when the executable runs from
// the build folder.
class ResourceLocator
{
public:
    // The resources folder, or an empty text when the application has none.
    static QString resourcesDirectory();

    // Points every later lookup at `path`; an empty text goes back to the search above. For tests.
    static void setResourcesDirectoryOverride(const QString &path);
};
