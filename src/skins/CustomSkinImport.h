#pragma once

#include "AnimationFormat.h"
#include "BackgroundJobs.h"
#include "ImportProgress.h"
#include "Skin.h"
#include "platform/DomainError.h"
#include "platform/MainThreadPost.h"
#include "status/ClaudeStatus.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

class SkinManager;
class VideoProcessor;

// Makes a new custom skin from four files, one per state, all in one format: each file is
// brought into the skin's new folder strictly after the one before (a video validated,
// compressed and cropped, a GIF cropped, a Lottie file validated and copied), then the
// thumbnail and metadata.json are written and the skin is appended to the library. Progress is
// published in the library's isLoading and importProgress. Any failure removes the new folder;
// so does quitting the application, which stops a running import at once.
class CustomSkinImport : public QObject
{
    Q_OBJECT

public:
    using Result = std::variant<Skin, DomainError>;
    using Completion = std::function<void(const Result &result)>;
    // Reports "custom_skin_created" when analytics are on; set by the library.
    using CreatedReport = std::function<void()>;

    static inline const QString domain = QStringLiteral("CustomSkinImport");
    // Shown while the thumbnail and metadata.json are written.
    static inline const QString finalMessage = QStringLiteral("Saving skin...");

    // Starts an import on the main thread and returns at once; `completion` is called once, on
    // the main thread. A second import while one runs is refused through its completion.
    static void start(SkinManager &library, const QString &name, const std::optional<QString> &author,
                      const QMap<ClaudeStatus, QString> &files, AnimationFormat format, Completion completion,
                      CreatedReport reportCreated);

    // Shorter pauses of the video processor, for tests.
    static void setVideoTimings(int tickMilliseconds, int finishDelayMilliseconds);

    // A running import is cancelled with its files removed, also when it goes with its library.
    ~CustomSkinImport() override;

    // Stops a running import at once, removes what it made and completes it as cancelled.
    void stop();

private:
    struct Entry {
        ClaudeStatus state;
        QString source;
        QString fileName;
    };

    CustomSkinImport(SkinManager &library, const QString &name, const std::optional<QString> &author,
                     const QMap<ClaudeStatus, QString> &files, AnimationFormat format, Completion completion,
                     CreatedReport reportCreated);

    void begin();
    void startEntry(int index);
    void startVideo(int index, const QString &destination);
    void startGif(int index, const QString &destination);
    void startLottie(int index, const QString &destination);
    void entryFinished(int index, const QString &path);
    void fail(const DomainError &error);
    void finishImport();
    // Writes metadata.json naming the thumbnail made off the main thread, and adds the skin.
    void storeSkin(const std::optional<QString> &thumbnailPath);
    void end(const Result &result);
    // Stops the work in progress, waits for it and removes the skin's folder.
    void cancel();

    // Queues a record behind everything published before it. Main thread.
    void publish(int current, const QString &message, int percentage);
    // Runs `block` on the main thread while `import`, the receiver of `toMain`, lives and has not
    // ended. Callable from any thread; `toMain` is made on the main thread.
    static void post(const MainThreadPost &toMain, const CustomSkinImport *import, std::function<void()> block);
    void post(std::function<void()> block) const { post(m_toMain, this, std::move(block)); }

    SkinManager &m_library;
    QString m_name;
    std::optional<QString> m_author;
    AnimationFormat m_format;
    Completion m_completion;
    CreatedReport m_reportCreated;
    QList<Entry> m_entries;
    QMap<ClaudeStatus, QString> m_finished;
    QUuid m_id;
    QString m_folder;
    MainThreadPost m_toMain;
    QPointer<VideoProcessor> m_video;
    bool m_ended = false;
    // Declared last, so that its jobs are cancelled and awaited before the rest goes.
    BackgroundJobs m_jobs;
};
