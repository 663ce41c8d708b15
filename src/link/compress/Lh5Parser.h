#pragma once
// The LH5 encoder's parse: which bytes of a text go out as literals and
// which as matches (hash chains over the 8 KiB dictionary, one-step lazy
// matching with a bounded search), for a text held whole.
//
// A large text is parsed in segments of a fixed length on several threads
// at once. A segment's matches reach back into the text before it but end
// within it, so the segments' items, one after another, are the text's; the
// items depend on the text alone, not on the machine's processors.

#include <QtGlobal>

#include <cstddef>
#include <functional>

// Items in the text's order, a piece at a time: a literal byte (symbol below
// 256, position 0) or a match (symbol 253 + its length, position its
// distance - 1), each packed as symbol << 16 | position.
using TLh5ItemSink = std::function<void(const quint32 *items, size_t count)>;

// The bytes a text must be followed by for ParseLh5 (the comparisons read
// whole words).
constexpr int Lh5ParseSlack = 16;

// Parses `size` bytes at `text`, followed by Lh5ParseSlack readable bytes.
// Segments are about `segmentSize` bytes; 0 takes the encoder's own length
// (a text shorter than two of them is parsed in one piece).
void ParseLh5(const uchar *text, int size, const TLh5ItemSink &items, int segmentSize = 0);

// Reads a text into the memory given to ParseLh5, telling `arrived` how many
// bytes from the start are in place as it goes; answers how many there are.
using TLh5TextArrived = std::function<void(int bytes)>;
using TLh5TextReader = std::function<int(const TLh5TextArrived &arrived)>;

// The parse needs no byte of the text before `bytes` any more.
using TLh5TextPassed = std::function<void(int bytes)>;

// As ParseLh5, for a text of at most `size` bytes that `read` reads into
// `text` (which has room for Lh5ParseSlack more) on the calling thread: the
// segments whose bytes are in place are parsed meanwhile, and their items go
// to `items` while the text is still being read, the reading held back to
// what the parses in progress can use. `passed` (when given) hears how much
// of the text's start is done with, so that memory need not hold a large
// text whole. A text shorter than `size` is parsed once read, unless items
// of the longer one had gone out already (the text came to the reach of
// the parses in progress, a few segments): that raises ECompressStreamError.
// Answers the text's size.
int ParseLh5(uchar *text, int size, const TLh5ItemSink &items, int segmentSize, const TLh5TextReader &read,
             const TLh5TextPassed &passed = {});
