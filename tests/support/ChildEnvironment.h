#pragma once

#include <QProcessEnvironment>

// The environment that a program started now receives, as it sees it (read by `env` in a child).
namespace ChildEnvironment {
QProcessEnvironment now();
}
