#pragma once
// The hook through which a test folder chooses its application object.

class QCoreApplication;

// Null by default: every test program gets a QCoreApplication. A folder whose
// tests need more (widgets want a QApplication) sets it from a support file
// during static initialisation; the test environment calls it before the
// first test.
extern QCoreApplication *(*ZandrelTestAppFactory)(int &argc, char **argv);
