// Import speed and memory against the command-line tools, in the same run:
//  - bench_media_import video [rounds]: the program started as main() starts it (run it under
//    xvfb-run), its cat window playing, imports four 10 s phone clips (1080x1920 H.264 High at
//    16 Mb/s; two upright, two stored turned as phones store them) as one skin through the
//    library, as the skin creator does; against `ffmpeg` making the same squares in one pass and
//    in two (fitted within 1080x1920, then cropped), with the same x264 settings and as many
//    decoder and encoder threads as ours. Rounds interleave the three; wall time, CPU time and
//    peak memory of each;
//  - bench_media_import 8k: the peak memory of importing a short 8K clip, in a process of its own;
//  - bench_media_import [rounds]: a 100-frame 480x360 GIF cropped to its square, against
//    ImageMagick's `convert`.
// Needs the `ffmpeg` command (Debian's ffmpeg) and GNU time. Run by hand.
#include "app/AppDelegate.h"
#include "app/ProgramStart.h"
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
#include <cstdlib>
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
    double wall = 0;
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

// Phone clips: 10 s portrait 1080x1920 pictures in H.264 High at a phone's 16 Mb/s, BT.709; the
// odd ones stored 1920x1080 with a quarter turn, as a phone held upright stores them.
QStringList makeClips(const QTemporaryDir &dir, int count)
{
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        const bool turned = i % 2 == 1;
        const QString encoded = dir.filePath(QStringLiteral("encoded%1.mp4").arg(i));
        const QString clip = dir.filePath(QStringLiteral("clip%1.mp4").arg(i));
        // A noisy moving pattern, so that the encoder spends what a phone's camera picture costs.
        const QString source = QStringLiteral("testsrc2=size=%1:rate=30:duration=10,noise=alls=%2:allf=t")
                                   .arg(turned ? QStringLiteral("1920x1080") : QStringLiteral("1080x1920"))
                                   .arg(10 + i);
        if (!run(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "veryfast",
                  "-profile:v", "high", "-b:v", "16M", "-maxrate", "16M", "-bufsize", "8M", "-pix_fmt", "yuv420p",
                  "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv",
                  turned ? encoded : clip})
            || (turned && !remuxTurned(encoded, clip, 90)))
            return {};
        clips << clip;
    }
    return clips;
}

// The import's x264 settings and tags, with as many encoder threads as the import's.
QStringList encoderArguments()
{
    return {"-threads", "6", "-c:v", "libx264", "-preset", "fast", "-crf", "23", "-movflags", "+faststart", "-an",
            "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv"};
}

// The import's two decoder threads for a full-HD picture, and its one filter thread.
QStringList decoderArguments(const QString &clip)
{
    return {"ffmpeg", "-v", "error", "-y", "-threads", "2", "-filter_threads", "1", "-i", clip};
}

// ffmpeg turns the picture upright by the clip's display matrix, as the import does.
const QString squareChain = QStringLiteral("crop='min(iw,ih)':'min(iw,ih)',setsar=1,fps=30,format=yuv420p");

bool onePassWithFfmpeg(const QString &clip, const QString &square, const QTemporaryDir &dir, Usage *usage)
{
    return runMeasured(decoderArguments(clip) + QStringList{"-vf", squareChain} + encoderArguments()
                           + QStringList{square},
                       dir, usage);
}

// The import as it was: fitted within 1080x1920 first, then cropped.
bool twoPassesWithFfmpeg(const QString &clip, const QString &compressed, const QString &square,
                         const QTemporaryDir &dir, Usage *usage)
{
    return runMeasured(decoderArguments(clip) + QStringList{"-vf", "scale=1080:1920,setsar=1,format=yuv420p"}
                           + encoderArguments() + QStringList{compressed},
                       dir, usage)
        && runMeasured(decoderArguments(compressed) + QStringList{"-vf", squareChain} + encoderArguments()
                           + QStringList{square},
                       dir, usage);
}

QString seconds(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" s");
}

// The four clips as the skin creator hands them over: one custom skin, one clip per state,
// through the library's import. The new skin's id, none when the import failed.
std::optional<QString> importSkin(const QStringList &clips)
{
    const QMap<ClaudeStatus, QString> files{{ClaudeStatus::Idle, clips[0]}, {ClaudeStatus::Working, clips[1]},
                                            {ClaudeStatus::NeedsInput, clips[2]}, {ClaudeStatus::Completed, clips[3]}};
    std::optional<QString> id;
    QEventLoop loop;
    SkinManager::shared().createCustomSkin(QStringLiteral("Phone cat"), std::nullopt, files, AnimationFormat::Mp4,
                                           [&id, &loop](const CustomSkinImport::Result &result) {
                                               if (const Skin *skin = std::get_if<Skin>(&result))
                                                   id = skin->idText();
                                               loop.quit();
                                           });
    loop.exec();
    return id;
}

