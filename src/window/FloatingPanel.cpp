#include "FloatingPanel.h"

#include "PanelShape.h"
#include "platform/DesktopCompositing.h"
#include "platform/RoundedWindowShape.h"
#include "platform/WorkspacePresence.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVariantAnimation>

namespace {

// A shape beside the window: nothing of it shows (an empty shape would be no shape at all).
const QRect nowhere(-1, -1, 1, 1);

const QUrl frameSource(QStringLiteral("qrc:/Purrview/Window/FloatingPanelFrame.qml"));

QList<PanelGeometry::Screen> systemScreens()
{
    QList<PanelGeometry::Screen> screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.append({screen->geometry(), screen->availableGeometry()});
    }
    return screens;
}

} // namespace

FloatingPanel::FloatingPanel(Services services, const std::optional<PanelGeometry::Placement> &saved,
                             QQmlEngine *engine)
    : QQuickView(engine, nullptr)
    , m_services(std::move(services))
    , m_composited(m_services.composited())
    , m_madeComposited(m_composited)
{
    setTitle(QStringLiteral("Purrview"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_shape = new PanelShape(this);
    connect(m_shape, &PanelShape::regionChanged, this, &FloatingPanel::updateShape);
    applyCompositing();
    // See-through pixels take a window with an alpha channel, chosen when the window is made. Without
    // a compositor the X server would blend such a window onto the screen itself for every frame:
    // the window has one only while the desktop composites.
    if (m_composited) {
        QSurfaceFormat withAlpha = requestedFormat();
        withAlpha.setAlphaBufferSize(8);
        setFormat(withAlpha);
    }
    setResizeMode(QQuickView::SizeRootObjectToView);

    const QSize side(PanelGeometry::DefaultSide, PanelGeometry::DefaultSide);
    setGeometry(QRect(PanelGeometry::initialPlacement(saved, side, m_services.screens()).topLeft, side));

    m_snapAnimation = new QVariantAnimation(this);
    m_snapAnimation->setDuration(SnapAnimationMs);
    m_snapAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_snapAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &frame) { setGeometry(frame.toRect()); });
    connect(m_snapAnimation, &QVariantAnimation::finished, this, [this] {
        m_snapping = false;
        setCornerRadius(PanelGeometry::cornerRadius(m_services.content().mode));
        Q_EMIT placed(m_placement.topLeft);
    });
    // Should the window manager not grant the size, the window shows whole again after a while.
    m_growthLimit = new QTimer(this);
    m_growthLimit->setSingleShot(true);
    m_growthLimit->setInterval(GrowthLimitMs);
    connect(m_growthLimit, &QTimer::timeout, this, &FloatingPanel::endGrowth);
    connect(&DesktopCompositing::shared(), &DesktopCompositing::activeChanged, this,
            [this] { setComposited(m_services.composited()); });
    connect(
        this, &QQuickWindow::afterSynchronizing, this,
        [this] {
            m_pendingSizeSynced = m_pendingSize.has_value()
                                  && (!m_drawnContentSize.isValid() || m_pendingSize->expandedTo(m_drawnContentSize) == *m_pendingSize);
            m_grownSynced = m_grownFrom.has_value() && size() != m_grownFrom->from;
        },
        Qt::DirectConnection);
    // Queued: with a threaded scene graph the frame is swapped on the render thread.
    connect(this, &QQuickWindow::frameSwapped, this, &FloatingPanel::applyPendingSize, Qt::QueuedConnection);

    this->engine()->addImportPath(QStringLiteral("qrc:/"));
    setInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject *>(this))}});
    setSource(frameSource);
    // Placed at the size its content takes, so that a large cat does not hang off the screen.
    m_placement = PanelGeometry::initialPlacement(saved, currentSize(), m_services.screens());
    updateSize();
    WorkspacePresence::apply(*this);
}

FloatingPanel::~FloatingPanel()
{
    // The frame binds to this panel: drop it while the panel's properties can still be read.
    setSource(QUrl());
}

FloatingPanel::Services FloatingPanel::defaultServices()
{
    return {[] { return PanelGeometry::Content(); }, systemScreens,
            [] { return DesktopCompositing::shared().isActive(); }};
}

void FloatingPanel::setComposited(bool composited)
{
    if (composited == m_composited)
        return;
    m_composited = composited;
    applyCompositing();
    update();
    if (!hasFittingVisual())
        Q_EMIT visualOutdated();
}

void FloatingPanel::setContentSource(const QUrl &source)
{
    if (m_contentSource == source)
        return;
    m_contentSource = source;
    Q_EMIT contentSourceChanged();
}

void FloatingPanel::updateSize()
{
    if (m_snapping)
        return;
    setCornerRadius(PanelGeometry::cornerRadius(m_services.content().mode));
    const QSize target = currentSize();
    const QSize shown = size();
    if (isExposed() && (target.width() < shown.width() || target.height() < shown.height())) {
        // Cut at once, the window would show the old content cropped until the new is drawn: it
        // grows where the new content needs it now, and is cut once a frame of that is on screen.
        m_pendingSize = target;
        m_pendingSizeSynced = false;
        const QRect grown = fittedFrame(shown.expandedTo(target));
        takeFrame(grown);
        setContentOffset(fittedFrame(target).topLeft() - grown.topLeft());
        update();
        return;
    }
    m_pendingSize.reset();
    if (size() == target)
        setContentOffset({});
    takeFrame(fittedFrame(target));
    updateShape();
}

