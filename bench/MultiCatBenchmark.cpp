// Cost of the floating window's content with many video sessions, run by hand under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_multi_cat [seconds] [rounds]
// The window content in a window of its own, with the application's own services (made by
// AppDelegate, so that each new session gets the next bundled skin, as users see it) fed by
// session files, in the horizontal bar at window size 200: 1 session (the single cat), 3 and 4
// sessions in a window as wide as their bar, and 10 sessions in a window three tiles wide. For
// each, after a warm-up, CPU time per wall second of this process and of the X server over
// `seconds` (20 by default), and this process's resident memory. Each case runs in a fresh process
// of its own (this program, started again with `--case N`): memory that an earlier case's players
// left to the allocator is never counted against a later case. The cases take turns for `rounds`
// rounds (3 by default), so that a change in the machine's load falls on all of them alike; each
// case's figures are the means of its rounds. bench/app_cost.py --case sessions measures the
// real program with session files the same way.
#include "app/AppDelegate.h"
#include "platform/SceneGraphChoice.h"
#include "status/MultiSessionManager.h"
#include "status/PreferencesManager.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTextStream>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

Q_IMPORT_QML_PLUGIN(Purrview_AppPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)

namespace {
QTextStream out(stdout);

constexpr int WarmUpSeconds = 5;
// Starts the line on which a case's process reports its figures.
constexpr char ResultTag[] = "case-cost";
constexpr double WindowSize = 200;
// A bar of three tiles of 200 with their gaps and margins: a fourth tile starts just past it.
constexpr int ThreeTilesWide = 8 + 3 * (200 + 8);

struct Case {
    int sessions;
    // The window's width; none for the content's own.
    std::optional<int> width;
};

struct Cost {
    int playing = 0;
    double process = 0;
    double server = 0;
    double rssMegabytes = 0;
    double sum() const { return process + server; }
};

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The X server of our display: the Xvfb process whose command line names it.
std::optional<qint64> xServerPid()
{
    const QString display = qEnvironmentVariable("DISPLAY").section(QLatin1Char('.'), 0, 0);
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!isPid || !file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = file.readAll().split('\0');
        if (!arguments.isEmpty() && arguments.first().endsWith("Xvfb") && arguments.contains(display.toUtf8()))
            return pid;
    }
    return std::nullopt;
}

// User plus system time of a process from /proc/<pid>/stat (fields 14 and 15, after the name).
double serverSeconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double residentMegabytes()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.simplified().split(' ').at(1).toDouble() / 1024;
    }
    return 0;
}

void spin(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void writeSession(int index)
{
    const QString id = QStringLiteral("session-%1").arg(index);
    const QString status = index % 2 ? QStringLiteral("working") : QStringLiteral("idle");
    QFile file(QDir::homePath() + QStringLiteral("/.purrview/sessions/") + id + QStringLiteral(".json"));
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral(R"({"session_id":"%1","status":"%2","cwd":"/home/me/project-%3","timestamp":"%4"})")
                   .arg(id, status)
                   .arg(index)
                   .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate))
                   .toUtf8());
}

bool waitForSessions(int count)
{
    QElapsedTimer waited;
    waited.start();
    while (MultiSessionManager::shared().instanceCount() != count) {
        if (waited.elapsed() > 10000)
            return false;
        spin(50);
    }
    return true;
}

// The session tiles whose player runs: those the bar has in view.
int tilesInView(QQuickItem *item)
{
    int count = item->objectName() == QStringLiteral("instanceCatView") && item->property("inView").toBool();
    for (QQuickItem *child : item->childItems())
        count += tilesInView(child);
    return count;
}

std::optional<Cost> measure(const Case &which, qint64 server, int seconds)
{
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(view.engine());
    component.setData("import Purrview.Window\nMultiCatContainerView {}", QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        out << "could not make the content: " << component.errorString() << Qt::endl;
        return std::nullopt;
    }
    // Sized before the content is laid out, as a window capped to the screen would be from the start.
    const int naturalWidth = int(item->implicitWidth());
    view.resize(which.width ? std::min(*which.width, naturalWidth) : naturalWidth, int(item->implicitHeight()));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setContent(QUrl(), &component, item);
    view.show();
    spin(WarmUpSeconds * 1000);

    Cost cost;
    cost.playing = which.sessions == 1 ? 1 : tilesInView(item);
    const double processBefore = processSeconds();
    const double serverBefore = serverSeconds(server);
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    const double elapsed = double(wall.elapsed()) / 1000;
    cost.process = (processSeconds() - processBefore) / elapsed;
    cost.server = (serverSeconds(server) - serverBefore) / elapsed;
    cost.rssMegabytes = residentMegabytes();
    return cost;
}

