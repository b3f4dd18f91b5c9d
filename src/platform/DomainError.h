#pragma once

#include <QString>

// A failure as the user sees it: the owning type's name as domain, a named code of that type and a
// readable description. Each area's error enumeration converts to it; file-system failures carry
// the domain "FileSystem" and the errno value.
struct DomainError
{
    QString domain;
    int code = 0;
    QString description;

    bool operator==(const DomainError &other) const = default;
};
