// The smart-message decoders: settings as HTML, logos and picture messages
// as two-colour pictures, vCards and vCalendars as plain text.

#include "services/messages/model/SmartMessages.h"

#include "platform/AnsiCodec.h"

#include <QHash>

namespace {

// Tokens of the over-the-air settings stream.
constexpr char OtaCharacteristic = char(0x86);
constexpr char OtaParameter = char(0x87);
constexpr char OtaValue = char(0x11);
constexpr char OtaInlineString = char(0x03);
constexpr char OtaEnd = char(0x01);

// The value() call yields a null pointer for a token the table lacks, and the test turns that into
// an empty text rather than handing null to fromLatin1.
QString TokenName(const QHash<quint8, const char *> &names, quint8 token)
{
    const char *name = names.value(token);
    return name ? QString::fromLatin1(name) : QString();
}

// Drops everything up to and including the first `marker`; all of it when
// there is none.
void DropThrough(QByteArray &payload, char marker)
{
    const qsizetype at = payload.indexOf(marker);
    payload.remove(0, at < 0 ? payload.size() : at + 1);
}

// In UCS-2 form the high byte comes first, the reverse of UCS2LEToWide: bytes 04 10 give U+0410. A
// last byte without a partner is dropped.
QString OtaPictureText(const QByteArray &bytes, bool ucs2)
{
    if (!ucs2)
        return Zandrel::AnsiCodec::toUnicode(bytes);
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t((quint8(bytes.at(i)) << 8) | quint8(bytes.at(i + 1)))));
    return text;
}

// A position past the end reads as 0, so a truncated payload yields zeros instead of an
// out-of-range access; `at` must not be negative. The quint8 cast keeps high bytes positive: 0x86
// comes back as 134.
int PayloadByte(const QByteArray &payload, qsizetype at)
{
    return at < payload.size() ? quint8(payload.at(at)) : 0;
}

} // namespace

QByteArray ExtractSmartPayload(const QByteArray &stored)
{
    QByteArray payload;
    payload.reserve(stored.size() / 2);
    // Stored bytes 00 41 00 42 give 41 42. The step over even positions never tests them, so
    // whatever they hold is ignored.
    for (qsizetype i = 1; i < stored.size(); i += 2)
        payload.append(stored.at(i));
    return payload;
}

QString OtaElementName(quint8 token)
{
    static const QHash<quint8, const char *> names = {
        {6, "Address"}, {7, "URL"}, {8, "Name"}, {124, "MMS URL"}, {125, "ID"}, {127, "Bookmark"}};
    return TokenName(names, token);
}

QString OtaParmName(quint8 token)
{
    // Built at the first call and kept; the hash holds only pointers to string literals, which
    // live as long as the program.
    static const QHash<quint8, const char *> names = {
        {18, "Bearer"},         {19, "Proxy"},           {20, "Port"},
        {21, "Name"},           {22, "Proxy type"},      {23, "URL"},
        {24, "Proxy name"},     {25, "Proxy password"},  {26, "SMS Center address"},
        {27, "USSD service code"}, {28, "GPRS access point"}, {29, "PPP login type"},
        {30, "Proxy login type"}, {33, "CSD dial string"}, {34, "PPP type"},
        {35, "PPP name"},       {36, "PPP password"},    {40, "CSD call type"},
        {41, "CSD call speed"}, {126, "ISP name"}};
    return TokenName(names, token);
}

QString OtaValueName(quint8 token)
{
    static const QHash<quint8, const char *> names = {
        {69, "GSM/CSD"},  {70, "GSM/SMS"}, {71, "GSM/USSD"},  {72, "IS-136/CSD"}, {73, "GPRS"},
        {96, "9200"},     {97, "9201"},    {98, "9202"},      {99, "9203"},       {100, "Automatic"},
        {101, "Manual"},  {106, "Auto"},   {107, "9600"},     {108, "14400"},     {109, "19200"},
        {110, "28800"},   {111, "38400"},  {112, "PAP"},      {113, "CHAP"},      {114, "Analogue"},
        {115, "ISDN"},    {116, "43200"},  {117, "57600"},    {118, "MSISDN NO"}, {119, "IPV4"},
        {120, "MS CHAP"}};
    return TokenName(names, token);
}

