#include "ManualSetup.h"

#include "HookInstaller.h"

QString ManualSetup::configuration()
{
    return HookInstaller::manualConfigurationJSON();
}

QString ManualSetup::devContainerMounts()
{
    return QStringLiteral("{\n"
                          "  \"mounts\": [\n"
                          "    \"source=${localEnv:HOME}/.purrview,target=/home/vscode/.purrview,type=bind\",\n"
                          "    \"source=${localEnv:HOME}/.claude,target=/home/vscode/.claude,type=bind\"\n"
                          "  ]\n"
                          "}");
}
