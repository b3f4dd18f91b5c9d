/*
 * Keeps the user's settings in memory and in UserDefaults under the keys below. The constructor
 * reads each one once, repairing or dropping what it cannot use, and each setter stores the new
 * value in its field, announces it, then writes it back. Optional settings go through setOrRemove,
 * so clearing one deletes its key rather than storing an empty value. The QVariant accessors
 * translate for QML, where an invalid QVariant stands for none, and their setters go through the
 * typed setters so checks and saving happen in one place. The window position lives only in
 * storage and is read and written on demand.
 */
#include "PreferencesManager.h"

#include "WindowSizes.h"
#include "platform/Console.h"
#include "platform/LoginItem.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Stored key names: renaming one leaves the value saved under the old name unread, and the setting
// then loads as its default.
const QString windowOpacityKey = QStringLiteral("windowOpacity");
const QString windowSizeKey = QStringLiteral("windowSize");
const QString showOverlayKey = QStringLiteral("showOverlay");
const QString launchAtLoginKey = QStringLiteral("launchAtLogin");
const QString celebrationDurationKey = QStringLiteral("celebrationDuration");
const QString isCompactModeKey = QStringLiteral("isCompactMode");
const QString selectedSkinIDKey = QStringLiteral("selectedSkinID");
const QString layoutModeKey = QStringLiteral("layoutMode");
const QString multiInstanceEnabledKey = QStringLiteral("multiInstanceEnabled");
const QString staleSessionTimeoutKey = QStringLiteral("staleSessionTimeout");
const QString snappedEdgeKey = QStringLiteral("snappedEdge");
const QString feedbackLastPromptDateKey = QStringLiteral("feedbackLastPromptDate");
const QString feedbackRatingGivenKey = QStringLiteral("feedbackRatingGiven");
const QString feedbackDontAskAgainKey = QStringLiteral("feedbackDontAskAgain");
const QString windowPositionXKey = QStringLiteral("windowPositionX");
const QString windowPositionYKey = QStringLiteral("windowPositionY");

// The canonical form only: 36 characters, no braces.
std::optional<QUuid> uuidFromText(const QString &text)
{
    // QUuid also parses the braced form, so the length check is what refuses it: "{…}" is 38
    // characters, not 36.
    const QUuid id(text);
    if (text.size() != 36 || id.isNull())
        return std::nullopt;
    return id;
}