// Each pass cuts one marker, its name token and its value off the front of the payload. Traced: 87
// 15 11 03 41 42 00 01 is a parameter, token 21 is "Name", 11 03 announces an inline text, and the
// result is "Name:<br><b>AB</b><br>".
QString DecodeOtaSettings(const QByteArray &stored)
{
    try {
        QByteArray payload = ExtractSmartPayload(stored);
        if (!payload.startsWith(QByteArrayLiteral("\x01\x01\x6A")))
            return QString();
        QString html;
        for (;;) {
            // The loop ends because each pass that gets beyond the marker search removes at least
            // the marker byte.
            if (payload.isEmpty())
                return html.trimmed();
            const qsizetype characteristic = payload.indexOf(OtaCharacteristic);
            const qsizetype parameter = payload.indexOf(OtaParameter);
            // Bytes are left but no marker is among them: they are ignored and the text gathered
            // so far is the answer.
            if (characteristic < 0 && parameter < 0)
                return html;
            QString name;
            // The nearer marker wins, and the bytes before it are skipped, which is also how the
            // 01 01 6A prefix goes. With no characteristic (-1) and a parameter at 5, the
            // parameter is taken. The kind of marker picks the name table, as a token such as 7 or
            // 21 has a meaning in just one of them.
            if (characteristic < 0 || (parameter >= 0 && parameter < characteristic)) {
                payload.remove(0, parameter + 1);
                name = OtaParmName(quint8(PayloadByte(payload, 0)));
            } else {
                payload.remove(0, characteristic + 1);
                name = OtaElementName(quint8(PayloadByte(payload, 0)));
            }
            payload.remove(0, 1);
            QString value;
            if (payload.startsWith(OtaValue)) {
                payload.remove(0, 1);
                // If no inline text follows the value token, the value stays empty and nothing
                // more is dropped; the next pass searches on from here.
                if (payload.startsWith(OtaInlineString)) {
                    payload.remove(0, 1);
                    const qsizetype end = payload.indexOf('\0');
                    // The phone's inline strings are 8-bit texts.
                    value = Zandrel::AnsiCodec::toUnicode(payload.left(end < 0 ? payload.size() : end));
                    // The text and its zero byte are still at the front here and go together with
                    // the end token. Without an end token the rest of the payload goes, and the
                    // next pass returns.
                    DropThrough(payload, OtaEnd);
                }
            } else {
                // The value is a single token that is read but not removed; DropThrough takes it
                // away. Traced: 87 12 45 01 gives "Bearer" with the value "GSM/CSD".
                value = OtaValueName(quint8(PayloadByte(payload, 0)));
                DropThrough(payload, OtaEnd);
            }
            html += name.toHtmlEscaped() + QStringLiteral(":<br><b>") + value.toHtmlEscaped()
                    + QStringLiteral("</b><br>");
        }
    } catch (...) {
        return QString();
    }
}

TSmartBitmap ReadOtaBitmap(const QByteArray &stored)
{
    try {
        const QByteArray payload = ExtractSmartPayload(stored);
        // Exactly 7 bytes pass and give a picture with a size but no bits, which IsNull does not
        // count as null.
        if (payload.size() < 7)
            return {};
        return {PayloadByte(payload, 4), PayloadByte(payload, 5), payload.mid(7)};
    } catch (...) {
        return {};
    }
}

TSmartBitmap ReadPictureMessage(const QByteArray &stored, QString &text)
{
    // Cleared before anything can fail, so the caller does not keep the text of an earlier
    // message.
    text.clear();
    try {
        QByteArray payload = ExtractSmartPayload(stored);
        if (payload.size() < 4)
            return {};
        const int type = PayloadByte(payload, 1);
        // High byte first: 01 00 is 256. The length may exceed what is left; the mid() calls below
        // then take just the bytes there are.
        const int length = (PayloadByte(payload, 2) << 8) | PayloadByte(payload, 3);
        if (type == 0 || type == 1) {
            text = OtaPictureText(payload.mid(4, length), type == 1);
            // The version, the text item and the picture item's type and
            // length; the picture's info byte, size and depth follow.
            payload.remove(0, qMin<qsizetype>(payload.size(), qsizetype(length) + 7));
            if (payload.size() < 4)
                return {};
            // The picture item's own length was skipped, so the bits run to the end of the
            // payload.
            return {PayloadByte(payload, 1), PayloadByte(payload, 2), payload.mid(4)};
        }
        // The picture comes first here: `length` limits its bits, and `text` stays empty because
        // nothing after the picture is read.
        if (type == 2) {
            payload.remove(0, 4);
            if (payload.size() < 4)
                return {};
            return {PayloadByte(payload, 1), PayloadByte(payload, 2), payload.mid(4, length)};
        }
        return {};
    } catch (...) {
        return {};
    }
}

QString DecodeBioText(const QByteArray &stored)
{
    try {
        // Malformed UTF-8 does not throw: fromUtf8 puts replacement characters in its place.
        return QString::fromUtf8(ExtractSmartPayload(stored));
    } catch (...) {
        return QString();
    }
}

QString UCS2LEToWide(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        // Low byte first: 41 00 is "A". The casts to quint8 stop a byte of 0x80 or more from being
        // sign-extended and spoiling the other half.
        const char16_t unit = char16_t(quint8(bytes.at(i)) | (quint8(bytes.at(i + 1)) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}
