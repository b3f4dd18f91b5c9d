#pragma once

#include <QString>

class QWidget;

// "About Purrview": the name, the version and the icon, in the desktop's usual message box.
class AboutBox
{
public:
    static QString text();
    static void show(QWidget *parent = nullptr);
};
