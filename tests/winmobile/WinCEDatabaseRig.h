#pragma once
// A played device with databases, connected on the test's thread for the
// length of a test, as the phonebook brackets its readers' work.

#include "winmobile/DeviceSimRig.h"
#include "winmobile/llWMRemote.h"

#include <gtest/gtest.h>

class WinCEDatabaseTest : public ::testing::Test
{
protected:
    // The description played; a test may play another before connecting.
    virtual const char *DeviceFile() const { return "wm-direct.json"; }

    void SetUp() override
    {
        DeviceSimRig::UseLibrary(true);
        ASSERT_TRUE(DeviceSimRig::Load(DeviceSimRig::DevicePath(DeviceFile())));
        ASSERT_TRUE(connection_.Connect());
    }
    void TearDown() override { connection_.Disconnect(); }

    TRAPIConnection connection_;
};
