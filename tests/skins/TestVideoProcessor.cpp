/*
 * Drives VideoProcessor end to end on generated clips and checks the output files, progress
 * reports and errors. MediaFixtures writes fixture clips into a temporary folder shared by the
 * tests. Run feeds each clip to processVideo and spins the event loop until the completion
 * callback fires. VideoDecoder and generateThumbnail then read back size, rotation, pixel aspect,
 * frame count, colour tags and sampled pixel colours. Two tests call helpers directly
 * (SmoothProgressTracker's easing and VideoTranscoder::squareCrop's geometry), one measures peak
 * memory through /proc, and one uses FIFOs and a loopback server to check that references inside
 * the input are not followed.
 */
#include "MediaFixtures.h"
#include "SmoothProgressTracker.h"
#include "TestFiles.h"
#include "VideoDecoder.h"
#include "VideoProcessor.h"
#include "VideoTranscoder.h"

#include <QBuffer>
#include <QPainter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One progress callback: the fraction and the stage text shown with it.
struct Report {
    double progress;
    QString stage;
};

// Runs processVideo to its end and keeps every report and the result.
struct Run {
    QList<Report> reports;
    std::optional<MediaResult> result;
    // Stays -1 until the completion callback runs, then holds the number of reports received so
    // far. This lets a test check that no report arrives after completion.
    int reportsBeforeCompletion = -1;

    void process(const QString &input, const QString &output, int timeoutMilliseconds = 60000)
    {
        VideoProcessor processor;
        processor.setTimings(2, 5);
        // Both callbacks capture this, so the Run must outlive the processing. process does not
        // return until result is set or the wait times out.
        processor.processVideo(input, output, [this](double p, const QString &stage) { reports.append({p, stage}); },
                               [this](const MediaResult &r) {
                                   reportsBeforeCompletion = int(reports.size());
                                   result = r;
                               });
        // QTRY_VERIFY_WITH_TIMEOUT spins the event loop while it waits, so callbacks queued from
        // other threads are delivered. On timeout the test fails and returns.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), timeoutMilliseconds);
    }

    // Returns the stage texts in the order first seen, collapsing consecutive repeats. A stage
    // that comes back after another stage would appear twice.
    QStringList stages() const
    {
        QStringList list;
        for (const Report &report : reports) {
            if (list.isEmpty() || list.last() != report.stage)
                list.append(report.stage);
        }
        return list;
    }
};

// Returns the output's stored size, or an empty QSize when the file will not open. rotation is
// written only when the open succeeds.
QSize decodedSize(const QString &path, int *rotation = nullptr)
{
    VideoDecoder decoder(path);
    if (decoder.open() != VideoDecoder::OpenResult::Opened)
        return {};
    if (rotation)
        *rotation = decoder.rotation();
    return QSize(decoder.width(), decoder.height());
}

// A line of /proc/self/status such as "VmHWM:  123456 kB", in MB; -1 when it cannot be read.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

// Hands freed memory back and starts the peak afresh, so that what follows is measured alone.
bool resetPeakMemory()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs is the Linux interface that resets VmHWM to the current resident
    // size. Returns false where that file cannot be written.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
} // namespace

class TestVideoProcessor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trackerEasesTowardsTarget();
    void outputSizes_data();
    void outputSizes();
    void widePixelsCropTheDisplayedSquare();
    void keepsEveryFrameAndTheLength_data();
    void keepsEveryFrameAndTheLength();
    void hugeVideoComesOutWithinFullHDInBoundedMemory();
    void cropsSmallVideoWithRisingProgress();
    void squareEnoughVideoIsCopied_data();
    void squareEnoughVideoIsCopied();
    void phoneVideoIsTurnedUprightBeforeCrop();
    void compressesOnlyAboveFiveMegabytes_data();
    void compressesOnlyAboveFiveMegabytes();
    void cutShortVideoKeepsWhatItHas();
    void convertsOtherCodecs_data();
    void convertsOtherCodecs();
    void failedCompressionEndsAtOnce();
    void refusesWhatIsNoVideo_data();
    void refusesWhatIsNoVideo();
    void saysWhenAPictureIsTooSmall_data();
    void saysWhenAPictureIsTooSmall();
    void followsNothingTheFileNames_data();
    void followsNothingTheFileNames();
    void turnedOrStretchedSquaresComeOutUpright_data();
    void turnedOrStretchedSquaresComeOutUpright();
    void coloursComeOutAsBt709_data();
    void coloursComeOutAsBt709();