void FloatingPanel::takeFrame(const QRect &frame)
{
    // A content that keeps what it showed while the window grows keeps it where it stood.
    if (frame.size() != size())
        setContentOffset(geometry().topLeft() - frame.topLeft());
    if (isExposed() && frame.size() != size()) {
        // Until the program draws the new size, the grown part shows what the X server put there
        // (white under a compositor), and the old picture and shape stay at the window's top-left
        // even where the window moved: the old area alone shows until a frame of the new size is
        // on screen, or, where the window moved, nothing.
        const QRect old(geometry().topLeft() - frame.topLeft(), size());
        m_grownFrom = Growth{size(), QRegion(old.topLeft() == QPoint() ? old : nowhere)};
        m_grownSynced = false;
        m_growthLimit->start();
        updateShape();
    }
    setGeometry(frame);
}

void FloatingPanel::endGrowth()
{
    m_growthLimit->stop();
    m_grownFrom.reset();
    updateShape();
}

void FloatingPanel::setDrawnContentSize(QSize size)
{
    if (size == m_drawnContentSize)
        return;
    m_drawnContentSize = size;
    Q_EMIT drawnContentSizeChanged();
}

void FloatingPanel::setContentOffset(QPoint offset)
{
    if (offset == m_contentOffset)
        return;
    m_contentOffset = offset;
    Q_EMIT contentOffsetChanged();
}

QRect FloatingPanel::fittedFrame(QSize size) const
{
    // A drag in progress keeps the panel under the pointer.
    const PanelGeometry::Placement placement = m_dragStartPosition ? PanelGeometry::Placement{position()} : m_placement;
    const auto screen = currentScreen();
    return screen ? PanelGeometry::placedFrame(placement, size, screen->available) : QRect(placement.topLeft, size);
}

void FloatingPanel::applyPendingSize()
{
    if (m_grownFrom && m_grownSynced)
        endGrowth();
    if (!m_pendingSize || !m_pendingSizeSynced)
        return;
    const QSize size = *std::exchange(m_pendingSize, std::nullopt);
    if (m_snapping)
        return;
    m_cutting = size != this->size();
    setGeometry(fittedFrame(size));
}

void FloatingPanel::recenter()
{
    const QList<PanelGeometry::Screen> screens = m_services.screens();
    if (screens.isEmpty())
        return;
    const QRect free = screens.first().available;
    const QSize size = geometry().size();
    setPosition(free.x() + (free.width() - size.width()) / 2, free.y() + (free.height() - size.height()) / 2);
    show();
    raise();
    placeByUser({position()});
    // Against no edge now, also at the next start.
    Q_EMIT leftEdges();
}

void FloatingPanel::placeByUser(const PanelGeometry::Placement &placement)
{
    m_placement = placement;
    Q_EMIT placed(placement.topLeft);
}

void FloatingPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = position();
    if (event->button() == Qt::RightButton && m_offersContextMenu) {
        Q_EMIT contextMenuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QQuickView::mousePressEvent(event);
}

void FloatingPanel::mouseReleaseEvent(QMouseEvent *event)
{
    QQuickView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_dragStartPosition)
        return;
    const QPoint start = *std::exchange(m_dragStartPosition, std::nullopt);
    if (position() == start)
        return;
    if (PanelGeometry::movedBeyondDragThreshold(start, position()))
        checkSnap();
    else
        placeByUser({position(), m_placement.againstRight, m_placement.againstBottom});
}

void FloatingPanel::resizeEvent(QResizeEvent *event)
{
    QQuickView::resizeEvent(event);
    // Cut to the smaller content, the window has it at its top-left.
    if (std::exchange(m_cutting, false))
        setContentOffset({});
    updateShape();
}

QSize FloatingPanel::currentSize() const
{
    const auto screen = currentScreen();
    std::optional<QSize> bounds;
    if (screen)
        bounds = screen->available.size();
    return PanelGeometry::size(m_services.content(), bounds);
}

std::optional<PanelGeometry::Screen> FloatingPanel::currentScreen() const
{
    return PanelGeometry::screenOf(geometry(), m_services.screens());
}

void FloatingPanel::setCornerRadius(int radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    updateShape();
    Q_EMIT cornerRadiusChanged();
}

void FloatingPanel::applyCompositing()
{
    // Uncomposited, the window is cut to what its content draws; black lies under the controls' own
    // translucent black.
    setColor(m_composited ? QColor(Qt::transparent) : QColor(Qt::black));
    m_shape->setActive(!m_composited);
    updateShape();
}

void FloatingPanel::updateShape()
{
    if (m_composited) {
        setMask(m_grownFrom ? m_grownFrom->shown : QRegion());
        return;
    }
    QRegion drawn = m_shape->region();
    if (drawn.isEmpty())
        drawn = RoundedWindowShape::region(size(), m_cornerRadius);
    if (m_grownFrom)
        drawn &= m_grownFrom->shown;
    setMask(drawn.isEmpty() ? QRegion(nowhere) : drawn);
}

void FloatingPanel::checkSnap()
{
    const auto screen = currentScreen();
    const auto edge = screen ? PanelGeometry::snapEdge(geometry(), *screen) : std::nullopt;
    if (edge) {
        snapToEdge(*edge, *screen);
        return;
    }
    placeByUser({position()});
    if (screen)
        Q_EMIT leftEdges();
}

void FloatingPanel::snapToEdge(Qt::Edge edge, const PanelGeometry::Screen &screen)
{
    m_snapping = true;
    m_pendingSize.reset();
    endGrowth();
    setContentOffset({});
    Q_EMIT snapped(edge);
    const QSize size = currentSize();
    const QPoint target = PanelGeometry::snapTarget(edge, position(), size, screen);
    m_placement = PanelGeometry::snappedPlacement(edge, target);
    m_snapAnimation->stop();
    m_snapAnimation->setStartValue(geometry());
    m_snapAnimation->setEndValue(QRect(target, size));
    m_snapAnimation->start();
}

