#include "QmlModuleImports.h"
#include "QuickItems.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    g_previousHandler(type, context, message);
}
} // namespace

// Every view and dialog of the program is made from the QML modules installed on this machine.
// A module that the system lacks (one that a Qt module loads only when a dialog opens included)
// fails here, in the configuration users run, instead of crashing in the user's hands.
class TestProgramViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void everyViewCompiles_data();
    void everyViewCompiles();
    void creatorOpensItsFileDialog();
};

void TestProgramViews::initTestCase()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    g_previousHandler = qInstallMessageHandler(collectWarnings);
}

void TestProgramViews::init()
{
    g_warnings.clear();
}

void TestProgramViews::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void TestProgramViews::everyViewCompiles_data()
{
    QTest::addColumn<QString>("path");
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QLatin1String("/Purrview/")))
            continue;
        QTest::newRow(qPrintable(path.section(u'/', -2))) << path;
        ++count;
    }
    QVERIFY2(count > 0, "no views found in the resources");
}

void TestProgramViews::everyViewCompiles()
{
    QFETCH(QString, path);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(u'\n')));
}

void TestProgramViews::creatorOpensItsFileDialog()
{
    QQmlEngine engine;
    const std::unique_ptr<QQuickWindow> creator = showQmlWindow(engine, "import Purrview.SkinUi\nCustomSkinCreatorView {}");
    QVERIFY(creator);
    QQuickItem *tile = itemsNamed(creator->contentItem(), QStringLiteral("idleTile")).value(0);
    QVERIFY(tile);
    QQuickItem *zone = itemsNamed(tile, QStringLiteral("dropZone")).value(0);
    const QImage before = creator->grabWindow();

    QTest::mouseClick(creator.get(), Qt::LeftButton, {}, zone->mapToScene(QPointF(zone->width() / 2, 40)).toPoint());
    QObject *dialog = tile->findChild<QObject *>(QStringLiteral("fileDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Select a video file for Idle State"));
    // The dialog is drawn over the creator: the middle of the window changes, once its opening
    // transition has run, however slow the machine.
    QImage after;
    const auto changed = [&] {
        after = creator->grabWindow();
        int count = 0;
        for (int y = 200; y < 500; y += 10) {
            for (int x = 100; x < 500; x += 10)
                count += before.pixel(x, y) != after.pixel(x, y);
        }
        return count;
    };
    QTRY_VERIFY2(changed() > 600, qPrintable(QString::number(changed())));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(u'\n')));
    if (const QString folder = qEnvironmentVariable("PURRVIEW_RENDER_DIR"); !folder.isEmpty())
        after.save(QDir(folder).filePath(QStringLiteral("creator-file-dialog.png")));

    QMetaObject::invokeMethod(dialog, "reject");
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

QTEST_MAIN(TestProgramViews)
#include "TestProgramViews.moc"
