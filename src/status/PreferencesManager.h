#pragma once

#include "LayoutMode.h"
#include "SnapEdge.h"
#include "platform/SharedInstance.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The user's settings, loaded once when the shared instance is made and saved again on every set
// (except showOverlay, which is never saved). Every set is announced to observers, also one that
// keeps the value, because the savers' notifications and side effects run on every set too.
// Optional settings are QVariant properties for QML: undefined means none. The application
// delegate hands the multi-instance flag and the stale timeout to MultiSessionManager at start and
// on every set.
class PreferencesManager : public QObject, public SharedInstance<PreferencesManager>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double windowOpacity READ windowOpacity WRITE setWindowOpacity NOTIFY windowOpacityChanged)
    Q_PROPERTY(double windowSize READ windowSize WRITE setWindowSize NOTIFY windowSizeChanged)
    Q_PROPERTY(bool showOverlay READ showOverlay WRITE setShowOverlay NOTIFY showOverlayChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(double celebrationDuration READ celebrationDuration WRITE setCelebrationDuration NOTIFY
                   celebrationDurationChanged)
    Q_PROPERTY(bool isCompactMode READ isCompactMode WRITE setIsCompactMode NOTIFY isCompactModeChanged)
    Q_PROPERTY(QVariant selectedSkinID READ selectedSkinIDValue WRITE setSelectedSkinIDValue NOTIFY
                   selectedSkinIDChanged)
    Q_PROPERTY(Layout::Mode layoutMode READ layoutMode WRITE setLayoutMode NOTIFY layoutModeChanged)
    Q_PROPERTY(bool multiInstanceEnabled READ multiInstanceEnabled WRITE setMultiInstanceEnabled NOTIFY
                   multiInstanceEnabledChanged)
    Q_PROPERTY(double staleSessionTimeout READ staleSessionTimeout WRITE setStaleSessionTimeout NOTIFY
                   staleSessionTimeoutChanged)
    Q_PROPERTY(QVariant snappedEdge READ snappedEdgeValue WRITE setSnappedEdgeValue NOTIFY snappedEdgeChanged)
    Q_PROPERTY(QVariant feedbackLastPromptDate READ feedbackLastPromptDateValue WRITE
                   setFeedbackLastPromptDateValue NOTIFY feedbackLastPromptDateChanged)
    Q_PROPERTY(QVariant feedbackRatingGiven READ feedbackRatingGivenValue WRITE setFeedbackRatingGivenValue
                   NOTIFY feedbackRatingGivenChanged)
    Q_PROPERTY(bool feedbackDontAskAgain READ feedbackDontAskAgain WRITE setFeedbackDontAskAgain NOTIFY
                   feedbackDontAskAgainChanged)

public:
    double windowOpacity() const { return m_windowOpacity; }
    double windowSize() const { return m_windowSize; }
    bool showOverlay() const { return m_showOverlay; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    double celebrationDuration() const { return m_celebrationDuration; }
    bool isCompactMode() const { return m_isCompactMode; }
    std::optional<QUuid> selectedSkinID() const { return m_selectedSkinID; }
    LayoutMode layoutMode() const { return m_layoutMode; }
    bool multiInstanceEnabled() const { return m_multiInstanceEnabled; }
    double staleSessionTimeout() const { return m_staleSessionTimeout; }
    std::optional<SnapEdge> snappedEdge() const { return m_snappedEdge; }
    std::optional<QDateTime> feedbackLastPromptDate() const { return m_feedbackLastPromptDate; }
    std::optional<int> feedbackRatingGiven() const { return m_feedbackRatingGiven; }
    bool feedbackDontAskAgain() const { return m_feedbackDontAskAgain; }

    void setWindowOpacity(double opacity);
    void setWindowSize(double size);
    void setShowOverlay(bool show);
    void setLaunchAtLogin(bool launch);
    void setCelebrationDuration(double seconds);
    void setIsCompactMode(bool compact);
    void setSelectedSkinID(std::optional<QUuid> id);
    void setLayoutMode(LayoutMode mode);
    void setMultiInstanceEnabled(bool enabled);
    void setStaleSessionTimeout(double seconds);
    void setSnappedEdge(std::optional<SnapEdge> edge);
    void setFeedbackLastPromptDate(std::optional<QDateTime> date);
    void setFeedbackRatingGiven(std::optional<int> rating);
    void setFeedbackDontAskAgain(bool dontAsk);

    // The floating window's saved top-left corner; none unless both coordinates are stored.
    std::optional<QPointF> savedWindowPosition() const;
    void saveWindowPosition(QPointF position);

    QVariant selectedSkinIDValue() const;
    void setSelectedSkinIDValue(const QVariant &value);
    QVariant snappedEdgeValue() const;
    void setSnappedEdgeValue(const QVariant &value);
    QVariant feedbackLastPromptDateValue() const;
    void setFeedbackLastPromptDateValue(const QVariant &value);
    QVariant feedbackRatingGivenValue() const;
    void setFeedbackRatingGivenValue(const QVariant &value);

Q_SIGNALS:
    void windowOpacityChanged();
    void windowSizeChanged();
    void showOverlayChanged();
    void launchAtLoginChanged();
    void celebrationDurationChanged();
    void isCompactModeChanged();
    void selectedSkinIDChanged();
    void layoutModeChanged();
    void multiInstanceEnabledChanged();
    void staleSessionTimeoutChanged();
    void snappedEdgeChanged();
    void feedbackLastPromptDateChanged();
    void feedbackRatingGivenChanged();
    void feedbackDontAskAgainChanged();
    // For the usage reports: a set that really changed the window size or the layout, after it
    // was saved and announced.
    void windowSizeSwitched(double size);
    void layoutModeSwitched(LayoutMode from, LayoutMode to);

private:
    friend class SharedInstance<PreferencesManager>;
    // Its settings file is flushed while Qt's settings machinery still exists.
    static constexpr bool droppedWithApplication = true;
    PreferencesManager();

    void setOrRemove(const QString &key, const std::optional<QVariant> &value);

    UserDefaults m_defaults;

    double m_windowOpacity;
    double m_windowSize;
    bool m_showOverlay;
    bool m_launchAtLogin;
    double m_celebrationDuration;
    bool m_isCompactMode;
    std::optional<QUuid> m_selectedSkinID;
    LayoutMode m_layoutMode;
    bool m_multiInstanceEnabled;
    double m_staleSessionTimeout;
    std::optional<SnapEdge> m_snappedEdge;
    std::optional<QDateTime> m_feedbackLastPromptDate;
    std::optional<int> m_feedbackRatingGiven;
    bool m_feedbackDontAskAgain;
};
