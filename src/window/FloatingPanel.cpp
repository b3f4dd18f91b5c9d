#include "FloatingPanel.h"

#include "platform/DesktopCompositing.h"
#include "platform/RoundedWindowShape.h"
#include "platform/WorkspacePresence.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QQmlEngine>
#include <QScreen>
#include <QVariantAnimation>

namespace {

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

FloatingPanel::FloatingPanel(Services services, std::optional<QPoint> savedPosition, QQmlEngine *engine)
    : QQuickView(engine, nullptr)
    , m_services(std::move(services))
    , m_composited(m_services.composited())
{
    setTitle(QStringLiteral("Purrview"));
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setColor(m_composited ? QColor(Qt::transparent) : QGuiApplication::palette().color(QPalette::Window));
    setResizeMode(QQuickView::SizeRootObjectToView);

    const QSize side(PanelGeometry::DefaultSide, PanelGeometry::DefaultSide);
    setGeometry(QRect(PanelGeometry::initialPosition(savedPosition, side, m_services.screens()), side));

    m_snapAnimation = new QVariantAnimation(this);
    m_snapAnimation->setDuration(SnapAnimationMs);
    m_snapAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_snapAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &frame) { setGeometry(frame.toRect()); });
    connect(m_snapAnimation, &QVariantAnimation::finished, this, [this] {
        m_snapping = false;
        setCornerRadius(PanelGeometry::cornerRadius(m_services.content().mode));
    });
    connect(
        this, &QQuickWindow::afterSynchronizing, this,
        [this] { m_pendingSizeSynced = m_pendingSize.has_value(); }, Qt::DirectConnection);
    // Queued: with a threaded scene graph the frame is swapped on the render thread.
    connect(this, &QQuickWindow::frameSwapped, this, &FloatingPanel::applyPendingSize, Qt::QueuedConnection);

    this->engine()->addImportPath(QStringLiteral("qrc:/"));
    setInitialProperties({{QStringLiteral("panel"), QVariant::fromValue(static_cast<QObject *>(this))}});
    setSource(frameSource);
    updateSize();
    // Placed again at the size its content takes, so that a large cat does not hang off the screen.
    setPosition(PanelGeometry::initialPosition(savedPosition, size(), m_services.screens()));
    WorkspacePresence::showOnAllWorkspaces(*this);
}

FloatingPanel::~FloatingPanel()
{
    // The frame binds to this panel: drop it while the panel's properties can still be read.
    setSource(QUrl());
}

FloatingPanel::Services FloatingPanel::defaultServices()
{
    return {[] { return PanelGeometry::Content(); }, systemScreens, DesktopCompositing::isActive};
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
        setGeometry(fittedFrame(shown.expandedTo(target)));
        update();
        return;
    }
    m_pendingSize.reset();
    setGeometry(fittedFrame(target));
    updateShape();
}

QRect FloatingPanel::fittedFrame(QSize size) const
{
    QRect frame(position(), size);
    // Grown from its top-left, it could reach past the screen, and the cats there out of reach.
    if (const auto screen = currentScreen())
        frame.moveTopLeft(PanelGeometry::keptInside(frame, screen->available));
    return frame;
}

void FloatingPanel::applyPendingSize()
{
    if (!m_pendingSize || !m_pendingSizeSynced)
        return;
    const QSize size = *std::exchange(m_pendingSize, std::nullopt);
    if (!m_snapping)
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
    Q_EMIT moved(position());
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
    if (PanelGeometry::movedBeyondDragThreshold(start, position()))
        checkSnap();
}

void FloatingPanel::moveEvent(QMoveEvent *event)
{
    QQuickView::moveEvent(event);
    Q_EMIT moved(position());
}

void FloatingPanel::resizeEvent(QResizeEvent *event)
{
    QQuickView::resizeEvent(event);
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

void FloatingPanel::updateShape()
{
    if (!m_composited)
        setMask(RoundedWindowShape::region(size(), m_cornerRadius));
}

void FloatingPanel::checkSnap()
{
    const auto screen = currentScreen();
    if (!screen)
        return;
    if (const auto edge = PanelGeometry::snapEdge(geometry(), *screen))
        snapToEdge(*edge, *screen);
    else
        Q_EMIT leftEdges();
}

void FloatingPanel::snapToEdge(Qt::Edge edge, const PanelGeometry::Screen &screen)
{
    m_snapping = true;
    m_pendingSize.reset();
    Q_EMIT snapped(edge);
    const QSize size = currentSize();
    const QPoint target = PanelGeometry::snapTarget(edge, position(), size, screen);
    m_snapAnimation->stop();
    m_snapAnimation->setStartValue(geometry());
    m_snapAnimation->setEndValue(QRect(target, size));
    m_snapAnimation->start();
}

