// The address file is signed as a bare number: its check is one modular
// power, with no hash and no padding scheme.
//
// What that check can and cannot hold off, so that nobody leans on it for
// more: it proves nothing about who wrote a file. The public key is in the
// program, and any number s from 2 to n - 2 is the signature of the payload
// s^e mod n, so anyone can make a file that passes, without a signed one at
// hand; only which bytes that payload holds is left to chance, not its
// passing. What the check does hold off is a damaged or hand-edited file:
// a changed byte of a signed file fails it. The numbers that are their own
// powers under any exponent (0, 1 and n - 1) are refused because they would
// pass with any payload of their residue. The cipher hides the text from a
// casual look, nothing more; the key and cipher constants are built in,
// never read from the user's settings. So the file's contents are treated as
// outside input: what a file can steer is which addresses the links open,
// and those go through OpenURL, which opens web addresses (and the desktop's
// viewer of a local picture, sound or video) and never runs anything.

#include "shell/URLContainer.h"

#include "link/core/Base64.h"
#include "link/core/TraceLog.h"
#include "platform/Abort.h"
#include "platform/ProgramDir.h"
#include "platform/RegularFiles.h"
#include "shell/MainIntf.h"
#include "shell/PowMod.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

// The project's own verification key and cipher constants; the private
// half of the key is kept outside the repository (tools/urlsign reads it).
constexpr char BuiltInExponent[] = "AQAB";
constexpr char BuiltInModulus[] =
    "tBrCN+iNg9O2Zo8CxdKD9kAfMzoZum5kqnaU7URrTZK1KFH8HuuUshFwcNtvcTrdKiU2J2VXYYnGH+m67HmILtWo7cYCF1HB";
constexpr TURLCipherKey BuiltInCipher{0x5A17, 0x6F3B, 0x2C49};

// The signed list holds a few dozen addresses per language: some kilobytes.
constexpr qint64 URLListLimit = 1 << 20;

int SixBitsOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// The big-endian number without its leading zero bytes.
QByteArrayView BigNumberDigits(QByteArrayView number)
{
    while (!number.isEmpty() && number.front() == '\0')
        number = number.sliced(1);
    return number;
}

