/*
 * Builds the texts and the contact photo shown with a message. Header lines are mini-HTML, so
 * addresses and subject are made harmless to the renderer before they are joined to the markup,
 * while the information texts are plain. Sizes and symbol counts run over the joined messages; the
 * other texts describe the given entry alone.
 */
#include "windows/messages/MessageHeaderLines.h"

#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "link/core/DateTimeValue.h"
#include "link/media/Bitmap.h"
#include "link/media/BitmapImage.h"
#include "services/messages/phone/n7650msg.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The context of this file's texts in the language files.
struct HeaderLineTexts
{
    Q_DECLARE_TR_FUNCTIONS(TMessagesForm)
};

// Addresses come as "Name <number>": the renderer would take the brackets
// for markup, so they show as "Name  (number)".
QString AddressText(QString text)
{
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral(" ("));
    text.replace(QLatin1Char('>'), QStringLiteral(")"));
    return text;
}

// The text goes in as it is, so the caller escapes it first. The closing tab parts this item from
// the next.
QString HeaderItem(const QString &label, const QString &text)
{
    return QStringLiteral("<B>") + label + QStringLiteral(":</B> ") + text + QLatin1Char('\t');
}

// Sums over the message and the messages joined to it.
template <typename F>
qint64 SumOverJoined(const TMessageData &entry, const T7650Messages &messages, F value)
{
    // Joined ids are followed one level deep, and an id the service no longer finds adds nothing:
    // 300 bytes joined to one of 200 and a missing one give 500.
    qint64 sum = value(entry);
    for (qint32 id : entry.LinkedIds.Values()) {
        if (const TMessageData *linked = messages.FindEntry(id))
            sum += value(*linked);
    }
    return sum;
}

} // namespace

TMessageHeaderLines MessageHeaderLinesOf(const TMessageData *entry)
{
    TMessageHeaderLines lines;
    if (!entry)
        return lines;
    const TBasicMessage &m = entry->Message;
    QString from;
    // What the phone sends, has sent or keeps as a draft is from the phone
    // itself: its details name the recipient.
    if (entry->ParentId != msgOutboxId && entry->ParentId != msgSentId && entry->ParentId != msgDraftsId) {
        const int category = m.GetCategory();
        // An empty From falls back to the details. A category outside both tests leaves from
        // empty, and the loop below then drops the From item.
        if (category >= mcShortMessage && category <= mcEmail)
            from = m.From.isEmpty() ? m.Details : m.From;
        else if (category == mcBio || category == mcBeamed)
            from = m.Details;
    }
    // The labels are only marked for translation here; tr(label) looks them up in the loop, under
    // the same context.
    const std::pair<const char *, QString> items[] = {
        {QT_TRANSLATE_NOOP("TMessagesForm", "From"), from},
        {QT_TRANSLATE_NOOP("TMessagesForm", "To"), m.ToList.join(QStringLiteral("; "))},
        {QT_TRANSLATE_NOOP("TMessagesForm", "Cc"), m.CcList.join(QStringLiteral("; "))},
        {QT_TRANSLATE_NOOP("TMessagesForm", "Bcc"), m.BccList.join(QStringLiteral("; "))},
    };
    for (const auto &[label, text] : items) {
        if (!text.isEmpty())
            lines.FromToCc += HeaderItem(HeaderLineTexts::tr(label), AddressText(text));
    }
    // A message with no sender or recipient to show gets no subject line either. Unlike addresses,
    // the subject keeps its angle brackets, escaped.
    if (!lines.FromToCc.isEmpty())
        lines.Subject = QStringLiteral("<B>") + HeaderLineTexts::tr("Subject") + QStringLiteral(":</B> ")
                        + m.Subject.toHtmlEscaped();
    return lines;
}

namespace {

QString SizeText(qint64 size, qint64 symbols)
{
    return HeaderLineTexts::tr("%1 bytes  (%2 symbols)").arg(size).arg(symbols);
}

// The date follows the user's locale, but the time is always 24-hour with seconds.
QString ReceivedText(const QDateTime &when)
{
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), QStringLiteral("hh:mm:ss"));
}

} // namespace

TMessageInfoTexts WidestMessageInfoTexts()
{
    TMessageInfoTexts texts;
    // A chain of joined messages near the phone's largest.
    texts.Size = SizeText(99999, 9999);
    // Day, month and hour all take two digits here.
    texts.Received = ReceivedText(QDateTime(QDate(2000, 12, 30), QTime(23, 59, 59)));
    return texts;
}

TMessageInfoTexts MessageInfoTextsOf(const TMessageData &entry, const T7650Messages &messages)
{
    TMessageInfoTexts texts;
    const TBasicMessage &m = entry.Message;
    texts.Description = m.Description;
    texts.Details = m.Details;
    const qint64 size = SumOverJoined(entry, messages, [](const TMessageData &e) { return qint64(e.Message.Size); });
    const qint64 symbols =
        SumOverJoined(entry, messages, [](const TMessageData &e) { return e.Message.SymbolCount(); });
    texts.Size = SizeText(size, symbols);
    texts.Received = ReceivedText(DecodeDateTime(m.Date));
    // If the parent folder is gone, Location stays empty.
    if (const TMessageData *folder = messages.FindEntry(entry.ParentId))
        texts.Location = FolderDisplayName(*folder);
    const int mtm = m.GetMtmKind();
    if (mtm == mmkSms)
        texts.Type = HeaderLineTexts::tr("Short message");
    else if (mtm >= 9 && mtm <= 11)
        texts.Type = HeaderLineTexts::tr("Bio message");
    return texts;
}

QImage FindContactPicture(const IContactsService *contacts, const QString &text)
{
    if (!contacts)
        return QImage();
    const std::vector<TSymbianPhonebookEntry *> named = contacts->Contacts().EntriesNamedIn(text);
    if (named.empty())
        return QImage();
    // Only the last match is asked: if that contact has no picture the result is null, even when
    // an earlier match has one.
    const TBitmap *picture = named.back()->GetPicture();
    return picture ? BitmapToImage(*picture) : QImage();
}