private:
    // Fixture and output paths live in m_dir, one QTemporaryDir for the whole test object. Data
    // rows reuse fixed names, so each row overwrites the previous row's files.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestVideoProcessor::trackerEasesTowardsTarget()
{
    QList<Report> reports;
    SmoothProgressTracker tracker([&](double p, const QString &stage) { reports.append({p, stage}); }, 60000);
    tracker.start();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].progress, 0.0);
    QCOMPARE(reports[0].stage, QStringLiteral("Validating video..."));

    tracker.tick();
    QCOMPARE(reports.size(), 1); // nothing to close, nothing reported
    tracker.setTarget(0.1, SmoothProgressTracker::Stage::Cropping);
    QCOMPARE(reports.size(), 2); // a new stage shows before the next tick
    QCOMPARE(reports[1].stage, QStringLiteral("Cropping to square..."));
    QCOMPARE(reports[1].progress, 0.0);
    // Ticks until the first target is reached.
    while (tracker.currentProgress() < 0.1)
        tracker.tick();
    tracker.setTarget(0.95, SmoothProgressTracker::Stage::Finalizing);
    tracker.tick();
    // The first tick towards the new target closes 15% of the gap: 0.1 + 0.15 × 0.85 = 0.2275.
    QVERIFY(qFuzzyCompare(tracker.currentProgress(), 0.2275));
    // Ticks until the gap drops below 1/30.
    while (0.95 - tracker.currentProgress() >= 1.0 / 30)
        tracker.tick();
    const double before = tracker.currentProgress();
    tracker.tick();
    // Below a gap of 1/30, steps stop shrinking with the gap: the next tick is expected to be
    // exactly 0.005, which is 15% of 1/30.
    QVERIFY(qFuzzyCompare(tracker.currentProgress() - before, 0.005));
    // At 0.005 per tick, a gap under 1/30 closes within seven ticks, so 20 ticks must land on 0.95
    // exactly without overshooting.
    for (int i = 0; i < 20; ++i)
        tracker.tick();
    QCOMPARE(tracker.currentProgress(), 0.95);
    QCOMPARE(reports.last().stage, QStringLiteral("Finalizing..."));

    tracker.setTarget(0.5, SmoothProgressTracker::Stage::Finalizing);
    tracker.tick();
    QCOMPARE(tracker.currentProgress(), 0.95); // never moves down by itself
    // stop ends at 1.0 under the last stage, whatever the current value.
    tracker.stop();
    QCOMPARE(reports.last().progress, 1.0);
    QCOMPARE(reports.last().stage, QStringLiteral("Finalizing..."));
}

void TestVideoProcessor::outputSizes_data()
{
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<double>("pixelAspect");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<int>("side");
    // The crop is centred on the upright picture: (1920 − 1080) / 2 = 420 columns are dropped on
    // each side.
    QTest::newRow("full HD") << QSize(1920, 1080) << 1.0 << QRect(420, 0, 1080, 1080) << 1080;
    // The output stays within 1920x1080, so no square is larger than 1080.
    QTest::newRow("4K") << QSize(3840, 2160) << 1.0 << QRect(840, 0, 2160, 2160) << 1080;
    QTest::newRow("portrait 4K") << QSize(2160, 3840) << 1.0 << QRect(0, 840, 2160, 2160) << 1080;
    QTest::newRow("8K") << QSize(7680, 4320) << 1.0 << QRect(1680, 0, 4320, 4320) << 1080;
    // The square side comes out even: 481 gives 480 here, and 1001 gives 1000 in the next row. The
    // offset (641 − 480) / 2 = 80.5 truncates to 80.
    QTest::newRow("small odd") << QSize(641, 481) << 1.0 << QRect(80, 0, 480, 480) << 480;
    QTest::newRow("odd shorter side") << QSize(1001, 1500) << 1.0 << QRect(0, 250, 1000, 1000) << 1000;
    QTest::newRow("wide cinema") << QSize(4000, 1000) << 1.0 << QRect(1500, 0, 1000, 1000) << 1000;
    // Pixels a third wider than high show 640x480 as 853x480: the square is 360 stored columns.
    QTest::newRow("wide pixels") << QSize(640, 480) << 4.0 / 3 << QRect(140, 0, 360, 480) << 480;
    // Tall pixels show 640x480 as 480x480, which is already square, so the whole stored picture is
    // kept.
    QTest::newRow("tall pixels") << QSize(640, 480) << 0.75 << QRect(0, 0, 640, 480) << 480;
}

void TestVideoProcessor::outputSizes()
{
    QFETCH(QSize, upright);
    QFETCH(double, pixelAspect);
    QFETCH(QRect, crop);
    QFETCH(int, side);
    // squareCrop works from the upright size and the pixel aspect alone, with no file involved.
    const VideoTranscoder::SquareCrop square = VideoTranscoder::squareCrop(upright, pixelAspect);
    QCOMPARE(square.source, crop);
    QCOMPARE(square.side, side);
}

