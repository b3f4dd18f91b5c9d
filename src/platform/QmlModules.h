#pragma once

class QQmlEngine;

// The one way an engine finds the project's QML modules (Purrview.Status, ...): each area's module
// is compiled into its library's resources under its URI's path.
namespace QmlModules {
void addTo(QQmlEngine &engine);
} // namespace QmlModules
