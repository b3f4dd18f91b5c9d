// Cost and switch latency of the double-buffered video player, run by hand under Xvfb:
//   xvfb-run -a build/bench/bench/bench_video_player [seconds]
// 1. Playback cost: one looping 512x512 H.264 clip shown in a 200x200 window for `seconds`
//    (10 by default), process CPU time over wall time, against gst-launch-1.0 playbin playing
//    the same file into a synchronised fake sink; also the player alone, with no window.
// 2. Switch latency: from switchTo() of a new clip to the first window frame that shows it,
//    median over 50 switches.
#include "skins/Mp4Encoder.h"
#include "window/VideoPlayerManager.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/resource.h>

#include <algorithm>
#include <vector>

Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

namespace {
QTextStream out(stdout);

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A clip with moving content, so that decoding costs what a real cat clip costs.
bool writeClip(const QString &path, int frames, QColor colour)
{
    Mp4Encoder encoder(path);
    if (!encoder.open(512, 512, 30))
        return false;
    for (int i = 0; i < frames; ++i) {
        QImage image(512, 512, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(256 + 180 * std::sin(i / 15.0), 256 + 180 * std::cos(i / 20.0)), 60, 60);
        painter.end();
        if (!encoder.addImage(image))
            return false;
    }
    return encoder.finish();
}

double playbinFloor(const QString &path, int seconds)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    QProcess::execute(QStringLiteral("gst-launch-1.0"),
                      {QStringLiteral("-q"), QStringLiteral("playbin"),
                       QStringLiteral("uri=") + QUrl::fromLocalFile(path).toString(),
                       QStringLiteral("video-sink=fakesink sync=true"), QStringLiteral("audio-sink=fakesink")});
    const double elapsed = double(wall.elapsed()) / 1000.0;
    if (elapsed < seconds * 0.9)
        out << "playbin ended early: " << elapsed << " s" << Qt::endl;
    return (cpuSeconds(RUSAGE_CHILDREN) - before) / elapsed;
}

void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void waitFor(const bool &condition)
{
    while (!condition)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// CPU time of this process per second of wall time while the manager plays for `seconds`.
double playbackCost(VideoPlayerManager &manager, const QString &clip, int seconds)
{
    bool shown = false;
    const auto connection = QObject::connect(&manager, &VideoPlayerManager::activePlayerIndexChanged,
                                             [&shown] { shown = true; });
    manager.switchTo(QUrl::fromLocalFile(clip));
    waitFor(shown);
    QObject::disconnect(connection);
    const double before = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    return (cpuSeconds(RUSAGE_SELF) - before) / (double(wall.elapsed()) / 1000.0);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    QTemporaryDir dir;
    const QString main = dir.filePath(QStringLiteral("main.mp4"));
    const QStringList others{dir.filePath(QStringLiteral("a.mp4")), dir.filePath(QStringLiteral("b.mp4"))};
    if (!writeClip(main, seconds * 30, Qt::darkCyan) || !writeClip(others[0], 60, Qt::darkRed)
        || !writeClip(others[1], 60, Qt::darkBlue)) {
        out << "could not write the clips" << Qt::endl;
        return 1;
    }

    const double floor = playbinFloor(main, seconds);
    double alone = 0;
    {
        // No view tells it its size: the size one would.
        VideoPlayerManager manager;
        manager.setFrameShape(QSize(200, 200), 0);
        alone = playbackCost(manager, main, seconds);
    }

    VideoPlayerManager manager;
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    component.setData("import Purrview.Window\nVideoPlayerView { width: 200; height: 200 }", QUrl());
    auto *item = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("manager"), QVariant::fromValue(&manager)}}));
    if (!item) {
        out << "could not make the view: " << component.errorString() << Qt::endl;
        return 1;
    }
    view.setContent(QUrl(), &component, item);
    view.resize(200, 200);
    view.show();
    const double shown = playbackCost(manager, main, seconds);
    out << QStringLiteral("playbin floor: %1 CPU s per s").arg(floor, 0, 'f', 3) << Qt::endl
        << QStringLiteral("player alone:  %1 CPU s per s, ratio %2").arg(alone, 0, 'f', 3).arg(alone / floor, 0, 'f', 2)
        << Qt::endl
        << QStringLiteral("in a window:   %1 CPU s per s, ratio %2 (goal <= 1.5)")
               .arg(shown, 0, 'f', 3)
               .arg(shown / floor, 0, 'f', 2)
        << Qt::endl;

    // Switch latency: the first window frame after the roles changed shows the new clip.
    std::vector<double> latencies;
    std::vector<double> swaps;
    QElapsedTimer sinceRequest;
    bool switched = false;
    QObject::connect(&manager, &VideoPlayerManager::activePlayerIndexChanged, &app, [&] {
        switched = true;
        swaps.push_back(double(sinceRequest.nsecsElapsed()) / 1e6);
    });
    for (int i = 0; i < 50; ++i) {
        switched = false;
        bool onScreen = false;
        const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, &app, [&] {
            if (switched && !onScreen) {
                onScreen = true;
                latencies.push_back(double(sinceRequest.nsecsElapsed()) / 1e6);
            }
        });
        sinceRequest.start();
        manager.switchTo(QUrl::fromLocalFile(others[i % 2]));
        waitFor(onScreen);
        QObject::disconnect(connection);
        spin(100);
    }
    out << QStringLiteral("switch latency: median %1 ms, worst %2 ms over %3 switches (goal < 100 ms); "
                          "roles changed after a median %4 ms")
               .arg(median(latencies), 0, 'f', 1)
               .arg(*std::max_element(latencies.begin(), latencies.end()), 0, 'f', 1)
               .arg(latencies.size())
               .arg(median(swaps), 0, 'f', 1)
        << Qt::endl;
    return 0;
}