void TestVideoProcessor::widePixelsCropTheDisplayedSquare()
{
    // Stored 640x480 with pixels 4:3 wide: the shown centre square is stored columns 140 to 500.
    // Green marks what lies outside it, red and blue split it in the middle.
    const auto picture = [](int) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        painter.fillRect(144, 0, 176, 480, Qt::red);
        painter.fillRect(320, 0, 176, 480, Qt::blue);
        return image;
    };
    // The Clip fields, as used here and below, are: width, height, frame count, rotation, frame
    // rate, pixel aspect, encoder, and a picture per frame.
    QVERIFY(MediaFixtures::writeClip(path("wide-pixels.mp4"), {640, 480, 2, 0, 30, {4, 3}, "libx264", picture}));
    Run run;
    run.process(path("wide-pixels.mp4"), path("wide-pixels-out.mp4"));
    QVERIFY(run.result->succeeded());

    VideoDecoder decoder(path("wide-pixels-out.mp4"));
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    // The output has square pixels: 480 display columns at 1:1.
    QCOMPARE(QSize(decoder.width(), decoder.height()), QSize(480, 480));
    QCOMPARE(decoder.sampleAspectRatio().num, decoder.sampleAspectRatio().den);
    const std::optional<QImage> frame = VideoProcessor::generateThumbnail(path("wide-pixels-out.mp4"));
    QVERIFY(frame);
    // Output column x maps back to stored column 140 + 0.75x. So 8 → 146 and 232 → 314 fall in the
    // red band (144–320), while 248 → 326 and 471 → 493 fall in the blue band (320–496), clear of
    // the green strips at the crop's edges.
    for (const int x : {8, 232}) // red up to the middle, no green at the left edge
        QVERIFY2(qRed(frame->pixel(x, 240)) > 200 && qGreen(frame->pixel(x, 240)) < 80, qPrintable(QString::number(x)));
    for (const int x : {248, 471})
        QVERIFY2(qBlue(frame->pixel(x, 240)) > 200 && qGreen(frame->pixel(x, 240)) < 80, qPrintable(QString::number(x)));
}

void TestVideoProcessor::keepsEveryFrameAndTheLength_data()
{
    QTest::addColumn<int>("framesPerSecond");
    QTest::addColumn<int>("frames");
    // Each row holds three seconds of frames at its own rate.
    QTest::newRow("30 fps") << 30 << 90;
    QTest::newRow("60 fps") << 60 << 180;
    QTest::newRow("25 fps") << 25 << 75;
}

void TestVideoProcessor::keepsEveryFrameAndTheLength()
{
    QFETCH(int, framesPerSecond);
    QFETCH(int, frames);
    QVERIFY(MediaFixtures::writeClip(path("three-seconds.mp4"), {96, 64, frames, 0, framesPerSecond, {1, 1}, "libx264", {}}));
    Run run;
    run.process(path("three-seconds.mp4"), path("three-seconds-out.mp4"));
    QVERIFY(run.result->succeeded());

    VideoDecoder decoder(path("three-seconds-out.mp4"));
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    int decoded = 0;
    while (decoder.nextFrame())
        ++decoded;
    // Whatever the input rate, the output holds 90 frames: 180 frames at 60 fps and 75 frames at
    // 25 fps both become 90.
    QCOMPARE(decoded, 90); // three seconds at 30 fps
    // The duration, converted through its time base, is exactly three seconds.
    QCOMPARE(av_q2d(decoder.timeBase()) * double(decoder.duration()), 3.0);
}

void TestVideoProcessor::hugeVideoComesOutWithinFullHDInBoundedMemory()
{
    // A short 8K clip is small on disk, so it is cropped without being compressed first. Enough
    // frames that the decoder fills its reference and reordering pictures.
    QVERIFY(MediaFixtures::writeMp4(path("8k.mp4"), 7680, 4320, 6));
    // The file is below CompressionThreshold, so processing goes straight to the crop.
    QVERIFY(QFileInfo(path("8k.mp4")).size() < VideoProcessor::CompressionThreshold);
    // Without a reset, VmHWM would still hold the peaks of earlier tests, so the test skips rather
    // than measure those.
    if (!resetPeakMemory())
        QSKIP("The peak memory of this process cannot be reset here");
    // The resident size right after the reset is the baseline, subtracted from the later peak.
    const double baseline = statusMegabytes("VmRSS");
    Run run;
    run.process(path("8k.mp4"), path("8k-out.mp4"));
    QVERIFY(run.result->succeeded());
    QCOMPARE(decodedSize(path("8k-out.mp4")), QSize(1080, 1080));

    // An 8K picture takes 50 MB. The one decoder thread at this size holds the two reference
    // pictures, up to three waiting to be put back in order after B-frames, the one being decoded
    // and the one the crop reads: about 350 MB (measured: 460 MB with the 1080x1080 encoder). The
    // bound leaves some room and fails long before the 1.4 to 3.9 GB that a thread per core took.
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer's quarantine of freed memory and its shadow memory swamp the peak");
#endif
    const double used = statusMegabytes("VmHWM") - baseline;
    QVERIFY2(used < 600, qPrintable(QStringLiteral("the import took %1 MB").arg(used)));
}

