// Import speed and memory against the command-line tools, in the same run:
//  - bench_media_import video: in the running application with its cat window playing (run it
//    under xvfb-run), four 15 MB, 10 s phone clips (1080x1920, stored turned) imported as one skin
//    through the library, as the skin creator does (each turned upright and fitted
//    within 1080x1920, then cropped to the square at 30 fps), against `ffmpeg` doing the same two
//    steps with the same x264 settings; wall time, CPU time and peak memory;
//  - bench_media_import 8k: the peak memory of importing a short 8K clip, in a process of its own;
//  - bench_media_import [rounds]: a 100-frame 480x360 GIF cropped to its square, against
//    ImageMagick's `convert`.
// Needs the `ffmpeg` command (Debian's ffmpeg) and GNU time. Run by hand.
#include "app/AppDelegate.h"
#include "app/QmlModuleImports.h"
#include "connection/HookInstaller.h"
#include "platform/HomeFolder.h"
#include "skins/GIFProcessor.h"
#include "skins/MediaHandles.h"
#include "skins/SkinManager.h"
#include "skins/GifWriter.h"
#include "skins/VideoProcessor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

extern "C" {
#include <libavutil/display.h>
}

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

// What this process used so far: CPU seconds (user and system) and peak resident memory in MB.
struct Usage {
    double cpu = 0;
    double peak = 0;
};

