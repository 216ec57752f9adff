// The one QApplication of a widget test program: on the X display when
// there is one, else on the offscreen platform.
#pragma once

#include <stdlib.h>

#include <QApplication>

inline QApplication& UiTestApp() {
    if (!getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "platform_ui_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);  // lives to the end of the program
    return *app;
}
