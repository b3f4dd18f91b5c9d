// Import speed against the command-line tools, in the same run:
//  - a 20 MB, 1920x1080, 10 s clip compressed (fit within 1920x1080) and cropped to its square,
//    against two `ffmpeg` runs with the same filters and x264 settings;
//  - a 100-frame 480x360 GIF cropped to its square, against ImageMagick's `convert`.
// Run by hand: bench_media_import [rounds]
#include "skins/GIFProcessor.h"
#include "skins/GifWriter.h"
#include "skins/VideoTranscoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
QTextStream out(stdout);

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The best of `rounds` runs, in seconds; the best is the least disturbed by the machine.
double best(int rounds, const std::function<bool()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    return *std::min_element(times.begin(), times.end());
}

void report(const QString &what, double ours, double theirs, const QString &tool)
{
    out << what << ": Purrview " << QString::number(ours, 'f', 3) << " s, " << tool << ' '
        << QString::number(theirs, 'f', 3) << " s, ratio " << QString::number(ours / theirs, 'f', 2) << Qt::endl;
}

void benchmarkVideo(const QTemporaryDir &dir, int rounds)
{
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    // Noisy test pattern at a high bit rate, so that the file is about 20 MB.
    if (!run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                        "testsrc2=size=1920x1080:rate=30:duration=10,noise=alls=12:allf=t",
                                        "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "16M", "-maxrate", "16M",
                                        "-bufsize", "8M", "-pix_fmt", "yuv420p", clip})) {
        out << "Could not make the test clip with ffmpeg" << Qt::endl;
        return;
    }
    out << "Clip: " << QFileInfo(clip).size() / 1e6 << " MB, 1920x1080, 10 s" << Qt::endl;
    const QString compressed = dir.filePath(QStringLiteral("compressed.mp4"));
    const QString square = dir.filePath(QStringLiteral("square.mp4"));
    const auto ignore = [](double) {};
    const double ours = best(rounds, [&] {
        return VideoTranscoder::fitWithinFullHD(clip, compressed, ignore).failure == VideoTranscoder::Failure::None
            && VideoTranscoder::cropToSquare(compressed, square, ignore).failure == VideoTranscoder::Failure::None;
    });
    const QStringList x264 = {"-c:v", "libx264", "-preset", "fast", "-crf", "23", "-movflags", "+faststart", "-an"};
    const double theirs = best(rounds, [&] {
        return run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-i", clip, "-vf",
                                                         "scale=1920:1080,setsar=1,format=yuv420p"}
                                                 + x264 + QStringList{compressed})
            && run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-i", compressed, "-vf",
                                                         "crop=1080:1080:420:0,setsar=1,fps=30,format=yuv420p"}
                                                 + x264 + QStringList{square});
    });
    report(QStringLiteral("Compress and crop 20 MB 1080p clip"), ours, theirs, QStringLiteral("ffmpeg"));
}

bool writeTestGif(const QString &path)
{
    GifWriter writer(path);
    if (!writer.open(480, 360, GifWriter::InfiniteLoop))
        return false;
    QImage frame(480, 360, QImage::Format_ARGB32);
    for (int i = 0; i < 100; ++i) {
        frame.fill(QColor::fromHsv(i * 7 % 360, 120, 230));
        QPainter painter(&frame);
        painter.setBrush(QColor::fromHsv((i * 13 + 180) % 360, 255, 200));
        painter.drawEllipse(QPoint(240 + (i % 20) * 6 - 60, 180), 90, 60 + i % 30);
        painter.end();
        if (!writer.addFrame(frame, 4 + i % 3))
            return false;
    }
    return writer.finish();
}

void benchmarkGif(const QTemporaryDir &dir, int rounds)
{
    const QString gif = dir.filePath(QStringLiteral("cat.gif"));
    if (!writeTestGif(gif)) {
        out << "Could not write the test GIF" << Qt::endl;
        return;
    }
    const QString cropped = dir.filePath(QStringLiteral("cropped.gif"));
    QObject context;
    const double ours = best(rounds, [&] {
        bool ok = false;
        GIFProcessor::processGIF(gif, cropped, [](const QString &, double) {}, [&ok](const MediaResult &r) {
            ok = r.succeeded();
        }, &context);
        QCoreApplication::processEvents();
        return ok;
    });
    const double theirs = best(rounds, [&] {
        return run(QStringLiteral("convert"), {gif, "-coalesce", "-crop", "360x360+60+0", "+repage", cropped});
    });
    report(QStringLiteral("Crop 100-frame 480x360 GIF"), ours, theirs, QStringLiteral("convert"));
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTemporaryDir dir;
    benchmarkGif(dir, rounds);
    benchmarkVideo(dir, rounds);
    return 0;
}
