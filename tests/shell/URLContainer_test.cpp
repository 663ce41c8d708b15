/*
 * Checks which web addresses the program uses: the built-in ones, or those of a signed and
 * enciphered URLs.dat. MakeURLFile builds such a file from the test key, the test writes it into a
 * program folder of its own, and Load has to verify it before the container holds any item. A
 * rejected file makes Load throw EAbort and leaves the built-in addresses in use;
 * LoadURLContainer, the start-up path, logs the rejection and goes on. The last tests cover the
 * cipher, the number and locale helpers, and how an address is shown.
 */
#include "shell/URLContainer.h"

#include "link/core/Base64.h"
#include "link/core/TraceLog.h"
#include "platform/Abort.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "shell/About.h"
#include "shell/MainIntf.h"
#include "shell/controls/HTMLCellRenderer.h"
#include "support/widgets/FormControl.h"
#include "support/Golden.h"
#include "support/TestFiles.h"
#include "support/TestText.h"

#include <QDir>
#include <QTemporaryDir>

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The test key pair of tests/data/shell: the public half as the program
// takes it, and the private exponent the signer needs.
struct TURLTestKey
{
    TURLVerificationKey Public;
    // Kept as the text read from the key file, not decoded; MakeURLFile takes it in this form.
    QByteArray PrivateExponent;
};

TURLTestKey LoadURLTestKey()
{
    TURLTestKey key;
    const QByteArray text = ReadTestFile(TestDataPath(QStringLiteral("shell/urls-test-key.txt")));
    for (const QByteArray &line : text.split('\n')) {
        // Split at the first '=', so a value may hold further ones. A line without any has an
        // empty name and is passed over.
        const qsizetype equals = line.indexOf('=');
        const QByteArray name = line.left(equals);
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (name == "Exponent")
            key.Public.Exponent = value;
        else if (name == "Modulus")
            key.Public.Modulus = value;
        else if (name == "PrivateExponent")
            key.PrivateExponent = value;
    }
    return key;
}

// The cipher test relies on the start's high byte, 0x12, and the settings test needs a start that
// differs from the program's own.
constexpr TURLCipherKey URLTestCipher{0x1234, 0x0F0D, 0x7A31};

