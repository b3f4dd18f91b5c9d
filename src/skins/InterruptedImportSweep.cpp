/*
 * Clears what a half-done import left, in two independent passes. Skin folders whose name parses
 * as a skin id but that lack metadata.json are deleted with all their contents. Files in the
 * temporary directory named compressed-<id>.mp4 are removed. Failures are not reported, and a
 * folder that cannot be removed stays where it is.
 */
#include "InterruptedImportSweep.h"

#include "SkinFolder.h"
#include "platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {
const QString compressedPrefix = QStringLiteral("compressed-");
const QString compressedSuffix = QStringLiteral(".mp4");

bool isCompressedCopyName(const QString &name)
{
    if (!name.startsWith(compressedPrefix) || !name.endsWith(compressedSuffix))
        return false;
    // The part between prefix and suffix must parse as a skin id; "compressed-x.mp4" is removed
    // only if idFromName accepts "x".
    const QString id = name.mid(compressedPrefix.size(), name.size() - compressedPrefix.size() - compressedSuffix.size());
    return SkinFolder::idFromName(id).has_value();
}
} // namespace

void InterruptedImportSweep::sweep(const QString &skinsDirectory, const QString &temporaryDirectory)
{
    sweepSkinFolders(skinsDirectory);
    sweepCompressedCopies(temporaryDirectory);
}

// Only real folders named like the import names them: a link is never followed into, and a folder
// whose metadata.json is there but broken is the user's to mend.
void InterruptedImportSweep::sweepSkinFolders(const QString &skinsDirectory)
{
    const QDir skins(skinsDirectory);
    const QStringList names = skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QString folder = skins.filePath(name);
        if (!SkinFolder::idFromName(name) || QFileInfo::exists(QDir(folder).filePath(QStringLiteral("metadata.json"))))
            continue;
        std::error_code code;
        // The error_code form reports failure instead of throwing, and only a full removal is
        // logged.
        std::filesystem::remove_all(QFile::encodeName(folder).toStdString(), code);
        if (!code)
            Console::printLine(QStringLiteral("⚠️ Removed what an interrupted import left: ") + name);
    }
}

void InterruptedImportSweep::sweepCompressedCopies(const QString &temporaryDirectory)
{
    const QDir temporary(temporaryDirectory);
    // The glob only narrows the list; isCompressedCopyName checks the middle.
    const QStringList names = temporary.entryList({compressedPrefix + QStringLiteral("*") + compressedSuffix},
                                                  QDir::Files | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (isCompressedCopyName(name))
            QFile::remove(temporary.filePath(name));
    }
}
