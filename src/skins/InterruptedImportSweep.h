#pragma once

#include <QString>

// What an import cut short (the program killed while it ran) leaves behind: a skin folder without
// the metadata.json that the import writes last, and its temporary compressed video. Swept at
// start, before any import of this run can have begun.
class InterruptedImportSweep
{
public:
    static void sweep(const QString &skinsDirectory, const QString &temporaryDirectory);

private:
    static void sweepSkinFolders(const QString &skinsDirectory);
    static void sweepCompressedCopies(const QString &temporaryDirectory);
};
