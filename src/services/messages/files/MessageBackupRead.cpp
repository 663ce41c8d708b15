// Reading a message backup file, line by line into the target. A damaged
// line ends the read with its place; what came before it stays merged.

#include "services/messages/files/MessageBackup.h"

#include "services/messages/model/MessageFolderShape.h"
#include "services/messages/phone/n7650msg.h"

#include "link/core/Converters.h"
#include "platform/AnsiCodec.h"
#include "platform/DesktopFileReads.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace MessageBackupRead {

// The first field whose number does not read, as the reason to report.
struct EBadBackupField
{
    QString Reason;
};

// One line's TAB-ended tokens, numbered from 1; a token past the end of a
// short line is empty.
class TBackupTokens
{
public:
    TBackupTokens(QStringView line, int lineNumber)
        : Tokens(line.split(QLatin1Char('\t'))), LineNumber(lineNumber)
    {
    }

    QStringView Text(int number) const
    {
        return number <= Tokens.size() ? Tokens[number - 1] : QStringView();
    }
    bool Has(int number) const { return number <= Tokens.size(); }

    // A missing token reads as 0; a present one must be a number in range.
    qint64 Number(int number, qint64 low, qint64 high) const
    {
        if (!Has(number))
            return 0;
        bool ok = false;
        const qint64 value = Text(number).toLongLong(&ok);
        if (!ok || value < low || value > high)
            throw Bad(number);
        return value;
    }
    qint32 Int32(int number) const { return qint32(Number(number, INT32_MIN, INT32_MAX)); }
    quint8 Byte(int number) const { return quint8(Number(number, 0, 255)); }
    bool Flag(int number) const { return Text(number) == u"1"; }
    QString Hex(int number) const { return HexToWideStr(Text(number)); }

    QStringList Lines(int number) const
    {
        const QString text = Hex(number);
        if (text.isEmpty())
            return {};
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    double Date(int number) const
    {
        if (!Has(number))
            return 0;
        bool ok = false;
        const double value = DecimalTextToFloat(Text(number), &ok);
        if (!ok)
            throw Bad(number);
        return value;
    }

    EBadBackupField Bad(int number) const
    {
        return {QCoreApplication::translate("T7650Messages", "line %1, field %2: \"%3\" is not a valid number.")
                    .arg(LineNumber)
                    .arg(number)
                    .arg(Text(number).left(40).toString())};
    }

private:
    QList<QStringView> Tokens;
    int LineNumber;
};

std::unique_ptr<TMessageData> EntryOfLine(QStringView line, int lineNumber, const QString &messagesDir)
{
    const TBackupTokens t(line, lineNumber);
    auto e = std::make_unique<TMessageData>();
    TBasicMessage &m = e->Message;
    e->State = t.Byte(1);
    e->MarkedDeleted = t.Flag(2);
    e->ParentId = t.Int32(3);
    e->ChildCount = quint16(t.Number(4, 0, 65535));
    e->Children.SetCommaText(t.Text(5));
    e->FolderKind = t.Byte(6);
    e->Downloaded = t.Flag(7);
    m.Id = t.Int32(8);
    m.UnreadFlag = t.Flag(9);
    m.EntryFlag2 = t.Flag(10);
    m.EntryFlag3 = t.Flag(11);
    m.EntryFlag4 = t.Flag(12);
    m.EntryFlag5 = t.Flag(13);
    m.Priority = t.Byte(14);
    m.Date = t.Date(15);
    m.Size = t.Int32(16);
    m.Description = t.Hex(17);
    m.Details = t.Hex(18);
    m.Body = t.Hex(19);
    m.ToList = t.Lines(20);
    m.CcList = t.Lines(21);
    m.BccList = t.Lines(22);
    m.From = t.Hex(23);
    m.Subject = t.Hex(24);
    m.EntryTypeUid = t.Int32(25);
    m.MtmUid = t.Int32(26);
    m.PhoneFolder = t.Hex(27);
    m.LocalFile = t.Hex(28);
    m.MimeType = t.Hex(29);
    m.Bio.BioData = Zandrel::AnsiCodec::fromUnicode(t.Hex(30));
    // Every line carries the sending state, joined message or not: a sent
    // message is restored as sent. A state that is no number is no failure.
    bool stateRead = false;
    const uint state = t.Text(31).toUInt(&stateRead);
    m.SendingState = stateRead && state <= 255 ? quint8(state) : 0;
    e->LinkedIds.SetCommaText(t.Text(32));
    // The join owner and the expanded mark describe the tree the file was
    // written from, not the one it is read into: they stay 0 and false.

    if (!m.LocalFile.isEmpty() && !T7650Messages::IsInMessagesDir(messagesDir, m.LocalFile)) {
        m.LocalFile.clear();
        e->Downloaded = false;
    }
    return e;
}

// The folder form that IsInMessagesDir compares with: clean, "/"-ended.
QString MessagesFolderForm(const QString &folder)
{
    if (folder.isEmpty())
        return folder;
    return QDir::cleanPath(QDir::fromNativeSeparators(folder)) + QLatin1Char('/');
}

} // namespace MessageBackupRead

