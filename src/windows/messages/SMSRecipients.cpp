/*
 * Turns the To field's free text into dialable numbers and matches them against the editor's
 * records or the addresses a message holds. Text is split first and each piece is then cleaned by
 * CleanNumber, so numbers are compared in one form whatever blanks or brackets were typed. The key
 * filters work on the same character set, widened by the blank and the comma. Nothing is kept
 * between calls; results live in the caller's list or the returned value.
 */
#include "windows/messages/SMSRecipients.h"

#include "platform/AnsiCodec.h"

namespace {

// Compares code units instead of asking for a digit class, so digits of other scripts are refused.
// The ";" counts as a dial character and thus survives CleanNumber, while a blank or "," does not.
bool IsDialChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'#' || u == u'*' || u == u'+' || u == u';' || u == u'P' ||
           u == u'W' || u == u'p' || u == u'w';
}

// What a key may type into the To field (backspace is not text).
bool IsToFieldChar(QChar c)
{
    return IsDialChar(c) || c == u' ' || c == u',';
}

QString CollapseSemicolons(QString text)
{
    // One pass is not enough: ";;;;" becomes ";;" and needs a second round to become ";".
    while (text.contains(QLatin1String(";;")))
        text.replace(QLatin1String(";;"), QLatin1String(";"));
    return text;
}

} // namespace

QString CleanNumber(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (IsDialChar(c) || c == u'\b' || c == u'\n' || c == u'\r')
            result.append(c);
    }
    return result;
}

int CountRecipients(const QString &toText)
{
    QString text = toText.trimmed();
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u',' || text[start] == u';'))
        ++start;
    text = CollapseSemicolons(text.mid(start));
    if (text.isEmpty())
        return 0;
    const QChar last = text.back();
    // With leading separators gone, each ";" closes one recipient, and a text not ending in a
    // separator has one more: "1;2" gives 1 + 1 = 2, and "1;2;" gives 2 + 0 = 2.
    return int(text.count(u';')) + ((last != u',' && last != u';') ? 1 : 0);
}

bool AcceptToKey(const QString &text, int caret, QChar key)
{
    if (key == u'\b')
        return true;
    if (!IsToFieldChar(key))
        return false;
    if (key != u' ' && key != u';')
        return true;
    // A caret at either end, or outside the text, leaves a null character there, which equals
    // neither key. In "1;" at caret 2 the character before is ";", so another ";" is refused.
    const QChar before = caret > 0 && caret <= text.size() ? text[caret - 1] : QChar();
    const QChar after = caret >= 0 && caret < text.size() ? text[caret] : QChar();
    return before != key && after != key;
}

QString FilterToText(const QString &toText)
{
    QString result;
    for (const QChar c : toText) {
        if (IsToFieldChar(c))
            result.append(c);
    }
    return result;
}

QStringList SplitRecipients(const QString &toText)
{
    QString text = toText.trimmed();
    qsizetype start = 0;
    while (start < text.size() && QStringView(u"\n\r ,;").contains(text[start]))
        ++start;
    text = text.mid(start);
    // All separators become ";" before collapsing, so mixed runs shrink too: "1, 2;" followed by a
    // line feed and "3" ends as "1", " 2" and "3". The inner blank stays for the caller to clean.
    for (const QChar separator : {QChar(u'\n'), QChar(u'\r'), QChar(u',')})
        text.replace(separator, u';');
    text = CollapseSemicolons(text);
    QStringList pieces = text.split(u';', Qt::SkipEmptyParts);
    return pieces;
}

int SyncRecipients(TRecipientList &recipients, const QString &toText)
{
    // Marks are cleared first so that a number deleted from the field loses its mark, while its
    // record and name stay in the list.
    for (TRecipientData &record : recipients)
        record.Used = false;
    int added = 0;
    for (const QString &piece : SplitRecipients(toText)) {
        const QString number = CleanNumber(piece);
        // A piece of blanks only names nobody.
        if (number.isEmpty())
            continue;
        bool found = false;
        for (TRecipientData &record : recipients) {
            if (CleanNumber(record.Number) == number) {
                record.Used = true;
                found = true;
                break;
            }
        }
        if (!found) {
            // The new record takes part in the search for later pieces, so "5;5" appends one
            // record, not two.
            recipients.append({number, QString(), true});
            ++added;
        }
    }
    return added;
}

bool MarkRecipient(TRecipientList &recipients, const QString &number, const QString &name)
{
    for (TRecipientData &record : recipients) {
        // Compared exactly, without cleaning, unlike SyncRecipients.
        if (record.Number == number && record.Name == name) {
            record.Used = true;
            return true;
        }
    }
    return false;
}

QString AddressNumber(const QString &address)
{
    // The last brackets are taken, so a name with brackets of its own does no harm: "A <b> <123>"
    // yields "123".
    const qsizetype open = address.lastIndexOf(u'<');
    const qsizetype close = address.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        return CleanNumber(address.mid(open + 1, close - open - 1));
    return CleanNumber(address);
}

TRecipientChanges CompareRecipients(const QStringList &onPhone, const QStringList &numbers)
{
    QStringList held;
    for (const QString &address : onPhone)
        held << AddressNumber(address);
    QStringList named;
    for (const QString &number : numbers)
        named << CleanNumber(number);
    TRecipientChanges changes;
    for (qsizetype i = 0; i < named.size(); ++i) {
        // The indexOf test keeps the first of equal numbers: with "1" on the phone, the field's
        // "1", "2", "2" give Added = [1].
        if (!named[i].isEmpty() && !held.contains(named[i]) && named.indexOf(named[i]) == i)
            changes.Added.append(i);
    }
    for (qsizetype i = 0; i < onPhone.size(); ++i) {
        // An address without any number is left out of Dropped.
        if (!held[i].isEmpty() && !named.contains(held[i]))
            changes.Dropped.append(onPhone[i]);
    }
    return changes;
}

bool NeedsUnicode(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        if (c.isSurrogate())
            return true;
        const QByteArray byte = Zandrel::AnsiCodec::fromUnicode(QString(c));
        // The character is at least 0x80 here, so a "?" can only be the codec's substitute. Code
        // 128, the euro sign, passes; "é" is 233 and asks for Unicode.
        if (byte.size() != 1 || byte[0] == '?' || quint8(byte[0]) > 128)
            return true;
    }
    return false;
}
