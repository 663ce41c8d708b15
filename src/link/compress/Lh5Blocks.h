#pragma once
// The LH5 encoder's blocks: a block's item count, code tables and items,
// coded into bits of its own (they depend on the block's items only), and
// the blocks of a large text coded on several threads while the parse goes
// on, written to the stream in their order.

#include <QtGlobal>

#include <memory>
#include <vector>

class TBitWriter;

class TLh5BlockWriter
{
public:
    // Codes on `threads` threads of its own; with none, each block as it
    // comes.
    TLh5BlockWriter(TBitWriter &writer, int threads);
    ~TLh5BlockWriter();
    TLh5BlockWriter(const TLh5BlockWriter &) = delete;
    TLh5BlockWriter &operator=(const TLh5BlockWriter &) = delete;

    // The threads worth coding a text of `size` bytes on.
    static int ThreadsFor(qsizetype size);

    // The next block's items as the parse packs them (symbol << 16 |
    // position); blocks that are coded already are written meanwhile. Raises
    // what the writer raises.
    void Add(std::vector<quint32> &&items);
    // Writes every block, once coded.
    void Finish();

private:
    class TCoding;
    std::unique_ptr<TCoding> coding_;
};