Usage ownUsage()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval time) { return double(time.tv_sec) + time.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

double peakMegabytes()
{
    return ownUsage().peak;
}

// Runs a command under GNU time: adds its CPU seconds to `usage` and raises its peak to the
// command's peak resident memory.
bool runMeasured(const QStringList &arguments, const QTemporaryDir &dir, Usage *usage)
{
    const QString record = dir.filePath(QStringLiteral("time.txt"));
    if (!run(QStringLiteral("/usr/bin/time"), QStringList{"-f", "%U %S %M", "-o", record} + arguments))
        return false;
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    if (fields.size() != 3)
        return false;
    usage->cpu += fields[0].toDouble() + fields[1].toDouble();
    usage->peak = std::max(usage->peak, fields[2].toDouble() / 1024.0);
    return true;
}

// What the import does to one video, start to end, as the application runs it.
bool importVideo(const QString &input, const QString &output)
{
    bool succeeded = false;
    // Waits in an event loop that sleeps between events, as the application's does.
    QEventLoop loop;
    VideoProcessor processor;
    processor.processVideo(input, output, [](double, const QString &) {}, [&succeeded, &loop](const MediaResult &r) {
        succeeded = r.succeeded();
        loop.quit();
    });
    loop.exec();
    return succeeded;
}

// Stream-copies `input` into `output` with a display matrix that turns it `clockwise` degrees, as
// a phone stores a portrait clip (the ffmpeg command here cannot write one).
bool remuxTurned(const QString &input, const QString &output, int clockwise)
{
    AVFormatContext *in = nullptr;
    if (avformat_open_input(&in, input.toUtf8().constData(), nullptr, nullptr) < 0)
        return false;
    MediaHandles::InputFormat source(in);
    AVFormatContext *context = nullptr;
    if (avformat_find_stream_info(in, nullptr) < 0
        || avformat_alloc_output_context2(&context, nullptr, "mp4", output.toUtf8().constData()) < 0)
        return false;
    MediaHandles::OutputFormat target(context);
    AVStream *stream = avformat_new_stream(context, nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, in->streams[0]->codecpar) < 0)
        return false;
    stream->codecpar->codec_tag = 0;
    stream->time_base = in->streams[0]->time_base;
    auto *matrix = reinterpret_cast<int32_t *>(
        av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
    if (!matrix)
        return false;
    av_display_rotation_set(matrix, clockwise);
    if (avio_open(&context->pb, output.toUtf8().constData(), AVIO_FLAG_WRITE) < 0
        || avformat_write_header(context, nullptr) < 0)
        return false;
    MediaHandles::Packet packet = MediaHandles::makePacket();
    while (av_read_frame(in, packet.get()) >= 0) {
        av_packet_rescale_ts(packet.get(), in->streams[0]->time_base, stream->time_base);
        packet->stream_index = 0;
        if (av_interleaved_write_frame(context, packet.get()) < 0)
            return false;
    }
    return av_write_trailer(context) >= 0;
}

// Phone clips: 10 s portrait 1080x1920 pictures, stored 1920x1080 with a quarter turn, BT.709.
QStringList makeClips(const QTemporaryDir &dir, int count)
{
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        const QString stored = dir.filePath(QStringLiteral("stored%1.mp4").arg(i));
        const QString clip = dir.filePath(QStringLiteral("clip%1.mp4").arg(i));
        // Noisy test pattern at a phone's bit rate, so that each file is about 15 MB.
        if (!run(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=10,noise=alls=%1:allf=t").arg(10 + i),
                  "-c:v", "libx264", "-preset", "ultrafast", "-b:v", "12M", "-maxrate", "12M", "-bufsize", "6M",
                  "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                  "-color_range", "tv", stored})
            || !remuxTurned(stored, clip, 90))
            return {};
        clips << clip;
    }
    return clips;
}

// The same work as the import with the command line: turned upright and fitted within 1080x1920,
// then the centred square at 30 fps, each step encoded with the import's x264 settings and tagged
// BT.709 as the import tags it.
bool importWithFfmpeg(const QString &clip, const QString &compressed, const QString &square,
                      const QTemporaryDir &dir, Usage *usage)
{
    const QStringList x264 = {"-c:v", "libx264", "-preset", "fast", "-crf", "23", "-movflags", "+faststart", "-an",
                              "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                              "-color_range", "tv"};
    return runMeasured(QStringList{"ffmpeg", "-v", "error", "-y", "-noautorotate", "-i", clip, "-vf",
                                   "transpose=clock,scale=1080:1920,setsar=1,format=yuv420p"} + x264
                           + QStringList{compressed},
                       dir, usage)
        && runMeasured(QStringList{"ffmpeg", "-v", "error", "-y", "-i", compressed, "-vf",
                                   "crop=1080:1080:0:420,setsar=1,fps=30,format=yuv420p"} + x264
                           + QStringList{square},
                       dir, usage);
}

QString seconds(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" s");
}

// The four clips as the skin creator hands them over: one custom skin, one clip per state,
// through the library's import.
bool importSkin(const QStringList &clips)
{
    const QMap<ClaudeStatus, QString> files{{ClaudeStatus::Idle, clips[0]}, {ClaudeStatus::Working, clips[1]},
                                            {ClaudeStatus::NeedsInput, clips[2]}, {ClaudeStatus::Completed, clips[3]}};
    bool succeeded = false;
    QEventLoop loop;
    SkinManager::shared().createCustomSkin(QStringLiteral("Phone cat"), std::nullopt, files, AnimationFormat::Mp4,
                                           [&succeeded, &loop](const CustomSkinImport::Result &result) {
                                               succeeded = std::holds_alternative<Skin>(result);
                                               loop.quit();
                                           });
    loop.exec();
    return succeeded;
}

void benchmarkVideo(const QTemporaryDir &dir)
{
    const QStringList clips = makeClips(dir, 4);
    if (clips.isEmpty()) {
        out << "Could not make the test clips with ffmpeg" << Qt::endl;
        return;
    }
    out << "Clips: 4 x " << QFileInfo(clips[0]).size() / 1e6 << " MB, 1080x1920 (stored turned), 10 s" << Qt::endl;
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = ownUsage().cpu;
    if (!importSkin(clips)) {
        out << "The import failed" << Qt::endl;
        return;
    }
    const double ours = timer.nsecsElapsed() / 1e9;
    const Usage purrview = ownUsage();
    Usage ffmpeg;
    timer.start();
    for (int i = 0; i < clips.size(); ++i) {
        if (!importWithFfmpeg(clips[i], dir.filePath(QStringLiteral("compressed%1.mp4").arg(i)),
                              dir.filePath(QStringLiteral("theirs%1.mp4").arg(i)), dir, &ffmpeg)) {
            out << "ffmpeg failed" << Qt::endl;
            return;
        }
    }
    const double theirs = timer.nsecsElapsed() / 1e9;
    report(QStringLiteral("Import four 10 s 1080x1920 phone clips"), ours, theirs, QStringLiteral("ffmpeg"));
    const double cpu = purrview.cpu - cpuBefore;
    out << "CPU time: Purrview " << seconds(cpu) << ", ffmpeg " << seconds(ffmpeg.cpu) << ", ratio "
        << QString::number(cpu / ffmpeg.cpu, 'f', 2) << Qt::endl;
    out << "Peak memory: Purrview " << QString::number(purrview.peak, 'f', 0) << " MB (whole process), ffmpeg "
        << QString::number(ffmpeg.peak, 'f', 0) << " MB (largest run)" << Qt::endl;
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
        }, MainThreadPost(&context));
        QCoreApplication::processEvents();
        return ok;
    });
    const double theirs = best(rounds, [&] {
        return run(QStringLiteral("convert"), {gif, "-coalesce", "-crop", "360x360+60+0", "+repage", cropped});
    });
    report(QStringLiteral("Crop 100-frame 480x360 GIF"), ours, theirs, QStringLiteral("convert"));
}
} // namespace

// The application as a user has it, hooks connected and the cat window playing, as the import runs.
bool launchApplication(AppDelegate &delegate)
{
    HookInstaller installer;
    if (installer.install() || !delegate.launchApplication())
        return false;
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

int main(int argc, char *argv[])
{
    HomeFolder::exportIfUnset();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Purrview"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dir;
    if (mode == QStringLiteral("8k")) {
        benchmarkHugeVideo(dir);
        return 0;
    }
    if (mode == QStringLiteral("video")) {
        AppDelegate delegate;
        QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &AppDelegate::terminate);
        if (!launchApplication(delegate)) {
            out << "The application did not start" << Qt::endl;
            return 1;
        }
        benchmarkVideo(dir);
        return 0;
    }
    const int rounds = mode.isEmpty() ? 3 : std::max(1, mode.toInt());
    benchmarkGif(dir, rounds);
    return 0;
}
