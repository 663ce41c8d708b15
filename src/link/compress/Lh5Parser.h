#pragma once
// The LH5 encoder's parse: which bytes of a text go out as literals and
// which as matches (hash chains over the 8 KiB dictionary, one-step lazy
// matching), for a text held whole, exactly as the encoder has always parsed
// it while reading its input through a sliding window. That window keeps its
// hash links in a ring indexed by window position, and a slide moves the
// positions but not the ring, so for one dictionary length after each slide
// the links of older positions are read from other slots. Stored archives
// depend on that, so the parse reproduces it.
//
// A large text is parsed in segments on several threads at once, each as if
// no window ever slid. The parse proper then runs on from the start of the
// text only through the stretches where the segments' parses may differ
// from it (where a segment begins, and one dictionary length after each
// slide) and takes the segments' items wherever it stands after a match at
// the very place a segment's parse does: from there the two are one. Those
// stretches (bridges) are foreseen from the segments' items and worked out
// on other threads ahead of the join, which takes one only where it begins
// exactly as foreseen. The items are always exactly those of one parse from
// the start.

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
// Segments are about `segmentSize` bytes; 0 takes a size that keeps the
// machine's processors busy on a large text and parses a small one in one
// piece.
void ParseLh5(const uchar *text, int size, const TLh5ItemSink &items, int segmentSize = 0);

// Reads a text into the memory given to ParseLh5, telling `arrived` how many
// bytes from the start are in place as it goes; answers how many there are.
using TLh5TextArrived = std::function<void(int bytes)>;
using TLh5TextReader = std::function<int(const TLh5TextArrived &arrived)>;

// As ParseLh5, for a text of at most `size` bytes that `read` reads into
// `text` (which has room for Lh5ParseSlack more) on the calling thread: the
// segments whose bytes are in place are parsed meanwhile. A text shorter
// than `size` is parsed once read. Answers the text's size.
int ParseLh5(uchar *text, int size, const TLh5ItemSink &items, int segmentSize, const TLh5TextReader &read);
