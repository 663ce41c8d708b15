// The module that links the cipher library: the RC6 blocks of encrypted
// backups.

#include "exchange/backup/RC6Blocks.h"

#include <QtGlobal>

#include <crypto++/rc6.h>

namespace {

class TLibraryRC6Blocks final : public Zandrel::IRC6Blocks
{
public:
    void SetKey(const std::uint8_t *key, std::size_t length) override { cipher_.SetKey(key, length); }

    void ProcessBlocks(const std::uint8_t *in, const std::uint8_t *xorBlocks, std::uint8_t *out, std::size_t length,
                       bool xorInput) override
    {
        cipher_.AdvancedProcessBlocks(in, xorBlocks, out, length,
                                      xorInput ? CryptoPP::BlockTransformation::BT_XorInput : 0);
    }

    void ProcessAndXorBlock(const std::uint8_t *in, const std::uint8_t *xorBlock, std::uint8_t *out) override
    {
        cipher_.ProcessAndXorBlock(in, xorBlock, out);
    }

private:
    // Wipes its key table when it goes.
    CryptoPP::RC6::Encryption cipher_;
};

} // namespace

extern "C" Q_DECL_EXPORT Zandrel::IRC6Blocks *ZandrelMakeRC6Blocks()
{
    return new TLibraryRC6Blocks;
}