void TestVideoProcessor::cropsSmallVideoWithRisingProgress()
{
    QVERIFY(MediaFixtures::writeMp4(path("wide.mp4"), 96, 64, 4));
    Run run;
    run.process(path("wide.mp4"), path("idle.mp4"));

    QVERIFY(run.result->succeeded());
    QCOMPARE(run.result->path, path("idle.mp4"));
    // Completion is the last callback: no progress report follows it.
    QCOMPARE(run.reportsBeforeCompletion, run.reports.size());
    QCOMPARE(run.reports.first().progress, 0.0);
    QCOMPARE(run.reports.last().progress, 1.0);
    // A small clip passes through exactly these three stages, with no compression.
    QCOMPARE(run.stages(), (QStringList{"Validating video...", "Cropping to square...", "Finalizing..."}));
    for (int i = 1; i < run.reports.size(); ++i)
        QVERIFY(run.reports[i].progress >= run.reports[i - 1].progress);

    int rotation = -1;
    QCOMPARE(decodedSize(path("idle.mp4"), &rotation), QSize(64, 64));
    QCOMPARE(rotation, 0);
    // The centre square: the stored left half was red, so the crop's left quarter still is.
    const std::optional<QImage> frame = VideoProcessor::generateThumbnail(path("idle.mp4"));
    QVERIFY(frame);
    QVERIFY(qRed(frame->pixel(4, 40)) > 200 && qGreen(frame->pixel(4, 40)) < 60);
}

void TestVideoProcessor::squareEnoughVideoIsCopied_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("copied");
    // A 100x92 picture counts as square enough and its file is copied byte for byte. A 100x90
    // picture is cropped to 90x90.
    QTest::newRow("difference 8") << QSize(100, 92) << true;
    QTest::newRow("difference 10") << QSize(100, 90) << false;
}

void TestVideoProcessor::squareEnoughVideoIsCopied()
{
    QFETCH(QSize, size);
    QFETCH(bool, copied);
    QVERIFY(MediaFixtures::writeMp4(path("near.mp4"), size.width(), size.height(), 2));
    Run run;
    run.process(path("near.mp4"), path("near-out.mp4"));
    QVERIFY(run.result->succeeded());

    QFile in(path("near.mp4"));
    QFile out(path("near-out.mp4"));
    QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll() == out.readAll(), copied);
    const int side = std::min(size.width(), size.height());
    QCOMPARE(decodedSize(path("near-out.mp4")), copied ? size : QSize(side, side));
    // Even a plain copy ends on the finalising stage.
    QCOMPARE(run.reports.last().stage, QStringLiteral("Finalizing..."));
}

void TestVideoProcessor::phoneVideoIsTurnedUprightBeforeCrop()
{
    // Stored 96x48 with a white top band and a 90° clockwise display matrix: upright, the band
    // is the right edge of a 48x96 picture, and the crop is its middle 48x48.
    QVERIFY(MediaFixtures::writeMp4(path("phone.mp4"), 96, 48, 3, 90));
    Run run;
    run.process(path("phone.mp4"), path("phone-out.mp4"));
    QVERIFY(run.result->succeeded());

    int rotation = -1;
    QCOMPARE(decodedSize(path("phone-out.mp4"), &rotation), QSize(48, 48));
    QCOMPARE(rotation, 0);
    const std::optional<QImage> frame = VideoProcessor::generateThumbnail(path("phone-out.mp4"));
    QVERIFY(frame);
    QVERIFY(qBlue(frame->pixel(45, 24)) > 200 && qRed(frame->pixel(45, 24)) > 200); // white band on the right
    QVERIFY(qBlue(frame->pixel(24, 24)) < 100);
}

void TestVideoProcessor::compressesOnlyAboveFiveMegabytes_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("compressed");
    // 5 MB is 5 × 1024 × 1024 = 5242880 bytes. The threshold is exclusive, so only the row one
    // byte above it compresses.
    QTest::newRow("exactly 5 MB") << qint64(5242880) << false;
    QTest::newRow("one byte more") << qint64(5242881) << true;
}

