/*
 * Chooses between Qt Quick's OpenGL and software scene graphs before any window exists. apply()
 * gathers the environment, the device folder and a probe in a child process, and passes them to
 * decide(). When the program runs as that child, isProbe() is true and runProbe() does all its
 * work: it prints the renderer's name and exits.
 */
#include "SceneGraphChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QQuickWindow>

#include <cstdio>

namespace {
// Long enough for a cold start of the driver, short enough that a hung one costs little.
constexpr int ProbeTimeoutMs = 3000;
// Marks the renderer's line, so that any other text the child prints is ignored.
const QString RendererPrefix = QStringLiteral("renderer: ");
} // namespace

bool SceneGraphChoice::isProbe()
{
    return qEnvironmentVariableIsSet(ProbeVariable);
}

int SceneGraphChoice::runProbe(int &argc, char **argv)
{
    // An offscreen surface is enough to make a context current and query the driver, without a
    // window.
    QGuiApplication app(argc, argv);
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return EXIT_FAILURE;
    const auto *renderer = reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    if (!renderer)
        return EXIT_FAILURE;
    std::printf("%s%s\n", RendererPrefix.toUtf8().constData(), renderer);
    context.doneCurrent();
    return EXIT_SUCCESS;
}

// The child runs only when a GPU device exists and no variable decides already.
SceneGraphChoice::Choice SceneGraphChoice::apply()
{
    const Choice choice = decide(QProcessEnvironment::systemEnvironment(), QStringLiteral("/dev"),
                                 &SceneGraphChoice::probeInChild);
    // Only the software choice is set. For OpenGL and Environment, Qt keeps its own default and
    // whatever the environment says.
    if (choice == Choice::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return choice;
}

SceneGraphChoice::Choice SceneGraphChoice::decide(const QProcessEnvironment &environment, const QString &devices,
                                                  const std::function<std::optional<QString>()> &probe)
{
    // Any non-empty value in these variables wins, even one that names the software backend. A
    // variable that is set but empty counts as unset.
    for (const char *name : {"QSG_RHI_BACKEND", "QT_QUICK_BACKEND", "QMLSCENE_DEVICE"}) {
        if (!environment.value(QString::fromLatin1(name)).isEmpty())
            return Choice::Environment;
    }
    // Without a DRM or NVIDIA device no driver can be hardware, so no child is started.
    if (!hasGpuDevice(devices))
        return Choice::Software;
    const std::optional<QString> renderer = probe();
    // A failed probe counts as software. A name containing "llvmpipe" also gives Software, while
    // any other name gives OpenGL.
    return !renderer || isSoftwareRasteriser(*renderer) ? Choice::Software : Choice::OpenGL;
}

bool SceneGraphChoice::isSoftwareRasteriser(const QString &renderer)
{
    // Substring matches, ignoring case, since drivers put versions and details around these names.
    for (const char *name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"}) {
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool SceneGraphChoice::hasGpuDevice(const QString &devices)
{
    // Mesa's hardware drivers open a DRM node; NVIDIA's own driver its control device.
    const QDir dri(devices + QStringLiteral("/dri"));
    // QDir::System is needed because device nodes are not regular files.
    return !dri.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System | QDir::Files).isEmpty()
        || QFileInfo::exists(devices + QStringLiteral("/nvidiactl"));
}

std::optional<QString> SceneGraphChoice::probeInChild()
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ProbeVariable), QStringLiteral("1"));
    probe.setProcessEnvironment(environment);
    // Only standard output is parsed; the child's error output is thrown away.
    probe.setProcessChannelMode(QProcess::SeparateChannels);
    probe.setStandardErrorFile(QProcess::nullDevice());
    // The platform this copy runs on: its choice is no longer in the environment.
    probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-platform"), QGuiApplication::platformName()});
    if (!probe.waitForFinished(ProbeTimeoutMs)) {
        // A hung child is killed and then reaped before giving up.
        probe.kill();
        probe.waitForFinished();
        return std::nullopt;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != EXIT_SUCCESS)
        return std::nullopt;
    // The first line that carries the prefix gives the name, trimmed of the line ending.
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(RendererPrefix))
            return line.mid(RendererPrefix.size()).trimmed();
    }
    return std::nullopt;
}
