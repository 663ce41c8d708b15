#pragma once
// The standard base64 coding (alphabet A-Z a-z 0-9 + /, "=" filling the last
// group) that the cache records and the web-address file use. 8-bit text in
// and out; neither direction ever fails.

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>

// Four characters for every three bytes begun, no line breaks.
QByteArray Base64Encode(const QByteArray &bytes);
// The size of the Base64 of `size` bytes.
constexpr qsizetype Base64Size(qsizetype size)
{
    return (size + 2) / 3 * 4;
}

// The Base64 of a text that comes in pieces, written at `out` (room for
// Base64Size of the whole text) as they come: a text made of many parts is
// coded without being joined first. Small pieces gather in a buffer that is
// coded when full, as a large piece is straight away, sixteen characters a
// step.
class TBase64Writer
{
public:
    explicit TBase64Writer(char *out) : out_(out) {}

    void Add(QByteArrayView bytes)
    {
        if (bytes.size() > Room - used_) {
            AddLong(bytes);
            return;
        }
        std::memcpy(buffer_ + used_, bytes.data(), size_t(bytes.size()));
        used_ += bytes.size();
    }
    void Add(char byte)
    {
        if (used_ == Room)
            CodeBuffer();
        buffer_[used_++] = static_cast<unsigned char>(byte);
    }
    // Codes what is left, the last group filled out with "="; answers where
    // the text ends.
    char *Finish();

private:
    static constexpr qsizetype Room = 1536;

    void AddLong(QByteArrayView bytes);
    // Codes the whole groups in the buffer; the last bytes of one begun
    // stay.
    void CodeBuffer();

    char *out_;
    unsigned char buffer_[Room];
    qsizetype used_ = 0;
};

// Reads groups of four characters; a trailing group of fewer is ignored. In
// a group only alphabet characters count ("=", white space and anything else
// are missing ones), and a group yields one byte fewer than the characters
// that count (nothing for one or none).
QByteArray Base64Decode(QByteArrayView text);