// Starts this process's peak afresh, so that a round is measured alone. Nothing is handed back
// here that the program does not hand back itself.
double residentAfterReset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double peakSinceReset()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

struct Round {
    Usage purrview;
    double purrviewResident = 0; // before the import: the program with its cat window
    Usage onePass;
    Usage twoPasses;
};

bool measurePurrview(const QStringList &clips, Round *round)
{
    round->purrviewResident = residentAfterReset();
    const double cpuBefore = ownUsage().cpu;
    QElapsedTimer timer;
    timer.start();
    const std::optional<QString> id = importSkin(clips);
    if (!id)
        return false;
    round->purrview = {ownUsage().cpu - cpuBefore, peakSinceReset(), timer.nsecsElapsed() / 1e9};
    // Each round makes the skin anew.
    SkinManager::shared().deleteSkin(*id);
    return true;
}

bool measureFfmpeg(const QStringList &clips, const QTemporaryDir &dir, Round *round)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < clips.size(); ++i) {
        if (!onePassWithFfmpeg(clips[i], dir.filePath(QStringLiteral("one%1.mp4").arg(i)), dir, &round->onePass))
            return false;
    }
    round->onePass.wall = timer.nsecsElapsed() / 1e9;
    timer.start();
    for (int i = 0; i < clips.size(); ++i) {
        if (!twoPassesWithFfmpeg(clips[i], dir.filePath(QStringLiteral("fitted%1.mp4").arg(i)),
                                 dir.filePath(QStringLiteral("two%1.mp4").arg(i)), dir, &round->twoPasses))
            return false;
    }
    round->twoPasses.wall = timer.nsecsElapsed() / 1e9;
    return true;
}

QString ratio(double ours, double theirs)
{
    return QString::number(ours / theirs, 'f', 2) + QStringLiteral("x");
}

void reportRound(int index, const Round &round)
{
    const Usage &ours = round.purrview;
    const double rise = ours.peak - round.purrviewResident;
    out << "Round " << index << ":" << Qt::endl
        << "  Purrview        wall " << seconds(ours.wall) << ", CPU " << seconds(ours.cpu) << ", peak "
        << QString::number(ours.peak, 'f', 0) << " MB (whole process; "
        << QString::number(round.purrviewResident, 'f', 0) << " MB before the import, so the import "
        << QString::number(rise, 'f', 0) << " MB)" << Qt::endl;
    for (const auto &[name, theirs] : {std::pair{"ffmpeg one pass ", round.onePass}, {"ffmpeg two passes", round.twoPasses}}) {
        out << "  " << name << "  wall " << seconds(theirs.wall) << ", CPU " << seconds(theirs.cpu) << ", peak "
            << QString::number(theirs.peak, 'f', 0) << " MB; Purrview's CPU " << ratio(ours.cpu, theirs.cpu)
            << ", whole peak " << ratio(ours.peak, theirs.peak) << ", the import's rise " << ratio(rise, theirs.peak)
            << Qt::endl;
    }
}

void benchmarkVideo(int rounds)
{
    QTemporaryDir dir;
    const QStringList clips = makeClips(dir, 4);
    if (clips.isEmpty()) {
        out << "Could not make the test clips with ffmpeg" << Qt::endl;
        return;
    }
    out << "Clips: 4 x about " << QString::number(QFileInfo(clips[0]).size() / 1e6, 'f', 0)
        << " MB, 10 s, 1080x1920 H.264 High (two upright, two stored turned)" << Qt::endl;
    for (int i = 1; i <= rounds; ++i) {
        Round round;
        if (!measurePurrview(clips, &round)) {
            out << "The import failed" << Qt::endl;
            return;
        }
        if (!measureFfmpeg(clips, dir, &round)) {
            out << "ffmpeg failed" << Qt::endl;
            return;
        }
        reportRound(i, round);
    }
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

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    if (mode == QStringLiteral("video")) {
        // The program as users run it, hooks connected so that no onboarding opens, its cat
        // playing for a few seconds before the first import.
        return ProgramStart::run(argc, argv, {.beforeLaunch = [] { HookInstaller().install(); },
                                              .afterLaunch = [rounds](AppDelegate &) {
                                                  QTimer::singleShot(3000, [rounds] {
                                                      benchmarkVideo(rounds);
                                                      QCoreApplication::quit();
                                                  });
                                              }});
    }
    HomeFolder::exportIfUnset();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Purrview"));
    QTemporaryDir dir;
    if (mode == QStringLiteral("8k")) {
        benchmarkHugeVideo(dir);
        return 0;
    }
    benchmarkGif(dir, mode.isEmpty() ? 3 : std::max(1, mode.toInt()));
    return 0;
}
