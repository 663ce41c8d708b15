// The bare serial client of the simulator tests.

#include "RawClient.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Builds and parses wire frames and moves raw bytes over a non-blocking terminal descriptor, with
// poll supplying the deadlines. A frame is 16 bytes plus its payload: marker, three big-endian
// words, payload, sequence and end marker; the length word limits a payload to 65535 bytes.
// ReadFrame collects input in pending_ and cuts frames off its front, while Read returns fresh
// bytes and does not look into pending_.
QByteArray MakeFrame(quint16 group, quint16 command, quint16 sequence, const QByteArray &payload)
{
    QByteArray f("XXXX");
    const quint16 n = quint16(payload.size());
    const quint16 words[] = {group, command, n};
    for (quint16 w : words) {
        f.append(char(w >> 8));
        f.append(char(w & 0xFF));
    }
    f.append(payload);
    f.append(char(sequence >> 8));
    f.append(char(sequence & 0xFF));
    f.append("ZZZZ");
    return f;
}

std::optional<WireReply> ParseFirstFrame(const QByteArray &bytes, qsizetype *consumed)
{
    const qsizetype start = bytes.indexOf("XXXX");
    // Marker and three words make ten bytes, the least that must be there before the length can be
    // read.
    if (start < 0 || bytes.size() - start < 10)
        return std::nullopt;
    auto be16 = [&](qsizetype at) { return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1])); };
    const qsizetype n = be16(start + 8);
    if (bytes.size() - start < n + 16)
        return std::nullopt;
    WireReply r;
    r.group = be16(start + 4);
    r.command = be16(start + 6);
    r.payload = bytes.mid(start + 10, n);
    r.sequence = be16(start + 10 + n);
    // The three words and the payload, without marker or sequence: a 14-byte payload gives 20
    // bytes.
    r.positions = bytes.mid(start + 4, n + 6);
    // Counts any junk before the marker too, so removing this many bytes leaves the next frame's
    // start in front.
    if (consumed)
        *consumed = start + n + 16;
    return r;
}

RawClient::RawClient(const QString &path)
{
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

RawClient::~RawClient()
{
    Close();
}

void RawClient::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second Close harmless, as when the destructor follows an explicit one.
    fd_ = -1;
}

bool RawClient::Write(const QByteArray &bytes)
{
    qsizetype done = 0;
    QElapsedTimer clock;
    clock.start();
    while (done < bytes.size() && clock.elapsed() < 5000) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The short wait returns to the loop, so the five-second limit is checked again even
            // if the line stays full.
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            return false;
        }
    }
    return done == bytes.size();
}

bool RawClient::ReadOnce(int timeoutMs, QByteArray &into)
{
    pollfd p{fd_, POLLIN, 0};
    // A negative timeout would make poll wait forever, hence the floor of zero.
    if (::poll(&p, 1, std::max(0, timeoutMs)) <= 0 || !(p.revents & POLLIN))
        return false;
    char buffer[8192];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    into.append(buffer, n);
    return true;
}

QByteArray RawClient::Read(int timeoutMs, qsizetype minBytes)
{
    QByteArray all;
    QElapsedTimer clock;
    clock.start();
    // Without a minimum this listens for the whole timeout, which is how silence is checked.
    while (clock.elapsed() < timeoutMs && (minBytes <= 0 || all.size() < minBytes))
        ReadOnce(int(timeoutMs - clock.elapsed()), all);
    return all;
}

std::optional<WireReply> RawClient::ReadFrame(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        qsizetype consumed = 0;
        // Buffered bytes are tried before the clock, so a second frame from one read is returned
        // without waiting.
        if (auto frame = ParseFirstFrame(pending_, &consumed)) {
            pending_.remove(0, consumed);
            return frame;
        }
        if (clock.elapsed() >= timeoutMs)
            return std::nullopt;
        ReadOnce(int(timeoutMs - clock.elapsed()), pending_);
    }
}

RawClient::Outcome RawClient::PollAndRead(int timeoutMs)
{
    Outcome o;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) > 0)
        o.revents = p.revents;
    char buffer[256];
    errno = 0;
    // Read and write are tried whatever poll said, so a hang-up shows in all three results.
    o.readResult = ::read(fd_, buffer, sizeof buffer);
    o.readErrno = o.readResult < 0 ? errno : 0;
    errno = 0;
    o.writeResult = ::write(fd_, "X", 1);
    o.writeErrno = o.writeResult < 0 ? errno : 0;
    return o;
}