// -1, 0 or 1 as a is below, equal to or above b, both big-endian numbers.
int CompareBigNumbers(QByteArrayView a, QByteArrayView b)
{
    a = BigNumberDigits(a);
    b = BigNumberDigits(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto x = quint8(a[i]);
        const auto y = quint8(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// The big-endian number less `amount` (a small amount, below the number).
QByteArray BigNumberLess(QByteArrayView number, quint8 amount)
{
    QByteArray result = number.toByteArray();
    int borrow = amount;
    for (qsizetype i = result.size() - 1; i >= 0 && borrow > 0; --i) {
        const int digit = quint8(result[i]) - borrow;
        borrow = digit < 0 ? 1 : 0;
        result[i] = char(digit < 0 ? digit + 256 : digit);
    }
    return result;
}

// 2 <= value <= n - 2: outside that range a number is its own power under
// every odd exponent, so it proves nothing.
bool InSignedRange(QByteArrayView value, QByteArrayView modulus)
{
    if (CompareBigNumbers(modulus, QByteArrayView("\x04", 1)) < 0)
        return false;
    return CompareBigNumbers(value, QByteArrayView("\x02", 1)) >= 0 && CompareBigNumbers(value, BigNumberLess(modulus, 2)) <= 0;
}

quint16 NextState(quint16 state, unsigned char enciphered, const TURLCipherKey &key)
{
    return quint16((enciphered + state) * key.Multiplier + key.Addend);
}

} // namespace

TURLVerificationKey URLVerificationKey()
{
    return {QByteArray(BuiltInExponent), QByteArray(BuiltInModulus)};
}

TURLCipherKey URLCipherKey()
{
    return BuiltInCipher;
}

QByteArray DecodeBigNumberText(QByteArrayView text)
{
    QByteArray bytes;
    quint32 bits = 0;
    int count = 0;
    for (const char c : text) {
        const int value = SixBitsOf(c);
        if (value < 0)
            continue;
        bits = (bits << 6) | quint32(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.append(char((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

bool VerifyURLSignature(const QByteArray &payload, const QByteArray &signature, const TURLVerificationKey &key)
{
    const QByteArray modulus = DecodeBigNumberText(key.Modulus);
    QByteArray reduced;
    if (!PowMod(payload, QByteArray("\x01", 1), modulus, reduced))
        return false;
    // A signature of 1 would verify every payload of residue 1, and a
    // signature at or above n is no signature the signer makes.
    if (!InSignedRange(signature, modulus) || !InSignedRange(reduced, modulus))
        return false;
    QByteArray powered;
    return PowMod(signature, DecodeBigNumberText(key.Exponent), modulus, powered) && powered == reduced;
}

QByteArray URLDecipher(const QByteArray &enciphered, const TURLCipherKey &key)
{
    QByteArray plain(enciphered.size(), '\0');
    quint16 state = key.Start;
    for (qsizetype i = 0; i < enciphered.size(); ++i) {
        const auto c = static_cast<unsigned char>(enciphered[i]);
        plain[i] = char(c ^ (state >> 8));
        state = NextState(state, c, key);
    }
    return plain;
}

QByteArray URLEncipher(const QByteArray &plain, const TURLCipherKey &key)
{
    QByteArray enciphered(plain.size(), '\0');
    quint16 state = key.Start;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const auto c = static_cast<unsigned char>(plain[i] ^ char(state >> 8));
        enciphered[i] = char(c);
        state = NextState(state, c, key);
    }
    return enciphered;
}

QByteArray MakeURLFile(const QByteArray &items, const TURLVerificationKey &key, QByteArrayView privateExponent,
                       const TURLCipherKey &cipher)
{
    const QByteArray payload = URLEncipher(items, cipher);
    QByteArray signature;
    if (!PowMod(payload, DecodeBigNumberText(privateExponent), DecodeBigNumberText(key.Modulus), signature))
        return {};
    QByteArray file = Base64Encode(signature) + "\r\n";
    const QByteArray body = Base64Encode(payload);
    for (qsizetype at = 0; at < body.size(); at += 76)
        file += body.mid(at, 76) + "\r\n";
    return file;
}

QString LocaleIdOf(const QString &localeName)
{
    // The locale identifiers of the languages the program is translated to.
    static const QHash<QString, QString> ids = {
        {QStringLiteral("en"), QStringLiteral("0409")},    {QStringLiteral("en_US"), QStringLiteral("0409")},
        {QStringLiteral("en_GB"), QStringLiteral("0809")}, {QStringLiteral("de_DE"), QStringLiteral("0407")},
        {QStringLiteral("fr_FR"), QStringLiteral("040C")}, {QStringLiteral("es_ES"), QStringLiteral("0C0A")},
        {QStringLiteral("it_IT"), QStringLiteral("0410")}, {QStringLiteral("nl_NL"), QStringLiteral("0413")},
        {QStringLiteral("pt_BR"), QStringLiteral("0416")}, {QStringLiteral("pt_PT"), QStringLiteral("0816")},
        {QStringLiteral("ru_RU"), QStringLiteral("0419")}, {QStringLiteral("uk_UA"), QStringLiteral("0422")},
        {QStringLiteral("pl_PL"), QStringLiteral("0415")}, {QStringLiteral("cs_CZ"), QStringLiteral("0405")},
        {QStringLiteral("sk_SK"), QStringLiteral("041B")}, {QStringLiteral("hu_HU"), QStringLiteral("040E")},
        {QStringLiteral("fi_FI"), QStringLiteral("040B")}, {QStringLiteral("sv_SE"), QStringLiteral("041D")},
        {QStringLiteral("da_DK"), QStringLiteral("0406")}, {QStringLiteral("nb_NO"), QStringLiteral("0414")},
        {QStringLiteral("el_GR"), QStringLiteral("0408")}, {QStringLiteral("tr_TR"), QStringLiteral("041F")},
        {QStringLiteral("bg_BG"), QStringLiteral("0402")}, {QStringLiteral("ro_RO"), QStringLiteral("0418")},
        {QStringLiteral("zh_CN"), QStringLiteral("0804")}, {QStringLiteral("zh_TW"), QStringLiteral("0404")},
        {QStringLiteral("ja_JP"), QStringLiteral("0411")}, {QStringLiteral("ko_KR"), QStringLiteral("0412")},
    };
    return ids.value(localeName);
}

void TURLContainer::Load(const QString &path, const TURLVerificationKey &key, const TURLCipherKey &cipher)
{
    items_.clear();
    // A list of a few dozen addresses; what is no file of the program's
    // (a link, a FIFO that would hold the start) or far bigger is not read.
    QByteArray bytes;
    QString why;
    if (ReadKeptFile(path, URLListLimit, bytes, &why) != TKeptFileRead::Read) {
        if (!why.isEmpty())
            CallLogger.Log(QStringLiteral("URLs.dat not read, the built-in addresses stay: ") + why);
        return;
    }
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    if (lines.isEmpty())
        return;
    const QByteArray signature = Base64Decode(lines.takeFirst());
    const QByteArray payload = Base64Decode(lines.join());
    if (!VerifyURLSignature(payload, signature, key))
        throw Zandrel::EAbort();
    items_ = QString::fromLatin1(URLDecipher(payload, cipher))
                 .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
}

QString TURLContainer::Get(const QString &key, const QString &builtIn) const
{
    if (items_.isEmpty())
        return builtIn;
    const auto valueOf = [this](const QString &name) {
        for (const QString &line : items_) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(equals + 1);
        }
        return QString();
    };
    const QString id = language_ ? LocaleIdOf(language_()) : QString();
    const QString localized = id.isEmpty() ? QString() : valueOf(key + id);
    return localized.isEmpty() ? valueOf(key) : localized;
}

QString TURLContainer::GetBaseUrl() const
{
    return Get(QStringLiteral("BaseUrl"), DefaultBaseUrl());
}

QString TURLContainer::GetSupportUrl() const
{
    return Get(QStringLiteral("SupportUrl"), DefaultSupportUrl());
}

QString TURLContainer::GetForumsUrl() const
{
    return Get(QStringLiteral("ForumsUrl"), DefaultForumsUrl());
}

QString TURLContainer::GetLangUrl() const
{
    return Get(QStringLiteral("LangUrl"), DefaultLangUrl());
}

TURLContainer &URLContainer()
{
    static TURLContainer container;
    return container;
}

void LoadURLContainer()
{
    try {
        URLContainer().Load(Zandrel::ProgramPath(QStringLiteral("Data/URLs.dat")), URLVerificationKey(),
                            URLCipherKey());
    } catch (const Zandrel::EAbort &) {
        CallLogger.Log("URLs.dat rejected: its signature does not verify; the built-in addresses stay");
    }
}
