// Widget tests need a QApplication rather than the default QCoreApplication.

#include "support/TestApp.h"

#include <QApplication>

namespace {

QCoreApplication *MakeApplication(int &argc, char **argv)
{
    return new QApplication(argc, argv);
}

const bool installed = (ZandrelTestAppFactory = &MakeApplication, true);

} // namespace
