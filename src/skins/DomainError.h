#pragma once

#include <QString>

// A failure as the user sees it: the owning type's name as domain, a small code and a readable
// description. File-system failures carry the domain "FileSystem" and the errno value.
struct DomainError
{
    QString domain;
    int code = 0;
    QString description;

    bool operator==(const DomainError &other) const = default;
};
