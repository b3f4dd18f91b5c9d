#pragma once

#include <QIcon>

// The program's own icon (the installed desktop entry's), for the title bars, taskbars and window
// switchers that show our windows; without it they show a generic one.
class ApplicationIcon
{
public:
    // The icon at the sizes desktops ask for, drawn from its picture; null when that is missing.
    static QIcon icon();
    // Makes it the icon of every window of the application.
    static void apply();
};
