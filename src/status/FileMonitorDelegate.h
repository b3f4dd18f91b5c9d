#pragma once

#include "StatusUpdate.h"

#include <optional>

class FileMonitor;

// Receives every read of the watched file: the decoded record, or nothing when reading or decoding failed.
class FileMonitorDelegate
{
public:
    virtual void fileMonitorDidRead(FileMonitor &monitor, const std::optional<StatusUpdate> &update) = 0;

protected:
    ~FileMonitorDelegate() = default;
};
