/*
 * Checks SceneGraphChoice::decide, which takes the process environment, a device folder and a
 * probe that returns the OpenGL renderer name or nothing. A software rasteriser, or no OpenGL at
 * all, yields Software, while real and virtual GPUs yield OpenGL. A non-empty Quick backend
 * variable yields Environment without calling the probe. A device folder without a render node
 * yields Software, also without calling the probe. initTestCase builds both device folders inside
 * one temporary directory that the whole test case shares.
 */
#include "SceneGraphChoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSceneGraphChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void softwareOnlyWhereOpenGLIsARasteriser_data();
    void softwareOnlyWhereOpenGLIsARasteriser();
    void explicitChoiceInTheEnvironmentWins_data();
    void explicitChoiceInTheEnvironmentWins();
    void withoutAGpuDeviceNothingIsAsked_data();
    void withoutAGpuDeviceNothingIsAsked();

private:
    // Device folders: one with a GPU's render node, one without any GPU.
    QTemporaryDir m_folder;
    QString m_gpu;
    QString m_none;
};

using Choice = SceneGraphChoice::Choice;

void TestSceneGraphChoice::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // m_gpu holds a dri folder with a render node; m_none holds only an input folder, so it has a
    // device folder but no GPU.
    m_gpu = m_folder.filePath(QStringLiteral("gpu"));
    m_none = m_folder.filePath(QStringLiteral("none"));
    QVERIFY(QDir().mkpath(m_gpu + QStringLiteral("/dri")));
    // QDir().mkpath works from the current folder, but these paths are absolute, taken from the
    // temporary directory.
    QVERIFY(QDir().mkpath(m_none + QStringLiteral("/input")));
    // Stands in for the device node; only its name is looked at.
    QFile node(m_gpu + QStringLiteral("/dri/renderD128"));
    // Opening for writing creates the empty file; it is closed when node leaves scope.
    QVERIFY(node.open(QIODevice::WriteOnly));
}

void TestSceneGraphChoice::softwareOnlyWhereOpenGLIsARasteriser_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<bool>("opengl");
    // Choice must be known to the meta-type system to sit in a data column, as the using alias
    // above it lets it be named here.
    QTest::addColumn<Choice>("choice");
    // The llvmpipe, softpipe and classic swrast names are the rasterisers that must give Software.
    QTest::newRow("Xvfb, llvmpipe") << QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)") << true << Choice::Software;
    QTest::newRow("softpipe") << QStringLiteral("softpipe") << true << Choice::Software;
    QTest::newRow("classic swrast") << QStringLiteral("Software Rasterizer") << true << Choice::Software;
    // A probe that returns nothing counts as no OpenGL and gives Software.
    QTest::newRow("no OpenGL at all") << QString() << false << Choice::Software;
    QTest::newRow("Intel") << QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << true << Choice::OpenGL;
    // This renderer also names LLVM but is a real GPU, so the match cannot rest on "LLVM" alone.
    QTest::newRow("AMD") << QStringLiteral("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)") << true
                         << Choice::OpenGL;
    QTest::newRow("NVIDIA") << QStringLiteral("NVIDIA GeForce RTX 3060/PCIe/SSE2") << true << Choice::OpenGL;
    // A virtual GPU that names an Intel part is accepted as OpenGL.
    QTest::newRow("virtual GPU") << QStringLiteral("virgl (Intel(R) UHD Graphics)") << true << Choice::OpenGL;
}

void TestSceneGraphChoice::softwareOnlyWhereOpenGLIsARasteriser()
{
    QFETCH(QString, renderer);
    QFETCH(bool, opengl);
    QFETCH(Choice, choice);
    // The probe reports the row's renderer, or nothing when the row has no OpenGL.
    const auto probe = [&]() -> std::optional<QString> { return opengl ? std::optional(renderer) : std::nullopt; };
    // With an empty environment and the folder holding a render node, the renderer alone decides.
    QCOMPARE(SceneGraphChoice::decide(QProcessEnvironment(), m_gpu, probe), choice);
}

void TestSceneGraphChoice::explicitChoiceInTheEnvironmentWins_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Choice>("choice");
    QTest::newRow("graphics API") << QStringLiteral("QSG_RHI_BACKEND") << QStringLiteral("opengl") << Choice::Environment;
    QTest::newRow("Quick backend") << QStringLiteral("QT_QUICK_BACKEND") << QStringLiteral("software") << Choice::Environment;
    QTest::newRow("older name") << QStringLiteral("QMLSCENE_DEVICE") << QStringLiteral("softwarecontext") << Choice::Environment;
    // A variable that is set but empty does not count as a choice, so the probe runs and llvmpipe
    // gives Software.
    QTest::newRow("set but empty") << QStringLiteral("QT_QUICK_BACKEND") << QString() << Choice::Software;
}

void TestSceneGraphChoice::explicitChoiceInTheEnvironmentWins()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(Choice, choice);
    QProcessEnvironment environment;
    environment.insert(variable, value);
    bool probed = false;
    const auto probe = [&]() -> std::optional<QString> {
        probed = true;
        return QStringLiteral("llvmpipe");
    };
    QCOMPARE(SceneGraphChoice::decide(environment, m_gpu, probe), choice);
    // Nothing is started to ask the driver when the environment has chosen.
    QCOMPARE(probed, choice != Choice::Environment);
}

void TestSceneGraphChoice::withoutAGpuDeviceNothingIsAsked_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("probed");
    QTest::newRow("a render node") << QStringLiteral("gpu") << true;
    // Neither a folder without dri nor a path that doesn't exist leads to the probe, and both give
    // Software.
    QTest::newRow("no GPU device") << QStringLiteral("none") << false;
    QTest::newRow("no device folder") << QStringLiteral("missing") << false;
}

// A container or a virtual machine without a GPU can only rasterise in software: the program
// starts without waiting for a child process to say so.
void TestSceneGraphChoice::withoutAGpuDeviceNothingIsAsked()
{
    QFETCH(QString, folder);
    QFETCH(bool, probed);
    bool asked = false;
    const auto probe = [&]() -> std::optional<QString> {
        asked = true;
        return QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    };
    // The probe names a hardware GPU, so where it is asked the answer is OpenGL.
    QCOMPARE(SceneGraphChoice::decide(QProcessEnvironment(), m_folder.filePath(folder), probe),
             probed ? Choice::OpenGL : Choice::Software);
    QCOMPARE(asked, probed);
}

QTEST_GUILESS_MAIN(TestSceneGraphChoice)
#include "TestSceneGraphChoice.moc"