// A program folder (and with it an emulated registry) of the test's own.
class TURLProgramFolder
{
public:
    // The old folder is read in the initialiser, before the override replaces it.
    TURLProgramFolder() : previous_(Zandrel::ProgramDir())
    {
        Zandrel::SetProgramDirOverride(dir_.path());
        QDir(dir_.path()).mkpath(QStringLiteral("Data"));
    }
    ~TURLProgramFolder()
    {
        // The override goes back while the temporary folder still exists; its removal follows
        // after this body.
        Zandrel::SetProgramDirOverride(previous_);
        // The shared container outlives this folder, so it is loaded anew to keep one test's items
        // out of the next.
        URLContainer().Load(QString(), {}, {});
    }
    QString URLsPath() const { return dir_.filePath(QStringLiteral("Data/URLs.dat")); }
    // The test key and constants where a hand in the settings would put them.
    void StoreTestKeys(const TURLTestKey &key) const
    {
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        ini.WriteString(S("URLs"), S("VerifyExponent"), QString::fromLatin1(key.Public.Exponent));
        ini.WriteString(S("URLs"), S("VerifyModulus"), QString::fromLatin1(key.Public.Modulus));
        ini.WriteInteger(S("URLs"), S("DecipherStart"), URLTestCipher.Start);
        ini.WriteInteger(S("URLs"), S("DecipherMultiplier"), URLTestCipher.Multiplier);
        ini.WriteInteger(S("URLs"), S("DecipherAddend"), URLTestCipher.Addend);
        // ASSERT_TRUE leaves only this function when it fails; the calling test carries on with
        // its failure recorded.
        ASSERT_TRUE(ini.UpdateFile());
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Four items with a line end between them and none after the last. SupportUrl comes twice, plain
// and with the suffix 0407 that LocaleIdOf gives for de_DE. The forums address is left out on
// purpose, as the missing key of the language test.
const QByteArray URLTestItems = "BaseUrl=https://reseller.example/\r\n"
                                "SupportUrl=https://reseller.example/support\r\n"
                                "SupportUrl0407=https://reseller.example/de/hilfe\r\n"
                                "LangUrl=https://reseller.example/languages";

} // namespace

TEST(URLContainer, WithoutAFileEveryAddressIsTheBuiltInOne)
{
    const TURLProgramFolder folder;
    TURLContainer container;
    // No file was written, and Load must return without throwing: a file that is absent is not a
    // rejected one.
    container.Load(folder.URLsPath(), LoadURLTestKey().Public, URLTestCipher);
    EXPECT_EQ(container.GetBaseUrl(), DefaultBaseUrl());
    EXPECT_EQ(container.GetSupportUrl(), DefaultSupportUrl());
    EXPECT_EQ(container.GetForumsUrl(), DefaultForumsUrl());
    EXPECT_EQ(container.GetLangUrl(), DefaultLangUrl());
    // The support page is a language's page, like the forums.
    EXPECT_EQ(QUrl(DefaultSupportUrl()).path(), QStringLiteral("/en/support"));
}

TEST(URLContainer, LanguageSuffixWinsAndAMissingKeyIsEmpty)
{
    const TURLProgramFolder folder;
    const TURLTestKey key = LoadURLTestKey();
    WriteFile(folder.URLsPath(), MakeURLFile(URLTestItems, key.Public, key.PrivateExponent, URLTestCipher));
    TURLContainer container;
    container.Load(folder.URLsPath(), key.Public, URLTestCipher);
    ASSERT_EQ(container.Items().size(), 4);

    QString language = S("de_DE");
    // Captures the variable by reference, so the loop below switches the language by assigning to
    // it.
    container.SetLanguage([&language] { return language; });
    EXPECT_EQ(container.GetSupportUrl(), S("https://reseller.example/de/hilfe"));
    EXPECT_EQ(container.GetBaseUrl(), S("https://reseller.example/"));
    // Read at every call: a switch takes effect at once.
    for (const QString &other : {S("en"), S("xx_YY")}) {
        // "en" has the identifier 0409, for which the file has no item, and "xx_YY" has no
        // identifier at all. Both end at the plain SupportUrl.
        language = other;
        EXPECT_EQ(container.GetSupportUrl(), S("https://reseller.example/support")) << other.toStdString();
    }
    // Once a file is loaded, the built-in address is no longer used.
    EXPECT_EQ(container.GetForumsUrl(), QString());
}

TEST(URLContainer, OneChangedByteOfPayloadOrSignatureIsRejected)
{
    const TURLProgramFolder folder;
    const TURLTestKey key = LoadURLTestKey();
    const QByteArray good = MakeURLFile(URLTestItems, key.Public, key.PrivateExponent, URLTestCipher);
    // The first line is the signature and the rest is the payload, both in Base64. The lines end
    // in CR LF, so trimming takes off the CR that the split leaves behind.
    QList<QByteArray> lines = good.split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    const QByteArray signature = Base64Decode(lines[0]);
    const QByteArray payload = Base64Decode(lines.mid(1).join());
    // The unchanged pair has to pass first; otherwise the rejections below would prove nothing
    // about the changed byte.
    ASSERT_TRUE(VerifyURLSignature(payload, signature, key.Public));
    for (const bool inSignature : {false, true}) {
        QByteArray s = signature;
        QByteArray p = payload;
        // Refers to one of the two copies made in this round, so the other half stays good and the
        // next round starts from unchanged bytes.
        QByteArray &changed = inSignature ? s : p;
        // Flips the lowest bit of the middle byte, so 0x61 becomes 0x60. The length stays the
        // same, and the content alone can cause the rejection.
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
        EXPECT_FALSE(VerifyURLSignature(p, s, key.Public)) << inSignature;

        WriteFile(folder.URLsPath(), Base64Encode(s) + "\r\n" + Base64Encode(p) + "\r\n");
        TURLContainer container;
        EXPECT_THROW(container.Load(folder.URLsPath(), key.Public, URLTestCipher), Zandrel::EAbort);
        EXPECT_TRUE(container.Items().isEmpty());
        // Unlike after a good file, where a missing key is empty, a rejected one leaves the
        // built-in address in force.
        EXPECT_EQ(container.GetSupportUrl(), DefaultSupportUrl());
    }
}

// Whoever may write the user's settings may not choose the key: a file
// signed with a key of the settings' is rejected as any other.
TEST(URLContainer, StartUpTakesNoKeyOrCipherFromTheSettings)
{
    const TURLProgramFolder folder;
    const TURLTestKey key = LoadURLTestKey();
    folder.StoreTestKeys(key);
    // Confirms that the stored key really differs from the one in use; if they were equal, the
    // rejection below could not happen.
    EXPECT_NE(URLVerificationKey().Modulus, key.Public.Modulus);
    EXPECT_NE(URLCipherKey().Start, URLTestCipher.Start);
    // This file would verify with the key now in the settings, so an empty container shows that
    // the key was not taken from there.
    WriteFile(folder.URLsPath(), MakeURLFile(URLTestItems, key.Public, key.PrivateExponent, URLTestCipher));
    EXPECT_NO_THROW(LoadURLContainer());
    EXPECT_TRUE(URLContainer().Items().isEmpty());
    EXPECT_EQ(URLContainer().GetBaseUrl(), DefaultBaseUrl());
}

// The sum of two big-endian numbers, or of a number and -1.
QByteArray Sum(const QByteArray &a, const QByteArray &b, int sign = 1)
{
    // One byte wider than the longer number, so the last carry has room. The result keeps its
    // leading zeros: ff + 01 gives 01 00, and 01 00 - 01 gives 00 00 ff. When subtracting, `a`
    // must not be smaller than `b`, because a borrow past the first byte is lost.
    const qsizetype width = qMax(a.size(), b.size()) + 1;
    // Zeros in front line up the lowest bytes of both numbers.
    const QByteArray x = QByteArray(width - a.size(), '\0') + a;
    const QByteArray y = QByteArray(width - b.size(), '\0') + b;
    QByteArray sum(width, '\0');
    int carry = 0;
    for (qsizetype i = width - 1; i >= 0; --i) {
        const int digit = quint8(x[i]) + sign * quint8(y[i]) + carry;
        // Passes a carry or a borrow to the next higher byte. Adding ff and 01 gives 256: carry 1,
        // byte 00. Taking 01 from 00 gives -1: borrow -1, byte ff.
        carry = digit < 0 ? -1 : digit >> 8;
        sum[i] = char(digit & 0xFF);
    }
    return sum;
}

// 0, 1 and n - 1 are their own powers, and a number at or above n stands
// for a smaller one: none of them proves that the signer signed.
TEST(URLContainer, SignaturesAndPayloadsOutsideTwoToNMinusTwoAreRejected)
{
    const TURLProgramFolder folder;
    const TURLTestKey key = LoadURLTestKey();
    // The raw big-endian bytes, which Sum and the cases need, not the text of the key file.
    const QByteArray n = DecodeBigNumberText(key.Public.Modulus);
    const QByteArray one(1, '\1');
    const QByteArray zero(1, '\0');
    const QByteArray good = MakeURLFile(URLTestItems, key.Public, key.PrivateExponent, URLTestCipher);
    QList<QByteArray> lines = good.split('\n');
    for (QByteArray &line : lines)
        line = line.trimmed();
    const QByteArray signature = Base64Decode(lines[0]);
    const QByteArray payload = Base64Decode(lines.mid(1).join());
    ASSERT_TRUE(VerifyURLSignature(payload, signature, key.Public));

    // Each pair would pass a check that only compared remainders modulo n. For example, 1 to any
    // power is 1, and n + 1 also leaves 1; a good signature plus n has the same power as the
    // signature itself. The range of both numbers therefore has to be checked as well.
    const struct
    {
        const char *Name;
        QByteArray Signature;
        QByteArray Payload;
    } cases[] = {
        {"zero", zero, zero},
        {"one", one, one},
        {"one for a payload of residue one", one, Sum(n, one)},
        {"n - 1", Sum(n, one, -1), Sum(n, one, -1)},
        {"zero for a payload of n", zero, n},
        {"a good signature plus n", Sum(signature, n), payload},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(VerifyURLSignature(c.Payload, c.Signature, key.Public)) << c.Name;
        // The same pair goes through a file too, so Load is shown to reject what the direct check
        // rejects.
        WriteFile(folder.URLsPath(), Base64Encode(c.Signature) + "\r\n" + Base64Encode(c.Payload) + "\r\n");
        TURLContainer container;
        EXPECT_THROW(container.Load(folder.URLsPath(), key.Public, URLTestCipher), Zandrel::EAbort) << c.Name;
        EXPECT_TRUE(container.Items().isEmpty()) << c.Name;
    }
}

TEST(URLContainer, StartUpGoesOnWithTheBuiltInAddressesAfterARejectedFile)
{
    const TURLProgramFolder folder;
    const TURLTestKey key = LoadURLTestKey();
    folder.StoreTestKeys(key);
    // Signed with the test key, but read with the program's built-in key.
    QByteArray file = MakeURLFile(URLTestItems, key.Public, key.PrivateExponent, URLTestCipher);
    WriteFile(folder.URLsPath(), file);
    {
        // Takes out the modulus alone; the stored exponent and cipher constants stay. The block
        // ends the settings object before start-up runs.
        Zandrel::RegIniFile ini(QString::fromLatin1(ProgramRegistryKey));
        ini.DeleteKey(S("URLs"), S("VerifyModulus"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Emptied first, so the line checked at the end comes from this start-up and not from an
    // earlier test.
    CallLogger.Clear();
    EXPECT_NO_THROW(LoadURLContainer());
    EXPECT_TRUE(URLContainer().Items().isEmpty());
    EXPECT_EQ(URLContainer().GetBaseUrl(), DefaultBaseUrl());
    // Stops the test here if nothing was logged, since last() may not be called on an empty list.
    ASSERT_FALSE(CallLogger.Lines().isEmpty());
    EXPECT_TRUE(CallLogger.Lines().last().contains("URLs.dat rejected"));
}

TEST(URLContainer, CipherRoundTripsAndEachStepUsesTheEncipheredByte)
{
    const QByteArray plain = "SupportUrl=https://reseller.example/\r\n";
    const QByteArray enciphered = URLEncipher(plain, URLTestCipher);
    EXPECT_NE(enciphered, plain);
    EXPECT_EQ(URLDecipher(enciphered, URLTestCipher), plain);
    // The first byte is masked by the start value's high byte alone.
    EXPECT_EQ(quint8(enciphered[0]), quint8('S' ^ 0x12));
    // The addend differs by one. The first byte depends on the start alone and would still come
    // out right, so the whole texts are compared.
    EXPECT_NE(URLDecipher(enciphered, TURLCipherKey{0x1234, 0x0F0D, 0x7A32}), plain);
}

TEST(URLContainer, BigNumberTextsAndLocaleIdentifiers)
{
    // Four characters of six bits make 24 bits, exactly three bytes.
    EXPECT_EQ(DecodeBigNumberText("AQAB"), QByteArray::fromHex("010001"));
    EXPECT_EQ(DecodeBigNumberText("////"), QByteArray::fromHex("ffffff"));
    // Bits that do not fill a byte are dropped.
    EXPECT_EQ(DecodeBigNumberText("AQA"), QByteArray::fromHex("0100"));
    // 96 characters of six bits are 576 bits, which fill the 72 bytes expected on the next line
    // with none left over.
    EXPECT_EQ(LoadURLTestKey().Public.Modulus.size(), 96);
    EXPECT_EQ(DecodeBigNumberText(LoadURLTestKey().Public.Modulus).size(), 72);
    // The identifier is the suffix looked for in the file, as in SupportUrl0407. A language
    // without a country still has one, and an unknown name gives an empty text, not an error.
    EXPECT_EQ(LocaleIdOf(S("de_DE")), S("0407"));
    EXPECT_EQ(LocaleIdOf(S("en")), S("0409"));
    EXPECT_EQ(LocaleIdOf(S("xx_YY")), QString());
}

TEST(URLContainer, AddressFromTheFileShowsEscapedInTheAboutWindow)
{
    TShellServices services;
    // The quote would end an attribute and the tag would turn into markup if the address were put
    // into the page as it is.
    services.SupportUrl = [] { return S("https://reseller.example/\"><b>bold</b>"); };
    TAboutForm form(services);
    const QString html = FormControl<THTMLLabel>(form, "WebEMailLabel")->Markup();
    // Both checks are needed: the first alone would also pass if the window left the address out.
    EXPECT_FALSE(html.contains(S("\"><b>bold"))) << html.toStdString();
    EXPECT_TRUE(html.contains(S("&quot;&gt;&lt;b&gt;"))) << html.toStdString();
}
