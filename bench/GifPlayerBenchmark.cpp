// Memory and CPU of GIF cats, run by hand under Xvfb:
//   xvfb-run -a build/bench/bench/bench_gif_player [seconds]
// A 400x400 GIF of 200 frames (20 ms each) shown in 1 and in 4 views of 200x200 for `seconds`
// (8 by default, two loops), each case in a fresh process: the resident memory it adds over the
// same process with no view, and the CPU time per second of playing. Side by side with Qt's own
// AnimatedImage, which holds every frame at the canvas size in each view.
#include "skins/GifWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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

#include <cmath>

Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

namespace {
QTextStream out(stdout);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toDouble() * 4096 / (1024 * 1024);
}

void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A moving ball on a shaded ground, so that frames differ as a drawn cat's do.
bool writeGif(const QString &path)
{
    GifWriter writer(path);
    if (!writer.open(400, 400, GifWriter::InfiniteLoop))
        return false;
    for (int i = 0; i < 200; ++i) {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(QColor(200, 230, 210));
        QPainter painter(&image);
        painter.setBrush(QColor(240, 150, 60));
        painter.drawEllipse(QPointF(200 + 120 * std::sin(i / 15.0), 200 + 120 * std::cos(i / 20.0)), 70, 70);
        painter.end();
        if (!writer.addFrame(image, 2))
            return false;
    }
    return writer.finish();
}

// One case, in this process: `views` players of `player` showing `path`.
int runCase(const QString &player, int views, const QString &path, int seconds)
{
    QQuickView window;
    window.engine()->addImportPath(QStringLiteral("qrc:/"));
    window.setGeometry(0, 0, 200 * views, 200);
    window.show();
    spin(500);
    const double baseline = residentMegabytes();
    const QString url = QUrl::fromLocalFile(path).toString();
    QString qml = QStringLiteral("import QtQuick\nimport Purrview.Window\nRow {\n");
    for (int i = 0; i < views; ++i) {
        if (player == QLatin1String("AnimatedImage"))
            qml += QStringLiteral("AnimatedImage { width: 200; height: 200; fillMode: Image.PreserveAspectFit; source: \"%1\" }\n").arg(url);
        else
            qml += QStringLiteral("GIFPlayerView { width: 200; height: 200; url: \"%1\" }\n").arg(url);
    }
    qml += QStringLiteral("}\n");
    QQmlComponent component(window.engine());
    component.setData(qml.toUtf8(), QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        out << component.errorString() << Qt::endl;
        return 1;
    }
    root->setParentItem(window.contentItem());
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    double peak = 0;
    while (wall.elapsed() < seconds * 1000) {
        spin(250);
        peak = std::max(peak, residentMegabytes());
    }
    const double cpu = (cpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
    out << QString::asprintf("%.1f %.1f %.3f", residentMegabytes() - baseline, peak - baseline, cpu) << Qt::endl;
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("--case"))
        return runCase(arguments.value(2), arguments.value(3).toInt(), arguments.value(4), arguments.value(5).toInt());

    const int seconds = arguments.size() > 1 ? std::max(2, arguments.value(1).toInt()) : 8;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cat.gif"));
    if (!writeGif(path)) {
        out << "could not write the GIF" << Qt::endl;
        return 1;
    }
    out << "400x400 GIF, 200 frames, in views of 200x200, " << seconds << " s each" << Qt::endl;
    out << "player          views  added MB  peak MB  per view MB  CPU s/s" << Qt::endl;
    for (const int views : {1, 4}) {
        for (const QString &player : {QStringLiteral("AnimatedImage"), QStringLiteral("GIFPlayerView")}) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--case"), player, QString::number(views), path, QString::number(seconds)});
            child.waitForFinished(-1);
            const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
            const double added = figures.value(0).toDouble();
            out << QString::asprintf("%-15s %5d  %8.1f  %7.1f  %11.1f  %7.3f", qPrintable(player), views, added,
                                     figures.value(1).toDouble(), added / views, figures.value(2).toDouble())
                << Qt::endl;
        }
    }
    return 0;
}
