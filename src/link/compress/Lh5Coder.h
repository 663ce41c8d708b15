#pragma once
// The LH5 method of the compression engine: the "-lh5-" coding of LHA
// archives (LZSS over an 8 KiB dictionary, matches of 3 to 256 bytes, static
// Huffman codes sent per block). Without a key, an LH5 archive's coded data is
// a plain "-lh5-" stream that any decoder of that format expands, and this
// decoder expands the streams of other encoders.

#include <QByteArray>
#include <QtGlobal>

class TCompressByteSource;
class TCompressByteSink;

// Codes the whole source; raises EUnableToCompress through the sink when the
// result would not fit its limit. A large source is parsed on several
// threads in segments of about `segmentSize` bytes (0: the encoder's own
// length), and its blocks are coded on several threads; the stream depends
// on the source and the segment length only, never on the threads.
void LH5Compress(TCompressByteSource &in, TCompressByteSink &out, int segmentSize = 0);

// Writes exactly `size` bytes. Raises ELZHBadDecodeTable for code tables that
// do not form a complete prefix code, and ECompressDataEnded when the coded
// data ends before `size` bytes are decoded.
void LH5Expand(TCompressByteSource &in, TCompressByteSink &out, quint32 size);

// The most bytes `codedBytes` of "-lh5-" data can expand to: every block costs
// at least its 16-bit item count and yields at most 65535 matches of 256 bytes.
qint64 LH5MaxExpansion(qint64 codedBytes);

// A bare "-lh5-" stream of `data`, and its expansion to `size` bytes, with no
// header, key or limit: what an LHA archive member holds.
QByteArray LH5EncodeStream(const QByteArray &data, int segmentSize = 0);
QByteArray LH5DecodeStream(const QByteArray &stream, quint32 size);
