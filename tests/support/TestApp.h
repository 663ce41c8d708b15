#pragma once
// The hook through which a test folder chooses its application object.

class QCoreApplication;

// Null by default: every test program gets a QCoreApplication. A folder whose
// tests need more (widgets want a QApplication) sets it from a support file
// during static initialisation; the test environment calls it before the
// first test. With ZANDREL_TEST_HEADLESS set in the environment the hook is
// passed over, so a widget program can also check what its code does
// without a GUI application.
extern QCoreApplication *(*ZandrelTestAppFactory)(int &argc, char **argv);
