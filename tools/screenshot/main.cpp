// Saves a window, or a part of the X screen, as PNG, for the README's pictures
// (scripts/screenshots.sh). A window of its own depth (the transparent floating window) must be
// grabbed by its id: the screen's image leaves it undefined.
//   purrview_screenshot out.png window-id
//   purrview_screenshot out.png x y width height
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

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
                                ? screen->grabWindow(WId(arguments[2].toULongLong(nullptr, 0)))
                                : screen->grabWindow(0, arguments[2].toInt(), arguments[3].toInt(),
                                                     arguments[4].toInt(), arguments[5].toInt());
    if (!picture.save(arguments[1])) {
        QTextStream(stderr) << "cannot write " << arguments[1] << Qt::endl;
        return 1;
    }
    return 0;
}
