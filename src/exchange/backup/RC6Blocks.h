#pragma once
// The RC6 block cipher of encrypted backups comes from a module beside the
// program (cipher/), loaded with the first key: the cipher library is the
// largest the program would otherwise map and relocate at every start, while
// few sessions ever write an encrypted backup.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Zandrel {

// One key's RC6 encryption, as the library runs it.
class IRC6Blocks
{
public:
    virtual ~IRC6Blocks() = default;

    // The key's round keys; the key table of a key set before is wiped.
    virtual void SetKey(const std::uint8_t *key, std::size_t length) = 0;
    // `length` bytes of whole blocks from `in` to `out` (which may be the
    // same). With `xorInput`, each input block is XORed with the block at the
    // same offset from `xorBlocks` before it is encrypted, read as the run
    // goes, so that `xorBlocks` may trail `out` by one block.
    virtual void ProcessBlocks(const std::uint8_t *in, const std::uint8_t *xorBlocks, std::uint8_t *out,
                               std::size_t length, bool xorInput) = 0;
    // One block: `out` is the encrypted `in`, XORed with `xorBlock` unless
    // that is null.
    virtual void ProcessAndXorBlock(const std::uint8_t *in, const std::uint8_t *xorBlock, std::uint8_t *out) = 0;
};

// Raises EKeyError, naming the missing file, when the module cannot be
// loaded.
std::unique_ptr<IRC6Blocks> MakeRC6Blocks();

} // namespace Zandrel
