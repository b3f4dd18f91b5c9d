#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

// Which Qt Quick scene graph the windows use. Where the OpenGL driver is a software rasteriser
// (llvmpipe, softpipe: Xvfb, virtual machines, remote desktops), Qt Quick's software scene graph
// draws the same for less CPU and without the rasteriser's threads and memory; real GPUs keep
// OpenGL. The renderer is asked in a short-lived child process of this program, since a probe in
// this one would leave the driver loaded. An explicit choice in the environment always wins.
class SceneGraphChoice
{
public:
    enum class Choice { Environment, OpenGL, Software };

    // Set in the child process's environment: it only prints the renderer's name and ends.
    static constexpr char ProbeVariable[] = "PURRVIEW_PROBE_OPENGL_RENDERER";

    // True in the child process that probes the renderer.
    static bool isProbe();
    // The child process's whole work; the exit status of the program.
    static int runProbe(int &argc, char **argv);

    // Probes and applies the choice; call after the application object exists and before the
    // first window.
    static Choice apply();

    // The choice for `environment`, whether the machine has a GPU device (`devices`: the folder
    // that holds "dri" and "nvidiactl") and the renderer `probe` names (none: no OpenGL).
    static Choice decide(const QProcessEnvironment &environment, const QString &devices,
                         const std::function<std::optional<QString>()> &probe);
    static bool isSoftwareRasteriser(const QString &renderer);

private:
    static bool hasGpuDevice(const QString &devices);
    static std::optional<QString> probeInChild();
};
