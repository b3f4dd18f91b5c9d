#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// Hands blocks from worker threads back to the main thread, where each runs only while the
// receiver still lives. Make it on the main thread (the guard is taken there, by value) and copy
// it into the work; blocks posted from one thread run in the order posted.
class MainThreadPost
{
public:
    explicit MainThreadPost(QObject *receiver);

    void operator()(std::function<void()> block) const;

private:
    QPointer<QObject> m_receiver;
};
