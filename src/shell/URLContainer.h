#pragma once
// The maker's web addresses: read once at start from the signed, enciphered
// "Data/URLs.dat" (or the built-in addresses without a file that verifies),
// looked up per UI language.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The public half of the key the address file is signed with, each number
// in the big-number form: six bits a character of the standard base-64
// alphabet, most significant first, bits that do not fill a byte dropped.
struct TURLVerificationKey
{
    QByteArray Exponent;
    QByteArray Modulus;
};

// The 16-bit stream cipher's constants.
struct TURLCipherKey
{
    quint16 Start = 0;
    quint16 Multiplier = 0;
    quint16 Addend = 0;
};

// The built-in keys. They are never taken from the user's settings: a key
// anyone may write would let anyone sign.
TURLVerificationKey URLVerificationKey();
TURLCipherKey URLCipherKey();

// A big-number text as bytes, most significant first.
QByteArray DecodeBigNumberText(QByteArrayView text);

// True when signature to the power e modulo n equals payload modulo n, both
// read as unsigned big-endian numbers, and the signature and the payload's
// residue both lie in 2 .. n - 2.
bool VerifyURLSignature(const QByteArray &payload, const QByteArray &signature, const TURLVerificationKey &key);

// The stream cipher in both directions; each state step uses the
// enciphered byte.
QByteArray URLDecipher(const QByteArray &enciphered, const TURLCipherKey &key);
QByteArray URLEncipher(const QByteArray &plain, const TURLCipherKey &key);

// A whole address file for `items` (Name=Value lines): the signature made
// with the private exponent `privateExponent` (big-number text) of `key`,
// then the enciphered payload in base-64 lines. The signer's half of Load.
QByteArray MakeURLFile(const QByteArray &items, const TURLVerificationKey &key, QByteArrayView privateExponent,
                       const TURLCipherKey &cipher);

// The Windows locale identifier of a UI language's locale name ("de_DE" gives
// "0407", "en" "0409"); empty for a language the table lacks.
QString LocaleIdOf(const QString &localeName);

class TURLContainer
{
public:
    // Reads `path` when it exists; throws Zandrel::EAbort when its signature
    // does not verify, keeping no entry of it.
    void Load(const QString &path, const TURLVerificationKey &key, const TURLCipherKey &cipher);

    // The current UI language's locale name, read at every look-up.
    void SetLanguage(std::function<QString()> localeName) { language_ = std::move(localeName); }

    QString GetBaseUrl() const;
    QString GetSupportUrl() const;
    QString GetForumsUrl() const;
    QString GetLangUrl() const;

    const QStringList &Items() const { return items_; }

private:
    QString Get(const QString &key, const QString &builtIn) const;

    QStringList items_;
    std::function<QString()> language_;
};

// The program's one container.
TURLContainer &URLContainer();

// The start-up step: loads ProgramDir's "Data/URLs.dat" into URLContainer().
// A file that does not verify leaves the container empty (every address its
// built-in one) and a line in the trace; start-up goes on.
void LoadURLContainer();
