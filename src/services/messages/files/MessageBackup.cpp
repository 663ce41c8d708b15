// Writing the message backup file (".qsb"): each entry's line, its fields
// as the file keeps them.

#include "services/messages/files/MessageBackup.h"

#include "services/messages/files/MessageLine.h"
#include "services/messages/phone/n7650msg.h"

#include "link/core/Converters.h"
#include "platform/AnsiCodec.h"
#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace MessageBackupLine {

QByteArray HexText(const QString &text)
{
    return WideStrToHex(text);
}

// A list of lines travels as one text, CR LF after each line.
QByteArray HexLines(const QStringList &lines)
{
    // The reader splits this text at CR LF and drops one empty last piece, so the break after the
    // last line lets a list ending in an empty line come back whole: "a" and "" travel as
    // "a\r\n\r\n". An empty list gives an empty field.
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return WideStrToHex(text);
}

QByteArray Flag(bool value)
{
    // The reader takes exactly "1" as true and any other text as false.
    return value ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
}

QByteArray Decimal(qint64 value)
{
    return QByteArray::number(value);
}

// The shortest form that reads back to the same double.
QByteArray DateText(double date)
{
    return QByteArray::number(date, 'g', QLocale::FloatingPointShortest);
}

void AppendLine(QByteArray &out, const TMessageLine &e)
{
    const TBasicMessage &m = e.Message;
    // The order is the file format: the reader asks for fields by number from 1, so State is 1, Id
    // is 8, Date is 15 and SendingState is 31. The BIO bytes pass through the ANSI codec to become
    // hex text, and the reader turns them back with the same codec.
    const QByteArray fields[] = {
        Decimal(e.State), Flag(e.MarkedDeleted), Decimal(e.ParentId), Decimal(e.ChildCount), e.Children,
        Decimal(e.FolderKind), Flag(e.Downloaded), Decimal(m.Id), Flag(m.UnreadFlag), Flag(m.EntryFlag2),
        Flag(m.EntryFlag3), Flag(m.EntryFlag4), Flag(m.EntryFlag5), Decimal(m.Priority), DateText(m.Date),
        Decimal(m.Size), HexText(m.Description), HexText(m.Details), HexText(m.Body), HexLines(m.ToList),
        HexLines(m.CcList), HexLines(m.BccList), HexText(m.From), HexText(m.Subject), Decimal(m.EntryTypeUid),
        Decimal(m.MtmUid), HexText(m.PhoneFolder), HexText(m.LocalFile), HexText(m.MimeType),
        HexText(Zandrel::AnsiCodec::toUnicode(m.Bio.BioData)), Decimal(m.SendingState), e.LinkedIds,
        Decimal(e.LinkedTo), Flag(e.Expanded),
    };
    // This catches a field added or dropped, but not two that changed places.
    static_assert(std::size(fields) == 34);
    for (const QByteArray &field : fields) {
        out += field;
        // The last field gets its TAB too, so the reader's split yields an empty 35th token that
        // it never asks for.
        out += '\t';
    }
    out += "\r\n";
}

} // namespace MessageBackupLine

TMessagesBackupSnapshot TakeMessagesBackup(const T7650Messages &messages)
{
    auto entries = std::make_shared<std::vector<TMessageLine>>();
    entries->reserve(size_t(messages.GetCount()));
    for (int i = 0; i < messages.GetCount(); ++i) {
        // An index without an entry is passed over, so the snapshot can hold fewer lines than
        // GetCount told.
        if (const TMessageData *e = messages.GetEntry(i))
            entries->push_back(MessageLineOf(*e));
    }
    return entries;
}

bool SaveMessagesBackup(const T7650Messages &messages, QIODevice &device, QString *error)
{
    return SaveMessagesBackup(TakeMessagesBackup(messages), device, error);
}

bool SaveMessagesBackup(const TMessagesBackupSnapshot &entries, QIODevice &device, QString *error)
{
    QByteArray out;
    for (const TMessageLine &entry : *entries)
        MessageBackupLine::AppendLine(out, entry);
    // All lines go out in one write; a short count fails just as an error does.
    if (device.write(out) != out.size()) {
        if (error)
            *error = device.errorString();
        return false;
    }
    return true;
}

bool SaveMessagesBackup(const T7650Messages &messages, const QString &fileName, QString *error)
{
    return SaveMessagesBackup(TakeMessagesBackup(messages), fileName, error);
}

bool SaveMessagesBackup(const TMessagesBackupSnapshot &entries, const QString &fileName, QString *error)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be made
    // ends the save here, before the file is touched.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("T7650Messages", "The folder \"%1\" could not be made.")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // The QIODevice argument selects the device overload, so both ways of saving produce the same
    // bytes.
    const auto write = [&](QIODevice &device, QString *reason) { return SaveMessagesBackup(entries, device, reason); };
    return Zandrel::SaveFileAtomically(fileName, write, error) == Zandrel::SaveResult::Saved;
}