bool LoadMessagesBackup(T7650Messages &target, QIODevice &device, TBackupMergeMode mode, const QString &messagesDir,
                        const TBackupProgress &progress, QString *error)
{
    using namespace MessageBackupRead;
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };

    const QByteArray content = device.readAll();
    // Tokens are ASCII; field 30's bytes went through the wide text, so
    // Latin-1 here loses nothing.
    const QString text = QString::fromLatin1(content);
    QList<QStringView> lines = QStringView(text).split(QStringLiteral("\r\n"));
    // After the last CR LF nothing is left, or the start of a line the file
    // was cut inside.
    const bool cut = !lines.takeLast().isEmpty();

    const QString folder = MessagesFolderForm(messagesDir);
    const int count = int(lines.size());
    if (progress)
        progress(count, 0);
    // Line by line: the entries before a damaged line stay merged, as they
    // would be from a file that ended there.
    for (int i = 0; i < count; ++i) {
        if (lines[i].contains(QLatin1Char('\n')) || lines[i].contains(QLatin1Char('\r')))
            return fail(
                QCoreApplication::translate("T7650Messages", "line %1 is damaged: a line break inside the line.")
                    .arg(i + 1));
        std::unique_ptr<TMessageData> e;
        try {
            e = EntryOfLine(lines[i], i + 1, folder);
        } catch (const EBadBackupField &bad) {
            return fail(bad.Reason);
        }
        if (mode == bmAddAsLocal)
            e->SetState(1);
        // An update takes the line's message but keeps the entry's linked
        // ids; the sending state the line brings is valid only beside its
        // own ids, so they come along, or the entry would be written back
        // with a state no read takes.
        TIntegerList linkedIds;
        linkedIds.Assign(e->LinkedIds);
        if (TMessageData *merged = target.GetEntry(target.MergeEntry(std::move(e), mode == bmUpdate)))
            merged->LinkedIds.Assign(linkedIds);
        if (progress)
            progress(count, i + 1);
    }
    // A cut line would give an entry with a cut id or text: it is no entry.
    if (cut)
        return fail(
            QCoreApplication::translate("T7650Messages", "The file ends inside line %1; it may have been cut short.")
                .arg(count + 1));
    if (const QString fault = MessageFolderShapeFault(target); !fault.isEmpty())
        return fail(fault);
    return true;
}

bool LoadMessagesBackup(T7650Messages &target, const QString &fileName, TBackupMergeMode mode,
                        const QString &messagesDir, const TBackupProgress &progress, QString *error)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!Zandrel::OpenOutsideFileForReading(file, error))
        return false;
    return LoadMessagesBackup(target, file, mode, messagesDir, progress, error);
}