QString uuidText(const QUuid &id)
{
    // Upper case without braces, a form uuidFromText accepts, so a saved id reads back unchanged.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> loadUuid(const UserDefaults &defaults, const QString &key)
{
    // A missing key and malformed text both give none, so a corrupt entry reads as no skin chosen.
    const auto text = defaults.get<QString>(key);
    return text ? uuidFromText(*text) : std::nullopt;
}

std::optional<int> loadInt(const UserDefaults &defaults, const QString &key)
{
    // Read as 64 bits so a stored number outside int's range is dropped instead of wrapping:
    // 3000000000 gives none.
    const auto number = defaults.get<qint64>(key);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<SnapEdge> loadSnapEdge(const UserDefaults &defaults, const QString &key)
{
    const auto text = defaults.get<QString>(key);
    return text ? Snap::edgeFromRawValue(*text) : std::nullopt;
}

// No control sets the opacity; a stored one is kept faint at most, never invisible.
constexpr double MinimumWindowOpacity = 0.2;
// Beyond any screen: a saved place farther out is no place.
constexpr double FarthestWindowPosition = 1e6;

double drawableOpacity(double opacity)
{
    // NaN and infinities, which clamp cannot order, become fully opaque; finite values are pinned
    // to [0.2, 1], so 0 gives 0.2 and 1.5 gives 1.
    return std::isfinite(opacity) ? std::clamp(opacity, MinimumWindowOpacity, 1.0) : 1.0;
}

LayoutMode loadLayoutMode(const UserDefaults &defaults, const QString &key)
{
    const auto text = defaults.get<QString>(key);
    // A missing or unrecognised raw value falls back to the horizontal bar instead of failing the
    // load.
    return text ? Layout::modeFromRawValue(*text).value_or(LayoutMode::HorizontalBar) : LayoutMode::HorizontalBar;
}
} // namespace

// Every initialiser reads m_defaults, which works only because members are built in declaration
// order and m_defaults is declared before the fields. Opacity and size get the same repair as in
// their setters; the durations are taken as stored.
PreferencesManager::PreferencesManager()
    : m_windowOpacity(drawableOpacity(m_defaults.read(windowOpacityKey, 1.0)))
    , m_windowSize(WindowSizes::nearestStep(m_defaults.read(windowSizeKey, 200.0)))
    , m_showOverlay(m_defaults.read(showOverlayKey, true))
    , m_launchAtLogin(m_defaults.read(launchAtLoginKey, false))
    , m_celebrationDuration(m_defaults.read(celebrationDurationKey, 5.0))
    , m_isCompactMode(m_defaults.read(isCompactModeKey, false))
    , m_selectedSkinID(loadUuid(m_defaults, selectedSkinIDKey))
    , m_layoutMode(loadLayoutMode(m_defaults, layoutModeKey))
    , m_multiInstanceEnabled(m_defaults.read(multiInstanceEnabledKey, true))
    , m_staleSessionTimeout(m_defaults.read(staleSessionTimeoutKey, 1800.0))
    , m_snappedEdge(loadSnapEdge(m_defaults, snappedEdgeKey))
    , m_feedbackLastPromptDate(m_defaults.get<QDateTime>(feedbackLastPromptDateKey))
    , m_feedbackRatingGiven(loadInt(m_defaults, feedbackRatingGivenKey))
    , m_feedbackDontAskAgain(m_defaults.read(feedbackDontAskAgainKey, false))
{
}

void PreferencesManager::setWindowOpacity(double opacity)
{
    // Clamped before it is stored and announced, so observers and the file both get the drawable
    // value.
    opacity = drawableOpacity(opacity);
    m_windowOpacity = opacity;
    Q_EMIT windowOpacityChanged();
    m_defaults.set(windowOpacityKey, opacity);
}

void PreferencesManager::setWindowSize(double size)
{
    // Snapped first, and the switch compares snapped values: a request that rounds to the current
    // step is saved and announced but not reported as a switch.
    size = WindowSizes::nearestStep(size);
    const double previous = m_windowSize;
    m_windowSize = size;
    Q_EMIT windowSizeChanged();
    m_defaults.set(windowSizeKey, size);
    if (size != previous)
        Q_EMIT windowSizeSwitched(size);
}

void PreferencesManager::setShowOverlay(bool show)
{
    m_showOverlay = show;
    Q_EMIT showOverlayChanged();
}

void PreferencesManager::setLaunchAtLogin(bool launch)
{
    m_launchAtLogin = launch;
    Q_EMIT launchAtLoginChanged();
    m_defaults.set(launchAtLoginKey, launch);
    // Registered or removed on every set; a failure leaves the setting as the user chose it.
    QString error;
    if (!(launch ? LoginItem::registerAtLogin(&error) : LoginItem::unregisterAtLogin(&error)))
        Console::printLine(QStringLiteral("Failed to update launch at login: ") + error);
}

void PreferencesManager::setCelebrationDuration(double seconds)
{
    m_celebrationDuration = seconds;
    Q_EMIT celebrationDurationChanged();
    m_defaults.set(celebrationDurationKey, seconds);
}

void PreferencesManager::setIsCompactMode(bool compact)
{
    m_isCompactMode = compact;
    Q_EMIT isCompactModeChanged();
    m_defaults.set(isCompactModeKey, compact);
}

void PreferencesManager::setSelectedSkinID(std::optional<QUuid> id)
{
    m_selectedSkinID = id;
    Q_EMIT selectedSkinIDChanged();
    // An id is saved as its upper-case text; none deletes the key, which loadUuid then reads back
    // as none.
    setOrRemove(selectedSkinIDKey, id ? std::optional<QVariant>(uuidText(*id)) : std::nullopt);
}

void PreferencesManager::setLayoutMode(LayoutMode mode)
{
    // Captured before the field changes so that the switch report can carry both modes.
    const LayoutMode previous = m_layoutMode;
    m_layoutMode = mode;
    Q_EMIT layoutModeChanged();
    m_defaults.set(layoutModeKey, Layout::rawValue(mode));
    if (mode != previous)
        Q_EMIT layoutModeSwitched(previous, mode);
}

void PreferencesManager::setMultiInstanceEnabled(bool enabled)
{
    m_multiInstanceEnabled = enabled;
    Q_EMIT multiInstanceEnabledChanged();
    m_defaults.set(multiInstanceEnabledKey, enabled);
}

void PreferencesManager::setStaleSessionTimeout(double seconds)
{
    m_staleSessionTimeout = seconds;
    Q_EMIT staleSessionTimeoutChanged();
    m_defaults.set(staleSessionTimeoutKey, seconds);
}

void PreferencesManager::setSnappedEdge(std::optional<SnapEdge> edge)
{
    m_snappedEdge = edge;
    Q_EMIT snappedEdgeChanged();
    setOrRemove(snappedEdgeKey, edge ? std::optional<QVariant>(Snap::rawValue(*edge)) : std::nullopt);
}

void PreferencesManager::setFeedbackLastPromptDate(std::optional<QDateTime> date)
{
    // An invalid date counts as none, so it is never stored: its key is removed instead.
    if (date && !date->isValid())
        date.reset();
    m_feedbackLastPromptDate = date;
    Q_EMIT feedbackLastPromptDateChanged();
    setOrRemove(feedbackLastPromptDateKey, date ? std::optional<QVariant>(*date) : std::nullopt);
}

void PreferencesManager::setFeedbackRatingGiven(std::optional<int> rating)
{
    m_feedbackRatingGiven = rating;
    Q_EMIT feedbackRatingGivenChanged();
    setOrRemove(feedbackRatingGivenKey, rating ? std::optional<QVariant>(*rating) : std::nullopt);
}

void PreferencesManager::setFeedbackDontAskAgain(bool dontAsk)
{
    m_feedbackDontAskAgain = dontAsk;
    Q_EMIT feedbackDontAskAgainChanged();
    m_defaults.set(feedbackDontAskAgainKey, dontAsk);
}

std::optional<QPointF> PreferencesManager::savedWindowPosition() const
{
    const auto x = m_defaults.get<double>(windowPositionXKey);
    const auto y = m_defaults.get<double>(windowPositionYKey);
    // NaN fails this comparison, so it is refused like a far-off value: a stored x of 2e6 or NaN
    // gives no position at all.
    const auto onSomeScreen = [](double value) { return std::abs(value) <= FarthestWindowPosition; };
    if (!x || !y || !onSomeScreen(*x) || !onSomeScreen(*y))
        return std::nullopt;
    return QPointF(*x, *y);
}

void PreferencesManager::saveWindowPosition(QPointF position)
{
    // Stored unchecked; the range check happens only on reading.
    m_defaults.set(windowPositionXKey, position.x());
    m_defaults.set(windowPositionYKey, position.y());
}

QVariant PreferencesManager::selectedSkinIDValue() const
{
    return m_selectedSkinID ? QVariant(uuidText(*m_selectedSkinID)) : QVariant();
}

void PreferencesManager::setSelectedSkinIDValue(const QVariant &value)
{
    // A QUuid variant is taken directly. Anything else goes through its text, which must be the
    // 36-character form, so a braced string or undefined clears the selection.
    if (value.typeId() == QMetaType::QUuid && !value.toUuid().isNull())
        setSelectedSkinID(value.toUuid());
    else
        setSelectedSkinID(uuidFromText(value.toString()));
}

QVariant PreferencesManager::snappedEdgeValue() const
{
    return m_snappedEdge ? QVariant::fromValue(*m_snappedEdge) : QVariant();
}

void PreferencesManager::setSnappedEdgeValue(const QVariant &value)
{
    // A string names the edge by its raw value. Any other variant is read as the enum's number and
    // kept only from Top to Right, so 99 or undefined clears the edge.
    if (value.typeId() == QMetaType::QString) {
        setSnappedEdge(Snap::edgeFromRawValue(value.toString()));
        return;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    const bool isEdge = ok && number >= int(SnapEdge::Top) && number <= int(SnapEdge::Right);
    setSnappedEdge(isEdge ? std::optional<SnapEdge>(SnapEdge(number)) : std::nullopt);
}

QVariant PreferencesManager::feedbackLastPromptDateValue() const
{
    return m_feedbackLastPromptDate ? QVariant(*m_feedbackLastPromptDate) : QVariant();
}

void PreferencesManager::setFeedbackLastPromptDateValue(const QVariant &value)
{
    // Anything that does not convert to a valid date, undefined included, clears the date.
    const QDateTime date = value.toDateTime();
    setFeedbackLastPromptDate(date.isValid() ? std::optional<QDateTime>(date) : std::nullopt);
}

QVariant PreferencesManager::feedbackRatingGivenValue() const
{
    return m_feedbackRatingGiven ? QVariant(*m_feedbackRatingGiven) : QVariant();
}

void PreferencesManager::setFeedbackRatingGivenValue(const QVariant &value)
{
    bool ok = false;
    const int rating = value.toInt(&ok);
    // The null check makes a null variant clear the rating instead of storing the number it
    // converts to; 4 and "4" both store 4.
    setFeedbackRatingGiven(ok && !value.isNull() ? std::optional<int>(rating) : std::nullopt);
}

void PreferencesManager::setOrRemove(const QString &key, const std::optional<QVariant> &value)
{
    if (value)
        m_defaults.set(key, *value);
    else
        m_defaults.remove(key);
}