// Runs one case in this process and writes its figures on one line for the parent.
int runCase(const Case &which, int seconds)
{
    const std::optional<qint64> server = xServerPid();
    if (!server) {
        out << "no Xvfb for DISPLAY " << qEnvironmentVariable("DISPLAY") << ": run under xvfb-run" << Qt::endl;
        return 1;
    }
    AppDelegate delegate;
    if (!delegate.launch())
        return 1;
    PreferencesManager::shared().setWindowSize(WindowSize);
    PreferencesManager::shared().setLayoutMode(LayoutMode::HorizontalBar);
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.purrview/sessions"));
    MultiSessionManager::shared().setMultiInstanceEnabled(true);
    MultiSessionManager::shared().startMonitoring();
    for (int index = 0; index < which.sessions; ++index)
        writeSession(index);
    if (!waitForSessions(which.sessions)) {
        out << "the sessions did not come in" << Qt::endl;
        return 1;
    }
    const std::optional<Cost> cost = measure(which, *server, seconds);
    if (!cost)
        return 1;
    out << ResultTag << ' ' << cost->playing << ' ' << cost->process << ' ' << cost->server << ' '
        << cost->rssMegabytes << Qt::endl;
    return 0;
}

// Runs one case in a child process and reads its figures; passes on the child's output if it failed.
std::optional<Cost> caseInChild(int index, int seconds)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::number(seconds), QStringLiteral("--case"), QString::number(index)});
    child.waitForFinished(-1);
    const QByteArray output = child.readAllStandardOutput();
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 5 && fields.at(0) == ResultTag) {
            return Cost{fields.at(1).toInt(), fields.at(2).toDouble(), fields.at(3).toDouble(),
                        fields.at(4).toDouble()};
        }
    }
    out << output;
    return std::nullopt;
}
} // namespace

int main(int argc, char *argv[])
{
    if (SceneGraphChoice::isProbe())
        return SceneGraphChoice::runProbe(argc, argv);
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int seconds = arguments.size() > 1 ? arguments.at(1).toInt() : 20;
    const QList<Case> cases = {{1, std::nullopt}, {3, std::nullopt}, {4, std::nullopt}, {10, ThreeTilesWide}};
    if (arguments.size() > 3 && arguments.at(2) == QStringLiteral("--case")) {
        // The scene graph the program itself would choose.
        SceneGraphChoice::apply();
        return runCase(cases.at(arguments.at(3).toInt()), seconds);
    }

    const int rounds = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 3;
    QList<Cost> costs(cases.size());
    for (int round = 0; round < rounds; ++round) {
        for (int index = 0; index < cases.size(); ++index) {
            const std::optional<Cost> cost = caseInChild(index, seconds);
            if (!cost)
                return 1;
            costs[index].playing = cost->playing;
            costs[index].process += cost->process / rounds;
            costs[index].server += cost->server / rounds;
            costs[index].rssMegabytes += cost->rssMegabytes / rounds;
            out << QStringLiteral("round %1: %2 sessions %3 CPU-s/s %4 MB")
                       .arg(round + 1)
                       .arg(cases.at(index).sessions)
                       .arg(cost->sum(), 0, 'f', 3)
                       .arg(cost->rssMegabytes, 0, 'f', 1)
                << Qt::endl;
        }
    }
    for (int index = 0; index < cases.size(); ++index) {
        const Cost &cost = costs.at(index);
        out << QStringLiteral("%1 sessions, %2 playing: process %3 + X server %4 = %5 CPU-s/s, RSS %6 MB")
                   .arg(cases.at(index).sessions, 2)
                   .arg(cost.playing, 2)
                   .arg(cost.process, 0, 'f', 3)
                   .arg(cost.server, 0, 'f', 3)
                   .arg(cost.sum(), 0, 'f', 3)
                   .arg(cost.rssMegabytes, 0, 'f', 1)
            << Qt::endl;
    }
    const Cost &one = costs.at(0);
    const Cost &three = costs.at(1);
    const Cost &four = costs.at(2);
    const Cost &ten = costs.at(3);
    out << QStringLiteral("four against one: %1 (goal <= 3)").arg(four.sum() / one.sum(), 0, 'f', 2) << Qt::endl
        << QStringLiteral("ten with three in view against three: %1 (goal <= 1.2)")
               .arg(ten.sum() / three.sum(), 0, 'f', 2)
        << Qt::endl
        << QStringLiteral("memory per extra session: %1 MB from 1 to 4, %2 MB from 1 to 10 (goal <= 15)")
               .arg((four.rssMegabytes - one.rssMegabytes) / 3, 0, 'f', 1)
               .arg((ten.rssMegabytes - one.rssMegabytes) / 9, 0, 'f', 1)
        << Qt::endl;
    return 0;
}
