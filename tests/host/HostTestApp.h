#pragma once

#include <QtWidgets/QApplication>

namespace host::test {

// The one application object of a host test process.
inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "host_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace host::test