void TestVideoProcessor::compressesOnlyAboveFiveMegabytes()
{
    QFETCH(qint64, size);
    QFETCH(bool, compressed);
    QVERIFY(MediaFixtures::writeMp4(path("big.mp4"), 64, 48, 30));
    // The padded file is grown to exactly the requested size and still has to process successfully
    // below.
    QVERIFY(MediaFixtures::padMp4(path("big.mp4"), size));
    QCOMPARE(QFileInfo(path("big.mp4")).size(), size);

    Run run;
    run.process(path("big.mp4"), path("big-out.mp4"));
    QVERIFY(run.result->succeeded());
    // One pass compresses and crops: it shows as both steps, in their order, however quickly it ends.
    const QStringList order{QStringLiteral("Validating video..."), QStringLiteral("Compressing video..."),
                            QStringLiteral("Cropping to square..."), QStringLiteral("Finalizing...")};
    const QStringList stages = run.stages();
    QCOMPARE(stages.contains(order[1]), compressed);
    QCOMPARE(stages.last(), order.last());
    // Each distinct stage must come later in the order than the one before it, so no stage ever
    // goes back.
    for (qsizetype i = 1; i < stages.size(); ++i)
        QVERIFY(order.indexOf(stages[i]) > order.indexOf(stages[i - 1]));
    for (qsizetype i = 1; i < run.reports.size(); ++i)
        QVERIFY(run.reports[i].progress >= run.reports[i - 1].progress);
    QCOMPARE(decodedSize(path("big-out.mp4")), QSize(48, 48));
    // The output stays under 1 MB even though the input is 5 MB or more.
    QVERIFY(QFileInfo(path("big-out.mp4")).size() < 1024 * 1024);
    // Nothing is written but the output: no intermediate copy of a large video.
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void TestVideoProcessor::cutShortVideoKeepsWhatItHas()
{
    QVERIFY(MediaFixtures::writeMp4(path("long.mp4"), 96, 64, 30));
    QFile file(path("long.mp4"));
    // Cuts off the last 30% of the bytes, so the file ends in the middle of the stream.
    QVERIFY(file.resize(file.size() * 7 / 10));
    Run run;
    run.process(path("long.mp4"), path("long-out.mp4"));
    QVERIFY(run.result->succeeded());

    VideoDecoder decoder(path("long-out.mp4"));
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    int frames = 0;
    while (decoder.nextFrame())
        ++frames;
    // Some frames survive, but not all 30. The exact count depends on where the cut falls.
    QVERIFY2(frames > 5 && frames < 30, qPrintable(QString::number(frames)));
}

void TestVideoProcessor::convertsOtherCodecs_data()
{
    QTest::addColumn<QByteArray>("encoder");
    QTest::newRow("HEVC") << QByteArray("libx265");
    // Inputs in HEVC and VP9 must still come out decodable and cropped to 64x64.
    QTest::newRow("VP9") << QByteArray("libvpx-vp9");
}

void TestVideoProcessor::convertsOtherCodecs()
{
    QFETCH(QByteArray, encoder);
    QVERIFY(MediaFixtures::writeMp4(path("codec.mp4"), 96, 64, 2, 0, encoder.constData()));
    Run run;
    run.process(path("codec.mp4"), path("codec-out.mp4"));
    QVERIFY(run.result->succeeded());
    VideoDecoder decoder(path("codec-out.mp4"));
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    QCOMPARE(QSize(decoder.width(), decoder.height()), QSize(64, 64));
}

void TestVideoProcessor::failedCompressionEndsAtOnce()
{
    QVERIFY(MediaFixtures::writeMp4(path("large.mp4"), 64, 48, 3));
    // At 6 MB the file is above the threshold, so compression runs first, and that is where the
    // write fails.
    QVERIFY(MediaFixtures::padMp4(path("large.mp4"), 6 * 1024 * 1024));
    // An output folder that is a file: nothing can be written.
    TestFiles::write(path("not-a-folder"), "x");
    Run run;
    run.process(path("large.mp4"), path("not-a-folder/large-out.mp4"));

    QVERIFY(!run.result->succeeded());
    QCOMPARE(run.result->error->domain, QStringLiteral("FFmpeg"));
    // Said in words to act on, not in the libraries' own.
    QCOMPARE(run.result->error->description, QStringLiteral("The skin's folder cannot be written to."));
    // Progress still ends at 1.0 under the stage where the failure happened, and finalising is
    // never reached.
    QCOMPARE(run.reports.last().progress, 1.0);
    QCOMPARE(run.reports.last().stage, QStringLiteral("Compressing video..."));
    QVERIFY(!run.stages().contains(QStringLiteral("Finalizing...")));
}

void TestVideoProcessor::refusesWhatIsNoVideo_data()
{
    QTest::addColumn<QByteArray>("content");
    // An 8x8 red PNG encoded in memory, to be passed off as an MP4.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    // A valid MP4 whose first 200 bytes make up the truncated row.
    QVERIFY(MediaFixtures::writeMp4(path("source.mp4"), 64, 48, 3));
    QFile source(path("source.mp4"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray mp4 = source.readAll();
    QVERIFY(MediaFixtures::writeGif(path("source.gif"), 8, 8, {10}));
    QFile gif(path("source.gif"));
    QVERIFY(gif.open(QIODevice::ReadOnly));

    QTest::newRow("zero bytes") << QByteArray();
    QTest::newRow("text") << QByteArray("hello, this is not a video\n");
    QTest::newRow("PNG renamed") << png;
    QTest::newRow("GIF renamed") << gif.readAll();
    QTest::newRow("truncated MP4") << mp4.left(200);
    // A well-formed MP4 that holds sound but no video stream.
    QVERIFY(MediaFixtures::writeAudioOnlyMp4(path("sound.mp4")));
    QFile sound(path("sound.mp4"));
    QVERIFY(sound.open(QIODevice::ReadOnly));
    QTest::newRow("no video stream") << sound.readAll();
}

void TestVideoProcessor::refusesWhatIsNoVideo()
{
    QFETCH(QByteArray, content);
    // Every row's bytes go under the same .mp4 name, so only the content decides the outcome.
    TestFiles::write(path("bad.mp4"), content);
    Run run;
    run.process(path("bad.mp4"), path("bad-out.mp4"));

    QVERIFY(!run.result->succeeded());
    QCOMPARE(run.result->error->domain, QStringLiteral("VideoProcessor"));
    // All these refusals share the same domain, code 11 and the same description.
    QCOMPARE(run.result->error->code, 11);
    QCOMPARE(run.result->error->description, QStringLiteral("Invalid video file"));
    // Validation runs off the main thread, so the value may ease towards 0.1 meanwhile.
    QCOMPARE(run.reports.first().progress, 0.0);
    QCOMPARE(run.reports.last().progress, 1.0);
    QCOMPARE(run.stages(), QStringList{"Validating video..."});
    // A refused input leaves no output file behind.
    QVERIFY(!QFileInfo::exists(path("bad-out.mp4")));
}

void TestVideoProcessor::saysWhenAPictureIsTooSmall_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("description"); // empty: imported
    QTest::newRow("1 x 1") << QSize(1, 1) << QStringLiteral("Invalid video file: its picture is only 1 x 1 pixels");
    QTest::newRow("1 x 64") << QSize(1, 64) << QStringLiteral("Invalid video file: its picture is only 1 x 64 pixels");
    // 2 x 2 is accepted, while a side of 1 is refused with both sides named in the message.
    QTest::newRow("2 x 2") << QSize(2, 2) << QString();
}

void TestVideoProcessor::saysWhenAPictureIsTooSmall()
{
    QFETCH(QSize, size);
    QFETCH(QString, description);
    // 4:4:4, the one way H.264 stores a picture of odd sides.
    QVERIFY(MediaFixtures::writeColourClip(path("tiny.mp4"), size, Qt::red,
                                           {AVCOL_SPC_UNSPECIFIED, AVCOL_PRI_UNSPECIFIED, AVCOL_TRC_UNSPECIFIED,
                                            AVCOL_RANGE_UNSPECIFIED, AV_PIX_FMT_YUV444P}));
    Run run;
    run.process(path("tiny.mp4"), path("tiny-out.mp4"));

    // The import succeeds exactly when the row gives no description.
    QCOMPARE(run.result->succeeded(), description.isEmpty());
    if (!description.isEmpty()) {
        QCOMPARE(run.result->error->domain, QStringLiteral("VideoProcessor"));
        QCOMPARE(run.result->error->code, 11);
        QCOMPARE(run.result->error->description, description);
        QVERIFY(!QFileInfo::exists(path("tiny-out.mp4")));
    }
}

void TestVideoProcessor::followsNothingTheFileNames_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row is a text file named playlist.mp4 that points at other input: a concat script or
    // HLS playlist naming a FIFO, or a playlist naming a URL on the loopback server.
    QTest::newRow("concat script to a FIFO") << QByteArray("ffconcat version 1.0\nfile 'pipe.mp4'\n");
    QTest::newRow("HLS playlist to a FIFO")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\npipe.ts\n#EXT-X-ENDLIST\n");
    QTest::newRow("HLS playlist to a loopback server")
        << QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nhttp://127.0.0.1:PORT/cat.ts\n#EXT-X-ENDLIST\n");
}

void TestVideoProcessor::followsNothingTheFileNames()
{
    QFETCH(QByteArray, content);
    const QStringList pipes = {path("pipe.mp4"), path("pipe.ts")};
    for (const QString &pipe : pipes) {
        // The FIFOs persist in the shared folder between rows, so each is made only once.
        if (!QFileInfo::exists(pipe))
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    }
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // PORT is replaced with the port the server actually got.
    TestFiles::write(path("playlist.mp4"), content.replace("PORT", QByteArray::number(server.serverPort())));
    // A worker waiting on a FIFO is let go by a writer that comes and goes, so that the test
    // fails on the time it took instead of hanging.
    QTimer release;
    release.setSingleShot(true);
    connect(&release, &QTimer::timeout, [&pipes] {
        for (const QString &pipe : pipes) {
            // A non-blocking open for writing succeeds only while a reader holds the FIFO open.
            // Otherwise it fails, and nothing is done.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    release.start(5000);
    QElapsedTimer clock;
    clock.start();
    Run run;
    // The wait is 10 s, long enough that the 5 s release fires before the wait times out.
    run.process(path("playlist.mp4"), path("playlist-out.mp4"), 10000);

    // Finishing under 4 s means processing ended before the release at 5 s, so no FIFO was opened
    // and waited on.
    QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(run.result && !run.result->succeeded());
    QCOMPARE(run.result->error->description, QStringLiteral("Invalid video file"));
    // No connection reached the server, either before this point or within the next 200 ms.
    QVERIFY(!server.hasPendingConnections());
    QVERIFY(!server.waitForNewConnection(200));
}

void TestVideoProcessor::turnedOrStretchedSquaresComeOutUpright_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("pixelWidth"); // the pixels' aspect, pixelWidth:3
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<QString>("bandSide"); // where the picture's white top band shows upright
    // Covers turned squares, which keep their size, and 360x480 with 4:3 pixels, which shows as
    // 480x480. It also covers a turned full-HD clip, upright 1080x1920, cropped to 1080x1080.
    QTest::newRow("square turned a quarter") << QSize(200, 200) << 90 << 3 << QSize(200, 200) << "right";
    QTest::newRow("square turned half") << QSize(200, 200) << 180 << 3 << QSize(200, 200) << "bottom";
    QTest::newRow("4:3 pixels shown square") << QSize(360, 480) << 0 << 4 << QSize(480, 480) << "top";
    QTest::newRow("full-HD phone turned a quarter") << QSize(1920, 1080) << 90 << 3 << QSize(1080, 1080) << "right";
}

void TestVideoProcessor::turnedOrStretchedSquaresComeOutUpright()
{
    QFETCH(QSize, stored);
    QFETCH(int, rotation);
    QFETCH(int, pixelWidth);
    QFETCH(QSize, expected);
    QFETCH(QString, bandSide);
    const MediaFixtures::Clip clip{stored.width(), stored.height(), 3, rotation, 30, AVRational{pixelWidth, 3}, "libx264", {}};
    QVERIFY(MediaFixtures::writeClip(path("turned.mp4"), clip));
    Run run;
    run.process(path("turned.mp4"), path("turned-out.mp4"));
    QVERIFY(run.result->succeeded());

    VideoDecoder decoder(path("turned-out.mp4"));
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    QCOMPARE(QSize(decoder.width(), decoder.height()), expected);
    // The output is stored upright, with no rotation tag, and has square pixels.
    QCOMPARE(decoder.rotation(), 0);
    QCOMPARE(av_cmp_q(decoder.sampleAspectRatio(), AVRational{1, 1}), 0);
    const std::optional<QImage> frame = VideoProcessor::generateThumbnail(path("turned-out.mp4"));
    QVERIFY(frame);
    const int w = frame->width();
    const int h = frame->height();
    // Sample points sit three or four pixels inside the middle of each edge.
    const QMap<QString, QPoint> edges{{"top", {w / 2, 3}}, {"right", {w - 4, h / 2}}, {"bottom", {w / 2, h - 4}},
                                      {"left", {3, h / 2}}};
    const QMap<QString, QString> opposite{{"top", "bottom"}, {"right", "left"}, {"bottom", "top"}};
    const auto isWhite = [&frame](QPoint point) { return qGray(frame->pixel(point)) > 220; };
    // The band shows white on its side and not on the opposite side.
    QVERIFY(isWhite(edges.value(bandSide)));
    QVERIFY(!isWhite(edges.value(opposite.value(bandSide))));
}

void TestVideoProcessor::coloursComeOutAsBt709_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("primaries");
    QTest::addColumn<int>("transfer");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("format");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("highDynamicRange");
    const QColor orange(220, 120, 30);
    QTest::newRow("BT.709") << int(AVCOL_SPC_BT709) << int(AVCOL_PRI_BT709) << int(AVCOL_TRC_BT709)
                            << int(AVCOL_RANGE_MPEG) << int(AV_PIX_FMT_YUV420P) << orange << false;
    QTest::newRow("BT.601") << int(AVCOL_SPC_SMPTE170M) << int(AVCOL_PRI_SMPTE170M) << int(AVCOL_TRC_SMPTE170M)
                            << int(AVCOL_RANGE_MPEG) << int(AV_PIX_FMT_YUV420P) << orange << false;
    QTest::newRow("BT.601 full range") << int(AVCOL_SPC_BT470BG) << int(AVCOL_PRI_BT470BG) << int(AVCOL_TRC_SMPTE170M)
                                       << int(AVCOL_RANGE_JPEG) << int(AV_PIX_FMT_YUVJ420P) << orange << false;
    QTest::newRow("untagged") << int(AVCOL_SPC_UNSPECIFIED) << int(AVCOL_PRI_UNSPECIFIED)
                              << int(AVCOL_TRC_UNSPECIFIED) << int(AVCOL_RANGE_UNSPECIFIED) << int(AV_PIX_FMT_YUV420P)
                              << orange << false;
    // For the HLG row, a mid grey is used, and only its staying grey is checked, not an exact
    // value.
    QTest::newRow("10-bit HLG") << int(AVCOL_SPC_BT2020_NCL) << int(AVCOL_PRI_BT2020) << int(AVCOL_TRC_ARIB_STD_B67)
                                << int(AVCOL_RANGE_MPEG) << int(AV_PIX_FMT_YUV420P10LE) << QColor(128, 128, 128)
                                << true;
}

void TestVideoProcessor::coloursComeOutAsBt709()
{
    QFETCH(int, space);
    QFETCH(int, primaries);
    QFETCH(int, transfer);
    QFETCH(int, range);
    QFETCH(int, format);
    QFETCH(QColor, colour);
    QFETCH(bool, highDynamicRange);
    const MediaFixtures::ColourTags tags{AVColorSpace(space), AVColorPrimaries(primaries),
                                         AVColorTransferCharacteristic(transfer), AVColorRange(range),
                                         AVPixelFormat(format)};
    // When the encoder here cannot write the requested format, the row is skipped rather than
    // failed.
    if (!MediaFixtures::writeColourClip(path("colour.mp4"), QSize(128, 96), colour, tags))
        QSKIP("The H.264 encoder here cannot write such a clip");
    Run run;
    run.process(path("colour.mp4"), path("colour-out.mp4"));
    QVERIFY(run.result->succeeded());

    VideoDecoder decoder(path("colour-out.mp4"));
    QCOMPARE(decoder.open(), VideoDecoder::OpenResult::Opened);
    const AVCodecParameters &out = decoder.parameters();
    // Whatever came in, the output is 8-bit 4:2:0, tagged BT.709 in limited range.
    QCOMPARE(out.format, int(AV_PIX_FMT_YUV420P));
    QCOMPARE(out.color_space, AVCOL_SPC_BT709);
    QCOMPARE(out.color_primaries, AVCOL_PRI_BT709);
    QCOMPARE(out.color_trc, AVCOL_TRC_BT709);
    QCOMPARE(out.color_range, AVCOL_RANGE_MPEG);
    const std::optional<QImage> frame = VideoProcessor::generateThumbnail(path("colour-out.mp4"));
    QVERIFY(frame);
    const QColor shown = frame->pixelColor(frame->width() / 2, frame->height() / 2);
    if (highDynamicRange) {
        // Tone-mapped grey stays grey, neither black nor blown out.
        QVERIFY2(std::abs(shown.red() - shown.green()) <= 12 && std::abs(shown.blue() - shown.green()) <= 12,
                 qPrintable(shown.name()));
        QVERIFY2(shown.green() > 40 && shown.green() < 240, qPrintable(shown.name()));
        return;
    }
    for (const auto &[got, want] : {std::pair(shown.red(), colour.red()), std::pair(shown.green(), colour.green()),
                                     std::pair(shown.blue(), colour.blue())})
        QVERIFY2(std::abs(got - want) <= 8, qPrintable(shown.name() + QStringLiteral(" for ") + colour.name()));
}

QTEST_GUILESS_MAIN(TestVideoProcessor)
#include "TestVideoProcessor.moc"
