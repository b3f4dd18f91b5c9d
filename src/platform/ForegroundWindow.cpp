/*
 * Brings a window of ours to the front. It sets stay-on-top only while another visible stay-on-top
 * window of the application overlaps its frame.
 */
#include "ForegroundWindow.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

namespace {

bool overlapsAlwaysOnTop(const QWindow &window)
{
    const QRect frame = window.frameGeometry();
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const QWindow *other) {
        return other != &window && other->isVisible() && other->flags().testFlag(Qt::WindowStaysOnTopHint)
            && other->frameGeometry().intersects(frame);
    });
}

} // namespace

void ForegroundWindow::show(QWindow &window)
{
    // Set on every show, so the flag also clears once nothing overlaps.
    window.setFlag(Qt::WindowStaysOnTopHint, overlapsAlwaysOnTop(window));
    // showNormal first takes a minimised window back out of that state, before it is raised.
    if (window.windowState() & Qt::WindowMinimized)
        window.showNormal();
    window.show();
    window.raise();
    window.requestActivate();
}
