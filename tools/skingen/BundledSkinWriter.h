#pragma once

#include "CatRig.h"
#include "CatStyle.h"

#include <QImage>
#include <QList>
#include <QString>

class LoopCheck;

// Writes one bundled skin's folder, named by its id: the four state animations through the
// project's own encoders, the thumbnail through its thumbnail makers, and metadata.json. Every
// file is read back as the players read it, for the contact sheet and the loop check.
class BundledSkinWriter
{
public:
    BundledSkinWriter(const CatStyle &style, const QString &skinsFolder);

    // Prints one line per file written and per failure; false after the first failure.
    bool write();
    // For every state in order, its first, middle and last frame as read back from the file.
    const QList<QImage> &sheetFrames() const { return m_sheetFrames; }
    QString folder() const { return m_folder; }

private:
    bool writeState(ClaudeStatus state);
    bool writeVideo(const AnimatedScene &scene, const QString &path, LoopCheck &loop);
    bool writeGif(const AnimatedScene &scene, const QString &path, LoopCheck &loop);
    bool writeLottie(const AnimatedScene &scene, const QString &path, LoopCheck &loop);
    bool writeThumbnail();
    bool writeMetadata();
    QString stateFile(ClaudeStatus state) const;
    void keepForSheet(const QList<QImage> &frames);
    bool fail(const QString &message) const;

    CatStyle m_style;
    CatRig m_rig;
    QString m_folder;
    QList<QImage> m_sheetFrames;
};
