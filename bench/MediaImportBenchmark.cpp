// Import speed and memory against the command-line tools, in the same run:
//  - bench_media_import video: four 15 MB, 1920x1080, 10 s clips imported one after the other
//    (compressed to fit within 1920x1080, then cropped to the square at 30 fps), against
//    `ffmpeg` doing the same two steps with the same x264 settings; wall time and peak memory;
//  - bench_media_import 8k: the peak memory of importing a short 8K clip, in a process of its own;
//  - bench_media_import [rounds]: a 100-frame 480x360 GIF cropped to its square, against
//    ImageMagick's `convert`.
// Needs the `ffmpeg` command (Debian's ffmpeg) and GNU time. Run by hand.
#include "skins/GIFProcessor.h"
#include "skins/GifWriter.h"
#include "skins/VideoProcessor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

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

// Peak resident memory of this process so far, in MB.
double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// Runs a command under GNU time and raises `peak` (MB) to its peak resident memory.
bool runMeasured(const QStringList &arguments, const QTemporaryDir &dir, double *peak)
{
    const QString record = dir.filePath(QStringLiteral("time.txt"));
    if (!run(QStringLiteral("/usr/bin/time"), QStringList{"-f", "%M", "-o", record} + arguments))
        return false;
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *peak = std::max(*peak, file.readAll().trimmed().toDouble() / 1024.0);
    return true;
}

// What the import does to one video, start to end, as the application runs it.
bool importVideo(const QString &input, const QString &output)
{
    std::optional<MediaResult> result;
    VideoProcessor processor;
    processor.processVideo(input, output, [](double, const QString &) {}, [&result](const MediaResult &r) {
        result = r;
    });
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return result->succeeded();
}

QStringList makeClips(const QTemporaryDir &dir, int count)
{
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        const QString clip = dir.filePath(QStringLiteral("clip%1.mp4").arg(i));
        // Noisy test pattern at a high bit rate, so that each file is about 15 MB.
        if (!run(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=10,noise=alls=%1:allf=t").arg(10 + i),
                  "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "12M", "-maxrate", "12M", "-bufsize", "6M",
                  "-pix_fmt", "yuv420p", clip}))
            return {};
        clips << clip;
    }
    return clips;
}

void benchmarkVideo(const QTemporaryDir &dir)
{
    const QStringList clips = makeClips(dir, 4);
    if (clips.isEmpty()) {
        out << "Could not make the test clips with ffmpeg" << Qt::endl;
        return;
    }
    out << "Clips: 4 x " << QFileInfo(clips[0]).size() / 1e6 << " MB, 1920x1080, 10 s" << Qt::endl;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < clips.size(); ++i) {
        if (!importVideo(clips[i], dir.filePath(QStringLiteral("ours%1.mp4").arg(i)))) {
            out << "The import failed" << Qt::endl;
            return;
        }
    }
    const double ours = timer.nsecsElapsed() / 1e9;
    const double ourPeak = peakMegabytes();

    // The same work with the command line: fit within 1920x1080, then the centred square at 30 fps.
    const QStringList x264 = {"-c:v", "libx264", "-preset", "fast", "-crf", "23", "-movflags", "+faststart", "-an"};
    double theirPeak = 0;
    timer.restart();
    for (int i = 0; i < clips.size(); ++i) {
        const QString compressed = dir.filePath(QStringLiteral("compressed%1.mp4").arg(i));
        const QString square = dir.filePath(QStringLiteral("theirs%1.mp4").arg(i));
        if (!runMeasured(QStringList{"ffmpeg", "-v", "error", "-y", "-i", clips[i], "-vf",
                                     "scale=1920:1080,setsar=1,format=yuv420p"} + x264 + QStringList{compressed},
                         dir, &theirPeak)
            || !runMeasured(QStringList{"ffmpeg", "-v", "error", "-y", "-i", compressed, "-vf",
                                        "crop=1080:1080:420:0,setsar=1,fps=30,format=yuv420p"} + x264
                                + QStringList{square},
                            dir, &theirPeak)) {
            out << "ffmpeg failed" << Qt::endl;
            return;
        }
    }
    const double theirs = timer.nsecsElapsed() / 1e9;
    report(QStringLiteral("Import four 15 MB 1080p clips"), ours, theirs, QStringLiteral("ffmpeg"));
    out << "Peak memory: Purrview " << QString::number(ourPeak, 'f', 0) << " MB (whole process), ffmpeg "
        << QString::number(theirPeak, 'f', 0) << " MB (largest run)" << Qt::endl;
}

// In a process of its own, so that the peak is this import's alone.
void benchmarkHugeVideo(const QTemporaryDir &dir)
{
    const QString clip = dir.filePath(QStringLiteral("8k.mp4"));
    if (!run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                        "testsrc2=size=7680x4320:rate=30:duration=1", "-c:v", "libx264", "-preset",
                                        "ultrafast", "-pix_fmt", "yuv420p", clip})) {
        out << "Could not make the 8K clip with ffmpeg" << Qt::endl;
        return;
    }
    QElapsedTimer timer;
    timer.start();
    const bool imported = importVideo(clip, dir.filePath(QStringLiteral("8k-square.mp4")));
    out << "Import one 1 s 8K clip (" << QFileInfo(clip).size() / 1e6 << " MB): "
        << (imported ? QStringLiteral("done") : QStringLiteral("failed")) << " in "
        << QString::number(timer.nsecsElapsed() / 1e9, 'f', 2) << " s, peak memory "
        << QString::number(peakMegabytes(), 'f', 0) << " MB (whole process)" << Qt::endl;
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
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dir;
    if (mode == QStringLiteral("8k")) {
        benchmarkHugeVideo(dir);
        return 0;
    }
    if (mode == QStringLiteral("video")) {
        benchmarkVideo(dir);
        return 0;
    }
    const int rounds = mode.isEmpty() ? 3 : std::max(1, mode.toInt());
    benchmarkGif(dir, rounds);
    return 0;
}
