#pragma once
// A pseudo-terminal for tests of the serial code: the test plays the phone on
// the master side, the code under test opens the slave path as its port. Like
// the phone simulator, it keeps a descriptor of its own on the slave, so the
// master never sees the port's close as a hang-up and the test can look at
// the slave's line settings.

#include <QByteArray>
#include <QString>

// The slave's line settings as the kernel holds them (struct termios2 fields;
// compare with the constants of <asm/termbits.h>).
struct TestPtyLine
{
    unsigned iflag = 0;
    unsigned oflag = 0;
    unsigned cflag = 0;
    unsigned lflag = 0;
    unsigned ispeed = 0;
    unsigned ospeed = 0;
    unsigned char vmin = 0;
    unsigned char vtime = 0;
};

class TestPty
{
public:
    TestPty();
    ~TestPty();
    TestPty(const TestPty &) = delete;
    TestPty &operator=(const TestPty &) = delete;

    bool IsValid() const { return master_ >= 0 && slave_ >= 0; }
    QString SlavePath() const { return slavePath_; }

    // Writes all bytes on the master side; false on failure.
    bool Write(const QByteArray &bytes);
    // Reads from the master until `count` bytes came or the deadline passed.
    QByteArray Read(qsizetype count, int timeoutMs);
    // Closing the master hangs up every descriptor open on the slave.
    void HangUp();

    // The slave's current line settings.
    TestPtyLine Line() const;

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
