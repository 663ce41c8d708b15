#pragma once
// The LZH method of the compression engine: LZHUF (the coding of LHA's
// "-lh1-" members): LZSS over a 4 KiB window that starts as spaces, matches of
// 3 to 60 bytes, literals and lengths sent with an adaptive Huffman code, the
// upper bits of a match position with a fixed prefix code.

#include <QByteArray>
#include <QtGlobal>

class TCompressByteSource;
class TCompressByteSink;

void LZHCompress(TCompressByteSource &in, TCompressByteSink &out);

// Writes exactly `size` bytes; raises ECompressDataEnded when the coded data
// ends first.
void LZHExpand(TCompressByteSource &in, TCompressByteSink &out, quint32 size);

// A bare LZHUF stream of `data` and its expansion, with no header or key.
QByteArray LZHEncodeStream(const QByteArray &data);
QByteArray LZHDecodeStream(const QByteArray &stream, quint32 size);
