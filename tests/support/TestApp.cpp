// A QCoreApplication for every test program: transactions wait by processing
// the event queue, so tests need one. Each test program gets its own
// temporary ProgramDir so no test touches the user's folders.

#include "support/TestApp.h"

#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QCoreApplication *(*ZandrelTestAppFactory)(int &argc, char **argv) = nullptr;

namespace {

class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "zandrel-test";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app_ = ZandrelTestAppFactory && !qEnvironmentVariableIsSet("ZANDREL_TEST_HEADLESS")
                       ? ZandrelTestAppFactory(argc, argv)
                       : new QCoreApplication(argc, argv);
        home_ = new QTemporaryDir();
        Zandrel::SetProgramDirOverride(home_->path());
    }
    void TearDown() override
    {
        Zandrel::SetProgramDirOverride(QString());
        delete home_;
        // The application object lives until exit: threads may still post to it.
    }

private:
    QCoreApplication *app_ = nullptr;
    QTemporaryDir *home_ = nullptr;
};

const auto *registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
