#pragma once

#include "PanelGeometry.h"

#include <QPoint>
#include <QRegion>
#include <QQuickView>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>

class PanelShape;
class QTimer;
class QVariantAnimation;

// The always-on-top floating window that carries the cat: frameless, transparent, never taking
// the keyboard focus, on every workspace where the window manager allows. While the desktop does
// not composite (an X11 window manager alone), transparent pixels would show black: then the
// window is cut to what its content draws (the cat, and the controls while they show). It
// sizes itself to what its content shows, holding to where the user put it (its top-left, or the
// right or bottom edge it was snapped to) and moving only as far as its screen's free area asks,
// and snaps to the nearest screen edge when a drag ends close to one. Only the user's placements
// are reported for saving, never a move made to fit. A shrink waits for the first frame of the new
// content, so that the old content is never shown cropped; a growth shows the old area alone until
// the new size is drawn. It knows neither the settings store nor
// the sessions: the application hands it what the content shows and writes what the user's
// placements and snaps change.
class FloatingPanel : public QQuickView
{
    Q_OBJECT
    Q_PROPERTY(int cornerRadius READ cornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QUrl contentSource READ contentSource WRITE setContentSource NOTIFY contentSourceChanged)
    // Where a content smaller than the window stands in it: while the window waits to shrink,
    // where the smaller window will have it, so that the new content does not jump when the window
    // is cut; after the window grew, where the old content stood on the screen, for a content that
    // keeps showing it a while.
    Q_PROPERTY(QPoint contentOffset READ contentOffset NOTIFY contentOffsetChanged)
    // The size of what the content draws now, where the content tells it (the session layouts
    // keep showing the old layout while the new one is made); invalid where it does not. A shrink
    // waits until that fits the smaller window.
    Q_PROPERTY(QSize drawnContentSize READ drawnContentSize WRITE setDrawnContentSize NOTIFY drawnContentSizeChanged)

public:
    struct Services
    {
        // What the content shows now.
        std::function<PanelGeometry::Content()> content;
        // The screens, the primary one first.
        std::function<QList<PanelGeometry::Screen>()> screens;
        // Whether the desktop composites windows, so that transparent pixels show the desktop.
        std::function<bool()> composited = [] { return true; };
    };

    static constexpr int SnapAnimationMs = 250;
    static constexpr int GrowthLimitMs = 500;

    // Made at its initial place (`saved` when it shows on a screen) and size, not shown.
    FloatingPanel(Services services, const std::optional<PanelGeometry::Placement> &saved,
                  QQmlEngine *engine = nullptr);
    ~FloatingPanel() override;

    static Services defaultServices();

    int cornerRadius() const { return m_cornerRadius; }
    QUrl contentSource() const { return m_contentSource; }
    void setContentSource(const QUrl &source);
    QPoint contentOffset() const { return m_contentOffset; }
    QSize drawnContentSize() const { return m_drawnContentSize; }
    void setDrawnContentSize(QSize size);
    bool isSnapping() const { return m_snapping; }

    // Takes the size and corner radius of what the content shows; dropped while a snap runs.
    void updateSize();
    // Places the panel in the middle of the primary screen's free area and shows it.
    void recenter();

    // Follows the desktop starting or stopping to composite windows, as far as the window made
    // for the other case can (see visualOutdated()).
    void setComposited(bool composited);
    // Whether the window was made for the desktop's compositing as it is now.
    bool hasFittingVisual() const { return m_composited == m_madeComposited; }

    // Whether the tray is missing, so a right-click offers the menu on the panel itself.
    void setOffersContextMenu(bool offers) { m_offersContextMenu = offers; }

Q_SIGNALS:
    void cornerRadiusChanged();
    void contentSourceChanged();
    void contentOffsetChanged();
    void drawnContentSizeChanged();
    // The top-left where the user put the panel (a drag, a snap, Recenter), to be saved; moves
    // made only to keep it on its screen are not reported.
    void placed(QPoint position);
    // A drag ended near `edge`: the panel is snapping there. Emitted before the panel takes its
    // new size, so that a layout changed in answer is the one the snap sizes for.
    void snapped(Qt::Edge edge);
    // A drag ended away from every edge, or the panel was recentred.
    void leftEdges();
    void contextMenuRequested(QPoint globalPosition);
    // The desktop started or stopped compositing: a panel made again would show it right (with a
    // compositor, see-through corners; without one, no blending by the X server for every frame).
    void visualOutdated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize currentSize() const;
    QRect fittedFrame(QSize size) const;
    void takeFrame(const QRect &frame);
    void endGrowth();
    void applyPendingSize();
    void setContentOffset(QPoint offset);
    void placeByUser(const PanelGeometry::Placement &placement);
    std::optional<PanelGeometry::Screen> currentScreen() const;
    void setCornerRadius(int radius);
    void applyCompositing();
    void updateShape();
    void checkSnap();
    void snapToEdge(Qt::Edge edge, const PanelGeometry::Screen &screen);

    Services m_services;
    QUrl m_contentSource;
    int m_cornerRadius = PanelGeometry::cornerRadius(PanelGeometry::Mode::Single);
    PanelGeometry::Placement m_placement;
    std::optional<QPoint> m_dragStartPosition;
    bool m_snapping = false;
    bool m_offersContextMenu = false;
    bool m_composited = true;
    // Whether the window was made with an alpha channel, for a compositor.
    bool m_madeComposited = true;
    PanelShape *m_shape = nullptr;
    QVariantAnimation *m_snapAnimation = nullptr;
    QTimer *m_growthLimit = nullptr;
    // The size a shrink waits to take until a frame of the new content is on screen.
    std::optional<QSize> m_pendingSize;
    QPoint m_contentOffset;
    // Set from the cut of a pending shrink until the window has that size.
    bool m_cutting = false;
    QSize m_drawnContentSize;
    struct Growth
    {
        QSize from;
        // The window's area before it grew, in the grown window.
        QRegion shown;
    };
    // A growth whose new part is not drawn yet: the panel shows the old area alone meanwhile.
    std::optional<Growth> m_grownFrom;
    // Set while the scene is synchronised after the window took another size: that frame draws it.
    std::atomic<bool> m_grownSynced = false;
    // Set while the scene is synchronised (the GUI thread waits then): that frame shows the new content.
    std::atomic<bool> m_pendingSizeSynced = false;
};
