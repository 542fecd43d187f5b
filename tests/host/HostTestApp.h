#pragma once

#include <QtWidgets/QApplication>

namespace host::test {

// The one application object of a host test process, made before the first test and destroyed after the last.
QApplication& App();

} // namespace host::test
