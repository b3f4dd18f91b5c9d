/*
 * Picks the signal colour for a status; NotInstalled and Error fall out of the switch to red.
 */
#include "InstallationStatus.h"

#include "platform/SystemColor.h"

QColor Installation::color(Status status)
{
    switch (status) {
    case Status::PartiallyInstalled:
        return SystemColor::yellow();
    case Status::Installing:
        return SystemColor::blue();
    case Status::Installed:
        return SystemColor::green();
    case Status::NotInstalled:
    case Status::Error:
        break;
    }
    return SystemColor::red();
}
