// Remakes the bundled skins under resources/Skins and their contact sheet:
//
//     purrview_skingen resources/Skins tools/skingen/contact-sheet.png
//
// With --draft it only draws the contact sheet straight from the drawing code, for quick
// iterations on the cats; no skin file is written.
#include "BundledSkinWriter.h"
#include "CatRig.h"
#include "ContactSheet.h"
#include "ScenePainter.h"

#include <QCommandLineParser>
#include <QDirIterator>
#include <QGuiApplication>

#include <cstdio>

namespace {
QList<QImage> draftFrames(const CatStyle &style, int side)
{
    const CatRig rig(style);
    QList<QImage> frames;
    for (ClaudeStatus state : {ClaudeStatus::Idle, ClaudeStatus::Working, ClaudeStatus::NeedsInput, ClaudeStatus::Completed}) {
        const AnimatedScene scene = rig.scene(state);
        // Three frames per state: the start, middle and end of the loop, so 60 frames gives 0, 30
        // and 59.
        for (int frame : {0, scene.frameCount / 2, scene.frameCount - 1})
            frames.append(ScenePainter::render(scene, frame, side));
    }
    return frames;
}

qint64 folderSize(const QString &path)
{
    qint64 total = 0;
    // Counts files in every subfolder, so the printed size covers the whole skin folder.
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the bundled cats and writes their skin folders."));
    parser.addHelpOption();
    const QCommandLineOption draft(QStringLiteral("draft"), QStringLiteral("Only draw the contact sheet; write no skin."));
    const QCommandLineOption cell(QStringLiteral("cell"), QStringLiteral("Side of a contact sheet cell in pixels."),
                                  QStringLiteral("pixels"), QStringLiteral("96"));
    parser.addOption(draft);
    parser.addOption(cell);
    parser.addPositionalArgument(QStringLiteral("skins"), QStringLiteral("The Skins folder to write into."));
    parser.addPositionalArgument(QStringLiteral("sheet"), QStringLiteral("The contact sheet PNG to write."));
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    // showHelp prints the usage and exits with code 2, so nothing below runs without both paths.
    if (arguments.size() != 2)
        parser.showHelp(2);

    // Cells are never smaller than 16 pixels, and a non-numeric --cell converts to 0 and so
    // becomes 16.
    ContactSheet sheet(std::max(16, parser.value(cell).toInt()));
    for (const CatStyle &style : CatStyle::bundled()) {
        if (parser.isSet(draft)) {
            // Draft rows are drawn at 256 pixels straight from ScenePainter; no writer is made, so
            // no skin folder is touched.
            sheet.addRow(style.name, draftFrames(style, 256));
            continue;
        }
        BundledSkinWriter writer(style, arguments.at(0));
        // The first skin that fails to write stops the run with exit code 1, and skins already
        // written stay as they are.
        if (!writer.write())
            return 1;
        sheet.addRow(style.name, writer.sheetFrames());
        // Prints the folder's size in kilobytes, rounded to a whole number.
        std::printf("✅ %s: %.0f KB\n", qPrintable(style.name), folderSize(writer.folder()) / 1024.0);
    }
    // The sheet is saved only after every style has succeeded, and its image format follows the
    // file name's extension.
    if (!sheet.image().save(arguments.at(1))) {
        std::printf("❌ Cannot write the contact sheet %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    return 0;
}
