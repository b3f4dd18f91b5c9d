#pragma once

#include <QCoreApplication>
#include <QJSEngine>

#include <memory>
#include <utility>

class QQmlEngine;

// The process-wide instance of a service `T`, made on first use and handed to QML as a singleton
// that C++ keeps owning. `T` derives from it, befriends it and keeps its constructors private:
// with a public default constructor Qt 6.4 would make an instance of its own instead of calling
// create(). A `T` whose `droppedWithApplication` is true goes when the application object goes,
// while Qt's settings and network machinery still exist. Tests drop the instance, or make it
// afresh from collaborators of their own.
template <typename T>
class SharedInstance
{
public:
    static T &shared()
    {
        if (!held())
            make();
        return *held();
    }

    // Makes the shared instance afresh with these collaborators, for a `T` that takes any.
    template <typename Service = T>
    static T &setUpShared(typename Service::Services services)
    {
        held().reset();
        make(std::move(services));
        return *held();
    }

    // Drops the shared instance; the next shared() makes a fresh one.
    static void resetShared() { held().reset(); }

    static T *create(QQmlEngine *, QJSEngine *)
    {
        T *instance = &shared();
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }

private:
    static std::unique_ptr<T> &held()
    {
        static std::unique_ptr<T> instance;
        return instance;
    }

    template <typename... Arguments>
    static void make(Arguments &&...arguments)
    {
        held().reset(new T(std::forward<Arguments>(arguments)...));
        if constexpr (requires { requires T::droppedWithApplication; }) {
            static const bool dropRegistered = (qAddPostRoutine(&SharedInstance::resetShared), true);
            Q_UNUSED(dropRegistered)
        }
    }
};
