// Saves a window, or a part of the X screen, as PNG, for the README's pictures
// (scripts/screenshots.sh). A window of its own depth (the transparent floating window) must be
// grabbed by its id: the screen's image leaves it undefined. A window is saved once it has drawn
// and its animations have had a moment to start: on a busy machine the first frame can take
// seconds, and a window grabbed before it is black.
//   purrview_screenshot out.png window-id
//   purrview_screenshot out.png x y width height
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QThread>

namespace {

constexpr int drawnWithinMs = 60000;
constexpr int settleMs = 3000;

// Before its first frame a window is one flat colour.
bool hasDrawn(const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

QPixmap grabDrawnWindow(QScreen &screen, WId window)
{
    QElapsedTimer waited;
    waited.start();
    while (!hasDrawn(screen.grabWindow(window).toImage()) && waited.elapsed() < drawnWithinMs)
        QThread::msleep(250);
    QThread::msleep(settleMs);
    return screen.grabWindow(window);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 && arguments.size() != 6) {
        QTextStream(stderr) << "usage: purrview_screenshot out.png (window-id | x y width height)" << Qt::endl;
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        QTextStream(stderr) << "no screen" << Qt::endl;
        return 1;
    }
    const QPixmap picture = arguments.size() == 3
                                ? grabDrawnWindow(*screen, WId(arguments[2].toULongLong(nullptr, 0)))
                                : screen->grabWindow(0, arguments[2].toInt(), arguments[3].toInt(),
                                                     arguments[4].toInt(), arguments[5].toInt());
    if (!picture.save(arguments[1])) {
        QTextStream(stderr) << "cannot write " << arguments[1] << Qt::endl;
        return 1;
    }
    return 0;
}
