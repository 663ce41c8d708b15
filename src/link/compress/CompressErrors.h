#pragma once
// The errors the compression engine raises. The coders raise them deep
// inside their loops and TCompress lets them through to the caller (the
// cache files), so they live apart from both: a coder needs them without
// the engine's entry points, a caller without the coders' byte and bit I/O.

#include "platform/Exception.h"

#include <QByteArray>
#include <QtGlobal>

// Every error the engine raises derives from this.
class ECompressError : public Zandrel::Exception
{
public:
    using Zandrel::Exception::Exception;
};

// Coding would not pay; caught inside CompressStream, which stores instead.
class EUnableToCompress : public ECompressError
{
public:
    EUnableToCompress();
};

class EUnrecognizedCompressionMethod : public ECompressError
{
public:
    explicit EUnrecognizedCompressionMethod(const QByteArray &methodId);
};

class EInvalidHeaderArchiveType : public ECompressError
{
public:
    EInvalidHeaderArchiveType();
};

class EBadChecksum : public ECompressError
{
public:
    EBadChecksum();

protected:
    using ECompressError::ECompressError;
};

// A header claims more than MaxExpandedSize (compress.h). A kind of damage,
// so callers that handle a bad checksum handle it.
class EArchiveTooLarge : public EBadChecksum
{
public:
    explicit EArchiveTooLarge(qint64 claimed);
};

class EInvalidKey : public ECompressError
{
public:
    EInvalidKey();
};

class ELZHBadDecodeTable : public ECompressError
{
public:
    ELZHBadDecodeTable();
};

// A stream refused a read, a write or a seek, or a source too large for the
// header's 32-bit size.
class ECompressStreamError : public ECompressError
{
public:
    using ECompressError::ECompressError;
};

// A decoder consumed every bit of the coded data and still needs more: the
// data is truncated or damaged. It never leaves the engine, which reports it
// as its checksum or key error, the errors a caller already handles for
// damaged data.
class ECompressDataEnded : public ECompressError
{
public:
    ECompressDataEnded();
};
