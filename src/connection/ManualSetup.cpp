#include "ManualSetup.h"

#include "HookInstaller.h"
#include "platform/HomeFolder.h"

#include <QDir>
#include <QStringList>

QString ManualSetup::configuration()
{
    return HookInstaller::manualConfigurationJSON();
}

QString ManualSetup::devContainerMounts()
{
    QStringList mounts{
        QStringLiteral("source=${localEnv:HOME}/.purrview,target=/home/vscode/.purrview,type=bind"),
        QStringLiteral("source=${localEnv:HOME}/.claude,target=/home/vscode/.claude,type=bind"),
    };
    // The hook commands name the script by its path in the desktop's home folder: the container
    // needs ~/.claude there too, unless that home is the container's own.
    if (QDir::cleanPath(HomeFolder::path()) != ContainerHome)
        mounts << QStringLiteral("source=${localEnv:HOME}/.claude,target=${localEnv:HOME}/.claude,type=bind");
    QStringList lines{QStringLiteral("{"), QStringLiteral("  \"mounts\": [")};
    for (qsizetype i = 0; i < mounts.size(); ++i)
        lines << QStringLiteral("    \"%1\"%2").arg(mounts.at(i), i + 1 < mounts.size() ? QStringLiteral(",") : QString());
    lines << QStringLiteral("  ]") << QStringLiteral("}");
    return lines.join(QLatin1Char('\n'));
}
