#pragma once

#include <QtQml/QQmlExtensionPlugin>

// Include in the one file of a program that loads the project's views (its main): the areas' QML
// modules are static plugins, which the program must import by name. Engines then find them
// through QmlModules::addTo.
Q_IMPORT_QML_PLUGIN(Purrview_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_StatusPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinsPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_WindowPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_ConnectionPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_SkinUiPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_PreferencesPlugin)
Q_IMPORT_QML_PLUGIN(Purrview_AppPlugin)
