// A window that drags the files named on its command line when pressed, as a file manager does:
// the journeys drop files onto the application with it. It stands at (40, 40), 120 x 120, in
// magenta, so that a journey finds it on the screen, and turns yellow once its drag has begun.
//   purrview_desktop_drag_source FILE...
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {
class DragSource : public QWidget
{
public:
    explicit DragSource(QList<QUrl> urls)
        : m_urls(std::move(urls))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        setPalette(QPalette(Qt::yellow));
        repaint();
        auto *data = new QMimeData;
        data->setUrls(m_urls);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        setPalette(QPalette(Qt::magenta));
    }

private:
    QList<QUrl> m_urls;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &path : QApplication::arguments().mid(1))
        urls << QUrl::fromLocalFile(path);
    DragSource source(urls);
    source.setWindowTitle(QStringLiteral("Drag Source"));
    source.setPalette(QPalette(Qt::magenta));
    source.setAutoFillBackground(true);
    source.setGeometry(40, 40, 120, 120);
    source.show();
    return app.exec();
}
