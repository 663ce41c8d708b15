// The LZHUF encoder (hash chains searched for the longest, nearest match) and
// decoder, sharing the adaptive Huffman tree.

#include "link/compress/LzhCoder.h"

#include "link/compress/CompressIO.h"
#include "link/compress/MatchWindow.h"

#include <QBuffer>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int N = 4096;          // window
constexpr int F = 60;            // look-ahead, longest match
constexpr int LzhThreshold = 2;     // matches this long or shorter go as literals
constexpr int Start = N - F;     // first coded position; the window before it holds spaces
constexpr int NChar = 256 - LzhThreshold + F; // 314 symbols: bytes, then lengths 3..60
constexpr int T = NChar * 2 - 1; // 627 tree nodes
constexpr int Root = T - 1;
constexpr quint32 MaxFreq = 0x8000;

// Upper 6 bits of a position: code lengths and left-aligned code bytes.
constexpr quint8 PositionLength[64] = {
    3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

struct TPositionTables
{
    quint8 code[64] = {};
    quint8 decodeUpper[256] = {};
    quint8 decodeLength[256] = {};

    constexpr TPositionTables()
    {
        // Each code is the next free value of its length, in rising order of
        // the upper bits.
        int next = 0;
        for (int u = 0; u < 64; ++u) {
            const int span = 1 << (8 - PositionLength[u]);
            code[u] = static_cast<quint8>(next);
            for (int i = next; i < next + span; ++i) {
                decodeUpper[i] = static_cast<quint8>(u);
                decodeLength[i] = PositionLength[u];
            }
            next += span;
        }
    }
};

constexpr TPositionTables Positions;

// The adaptive Huffman tree of LZHUF: leaves are symbols, frequencies kept in
// rising order so that the tree stays a Huffman tree as they grow.
class TAdaptiveHuffman
{
public:
    TAdaptiveHuffman()
    {
        for (int i = 0; i < NChar; ++i) {
            freq_[i] = 1;
            son_[i] = i + T;
            parent_[i + T] = i;
        }
        int i = 0;
        for (int j = NChar; j <= Root; ++j, i += 2) {
            freq_[j] = freq_[i] + freq_[i + 1];
            son_[j] = i;
            parent_[i] = parent_[i + 1] = j;
        }
        freq_[T] = 0xFFFF; // sentinel above every real frequency
        parent_[Root] = 0;
    }

    // The path bits from the root to the symbol's leaf, root first.
    template <typename Put>
    void Encode(int symbol, Put put)
    {
        int path[T];
        int depth = 0;
        int k = parent_[symbol + T];
        do {
            path[depth++] = k & 1; // an odd node is the larger brother
            k = parent_[k];
        } while (k != Root);
        while (depth > 0)
            put(path[--depth]);
        Update(symbol);
    }

    template <typename GetBit>
    int Decode(GetBit getBit)
    {
        int c = son_[Root];
        while (c < T)
            c = son_[c + static_cast<int>(getBit())];
        c -= T;
        Update(c);
        return c;
    }

private:
    void Reconstruct()
    {
        // Gather the leaves, halving their frequencies (rounded up).
        int j = 0;
        for (int i = 0; i < T; ++i) {
            if (son_[i] >= T) {
                freq_[j] = (freq_[i] + 1) / 2;
                son_[j] = son_[i];
                ++j;
            }
        }
        // Join pairs again, keeping the frequencies in order.
        for (int i = 0, j = NChar; j < T; i += 2, ++j) {
            const quint32 f = freq_[i] + freq_[i + 1];
            freq_[j] = f;
            int k = j - 1;
            while (f < freq_[k])
                --k;
            ++k;
            std::move_backward(freq_ + k, freq_ + j, freq_ + j + 1);
            freq_[k] = f;
            std::move_backward(son_ + k, son_ + j, son_ + j + 1);
            son_[k] = i;
        }
        for (int i = 0; i < T; ++i) {
            const int k = son_[i];
            if (k >= T)
                parent_[k] = i;
            else
                parent_[k] = parent_[k + 1] = i;
        }
    }

    void Update(int symbol)
    {
        if (freq_[Root] == MaxFreq)
            Reconstruct();
        int c = parent_[symbol + T];
        do {
            const quint32 k = ++freq_[c];
            int l = c + 1;
            if (k > freq_[l]) {
                while (k > freq_[++l]) {
                }
                --l;
                freq_[c] = freq_[l];
                freq_[l] = k;

                const int i = son_[c];
                parent_[i] = l;
                if (i < T)
                    parent_[i + 1] = l;

                const int j = son_[l];
                son_[l] = i;
                parent_[j] = c;
                if (j < T)
                    parent_[j + 1] = c;
                son_[c] = j;

                c = l;
            }
            c = parent_[c];
        } while (c != 0);
    }

    quint32 freq_[T + 1];
    int parent_[T + NChar];
    int son_[T];
};

// ---------------------------------------------------------------------------
// Encoder

class TLzhEncoder : private TMatchWindow
{
public:
    TLzhEncoder(TCompressByteSource &in, TCompressByteSink &out)
        : TMatchWindow(in, N, HashBits, F + 4), writer_(out)
    {
    }

    void Run();

private:
    static constexpr int HashBits = 14;
    // The nearest byte a match may start at: the original window keeps
    // N - F bytes behind the current position.
    static constexpr int MaxDistance = N - F;

    int LongestMatch(int pos, int candidate, int &distance) const;
    void PutSymbol(int symbol)
    {
        huffman_.Encode(symbol, [this](int bit) { writer_.PutBits(1, static_cast<quint32>(bit)); });
    }

    TBitWriter writer_;
    TAdaptiveHuffman huffman_;
};

// The longest match of at most F bytes, the nearest among equally long ones;
// every candidate in reach is tried.
int TLzhEncoder::LongestMatch(int pos, int candidate, int &distance) const
{
    const int maxLength = std::min(F, end_ - pos);
    if (maxLength <= LzhThreshold)
        return 0;
    const int limit = pos - MaxDistance;
    const uchar *current = text_.data() + pos;
    int best = LzhThreshold;
    int found = 0;
    while (candidate >= 0 && candidate >= limit) {
        const uchar *match = text_.data() + candidate;
        if (match[best] == current[best] && match[0] == current[0]) {
            int length = 1;
            while (length < maxLength && match[length] == current[length])
                ++length;
            if (length > best) {
                best = length;
                found = length;
                distance = pos - candidate;
                if (length == maxLength)
                    break;
            }
        }
        const int next = PreviousInChain(candidate);
        if (next >= candidate)
            break;
        candidate = next;
    }
    return found;
}

void TLzhEncoder::Run()
{
    // The F bytes before the first coded position are spaces of the initial
    // window, and matches may start in them.
    std::fill_n(text_.begin(), F, ' ');
    pos_ = F;
    end_ = F;
    Fill();
    if (end_ == F)
        return;
    for (int p = 0; p < F; ++p)
        Insert(p);
    for (;;) {
        Fill();
        if (pos_ >= end_)
            break;
        const int chainHead = Insert(pos_);
        int distance = 0;
        const int length = chainHead >= 0 ? LongestMatch(pos_, chainHead, distance) : 0;
        if (length <= LzhThreshold) {
            PutSymbol(text_[static_cast<size_t>(pos_)]);
            ++pos_;
            continue;
        }
        PutSymbol(255 - LzhThreshold + length);
        const quint32 position = static_cast<quint32>(distance - 1);
        const int upper = static_cast<int>(position >> 6);
        writer_.PutBits(PositionLength[upper], static_cast<quint32>(Positions.code[upper]) >> (8 - PositionLength[upper]));
        writer_.PutBits(6, position & 63);
        const int stop = pos_ + length;
        for (int p = pos_ + 1; p < stop; ++p)
            Insert(p);
        pos_ = stop;
    }
    writer_.FlushBits();
}

// ---------------------------------------------------------------------------
// Decoder

void Decode(TCompressByteSource &in, TCompressByteSink &out, quint32 size)
{
    TBitReader reader(in);
    TAdaptiveHuffman huffman;
    uchar window[N];
    std::fill_n(window, Start, ' ');
    std::fill(window + Start, window + N, 0);
    int r = Start;
    std::vector<uchar> piece(64 * 1024);
    size_t fill = 0;
    auto put = [&](uchar byte) {
        piece[fill++] = byte;
        if (fill == piece.size()) {
            out.Write(piece.data(), static_cast<qsizetype>(fill));
            fill = 0;
        }
        window[r] = byte;
        r = (r + 1) & (N - 1);
    };
    quint32 remaining = size;
    while (remaining > 0) {
        reader.Refill();
        const int symbol = huffman.Decode([&reader] { return reader.GetBit(); });
        if (symbol < 256) {
            put(static_cast<uchar>(symbol));
            --remaining;
        } else {
            quint32 i = reader.GetBits(8);
            const quint32 upper = Positions.decodeUpper[i];
            const int extra = Positions.decodeLength[i] - 2;
            i = (i << extra) | reader.GetBits(extra);
            const quint32 position = (upper << 6) | (i & 63);
            const int from = (r - static_cast<int>(position) - 1) & (N - 1);
            const quint32 length = std::min<quint32>(static_cast<quint32>(symbol - 255 + LzhThreshold), remaining);
            for (quint32 k = 0; k < length; ++k)
                put(window[(from + static_cast<int>(k)) & (N - 1)]);
            remaining -= length;
        }
        reader.CheckNotOverrun();
    }
    out.Write(piece.data(), static_cast<qsizetype>(fill));
}

} // namespace

void LZHCompress(TCompressByteSource &in, TCompressByteSink &out)
{
    TLzhEncoder encoder(in, out);
    encoder.Run();
}

void LZHExpand(TCompressByteSource &in, TCompressByteSink &out, quint32 size)
{
    if (size == 0)
        return;
    Decode(in, out, size);
}

QByteArray LZHEncodeStream(const QByteArray &data)
{
    return EncodeInMemory(data, LZHCompress);
}

QByteArray LZHDecodeStream(const QByteArray &stream, quint32 size)
{
    return DecodeInMemory(stream, size, LZHExpand);
}
