// Writing messages and folders on the simulated phone: short messages made,
// sent and restored and read back, the body's pieces, recipients, the date
// form, the busy rule, refused steps and a line that breaks in the middle.

#include "MessagesReadRig.h"

#include "link/core/Converters.h"

#include <QDateTime>

#include <gmock/gmock.h>

#include <functional>
#include <limits>

namespace {

// Number2 is also the sender of the restored messages, while Number1 is their recipient, so a
// mix-up of the two fields shows when the message is read back.
const QString Number1 = QStringLiteral("+358401111111");
const QString Number2 = QStringLiteral("+358402222222");

// The 16-bit count and text of a request payload at a 0-based offset.
QString CountedAt(const SimFrame &frame, qsizetype offset)
{
    // The count is in bytes and not in characters: a date of 15 characters has the count 30. The
    // text starts two bytes further on, right behind the count.
    return SimBytes::GetUCS2(frame.payload, offset + 2, SimBytes::GetBE16(frame.payload, offset));
}

// Each third character is Cyrillic, so the text cannot pass through an eight-bit form unharmed.
// The letters between them follow the position and the pattern repeats only after 78 characters,
// so pieces of 256 that change places give a different text.
QString Body(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QChar(i % 3 == 0 ? 0x0416 : u'a' + i % 26));
    return text;
}

struct TOutcome
{
    bool Result = false;
    // No test here expects 99, so a call that returns without setting its error code is noticed.
    int Error = 99;
    qint32 Id = 0;
    qint32 Size = 0;
};

} // namespace

// Adds the two composite writes to the rig, with the arguments that seldom matter filled in. The
// tests then compare three views of one write: the outcome, the recorded requests and what the
// phone holds.
class MessagesWrite : public MessagesRig
{
protected:
    // The fixed values true, false, true are what the draft test later finds on the phone: Unicode
    // and validity set, delivery report off. The description is the first 20 characters of the
    // body.
    TOutcome Create(qint32 folder, bool send, const QStringList &numbers, const QStringList &names,
                    const QString &body)
    {
        TOutcome o;
        o.Result = messages.CreateShortMessage(folder, send, true, false, true, numbers, names, body,
                                               QStringLiteral("+358405202000"), QStringLiteral("Home"),
                                               QStringLiteral("Anna"), body.left(20), o.Error, o.Id, o.Size);
        return o;
    }

    // The default state 0 is not one the restore recognises, so a test that passes no state gets
    // the "not applicable" mark. Both texts passed as QString() are left empty on purpose; the
    // sender is Number2.
    TOutcome Restore(TDateTime date, const QString &body, const QStringList &numbers = {Number1},
                     quint8 sendingState = 0)
    {
        TOutcome o;
        // The names have to match the numbers, so a message without recipients gets no name
        // either. With a single number the two lists have the same length.
        const QStringList names = numbers.isEmpty() ? QStringList() : QStringList{QStringLiteral("Anna")};
        o.Result = messages.RestoreShortMessage(msgInboxId, true, true, false, true, date, sendingState, numbers,
                                                names, QString(), QString(), body, QStringLiteral("Bob"),
                                                body.left(20), Number2, o.Error, o.Id, o.Size);
        return o;
    }

    // The kinds keep the order in which the requests went out, so comparing indexOf for two kinds
    // compares their first appearances.
    QList<TAgentRequest> RequestKinds() const
    {
        QList<TAgentRequest> kinds;
        for (const SimFrame &f : sim->Requests())
            kinds.append(f.Request());
        return kinds;
    }
};

TEST_F(MessagesWrite, ADraftGoesOutInPiecesAndReadsBackAsWritten)
{
    Begin();
    // 600 characters make 1200 bytes and need three pieces: 256 + 256 + 88 characters, the last
    // one being 176 bytes.
    const QString body = Body(600);
    const TOutcome o = Create(msgDraftsId, false, {Number1, Number2}, {}, body);
    ASSERT_TRUE(o.Result);
    EXPECT_EQ(o.Error, 0);
    // The phone gives new entries ids from 0x300000 on, above those of the prepared entries used
    // in these tests, so the id must have come from this write.
    EXPECT_GE(quint32(o.Id), 0x300000u);
    EXPECT_EQ(o.Size, 1200);

    // 256 characters a piece: the first starts the body, the others say
    // where they go.
    const QList<SimFrame> pieces = RequestsOf(AgentRequest::WriteMessageBody);
    ASSERT_EQ(pieces.size(), 3);
    // The offsets count characters while the lengths count bytes: the second piece starts at
    // character 256, or 0x0100, though 512 bytes came before it. The first piece has 0xFFFF in
    // place of an offset.
    const quint16 offsets[] = {0xFFFF, 0x0100, 0x0200};
    const quint16 lengths[] = {512, 512, 176};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SimBytes::GetBE32(pieces[i].payload, 0), quint32(o.Id));
        EXPECT_EQ(SimBytes::GetBE16(pieces[i].payload, 4), offsets[i]) << i;
        EXPECT_EQ(SimBytes::GetBE16(pieces[i].payload, 6), lengths[i]) << i;
        // The eight bytes in front of the text are the entry id with four, and the offset and the
        // length with two each.
        EXPECT_EQ(pieces[i].payload.size(), 8 + lengths[i]) << i;
    }

    // Numbers without names: each goes with an empty name.
    const QList<SimFrame> recipients = RequestsOf(AgentRequest::AddMessageRecipient);
    ASSERT_EQ(recipients.size(), 2);
    for (const SimFrame &f : recipients)
        EXPECT_EQ(SimBytes::GetBE16(f.payload, 6), 0);
    // A recipient is sent as the entry id, the two byte counts of number and name at offsets 4 and
    // 6, and then the texts. The number therefore starts at offset 8, even when the name is empty.
    EXPECT_EQ(SimBytes::GetUCS2(recipients[1].payload, 8, SimBytes::GetBE16(recipients[1].payload, 4)), Number2);
    EXPECT_TRUE(RequestsOf(AgentRequest::SendMessageEntry).isEmpty());
    EXPECT_FALSE(link->Busy);

    std::unique_ptr<TMessageData> read;
    ASSERT_EQ(messages.ReadEntry(o.Id, read), 1);
    EXPECT_EQ(read->ParentId, msgDraftsId);
    EXPECT_EQ(read->Message.Body, body);
    EXPECT_EQ(read->Message.ToList, (QStringList{Number1, Number2}));
    EXPECT_EQ(read->Message.Details, QStringLiteral("Anna"));
    EXPECT_EQ(read->Message.Description, body.left(20));
    EXPECT_FALSE(read->Message.UnreadFlag);
    // Some settings are not part of the record that is read back, so they are checked on the
    // phone's own entry.
    sim->WithPhone([&](PhoneDescription &p) {
        const SimMessageEntry *e = p.messages.Find(quint32(o.Id));
        // A failed assertion leaves only this lambda and not the test, which is enough to keep the
        // lines below from using a null pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->unicode);
        EXPECT_TRUE(e->validity);
        EXPECT_FALSE(e->deliveryReport);
        EXPECT_EQ(e->centreNumber, QStringLiteral("+358405202000"));
        // Two numbers without names are stored as two empty names, so number and name at the same
        // index still belong together.
        EXPECT_EQ(e->toNames, (QStringList{QString(), QString()}));
    });
}

TEST_F(MessagesWrite, ARestoredMessageKeepsSenderDateFlagsAndState)
{
    Begin();
    const TDateTime date = EncodeDateTime(QDate(2006, 12, 31), QTime(23, 59, 59));
    // A sent message with its recipient, and a received one, whose To list
    // is empty: both take every step but the recipients they do not have.
    // The sent one keeps its state; one of no known state is marked "not
    // applicable".
    struct Row
    {
        QStringList Numbers;
        quint8 Stored;
        quint8 Expected;
    } rows[] = {
        {{Number1}, 8, 8},
        {{}, 0, 9},
    };
    for (const Row &row : rows) {
        const QStringList &numbers = row.Numbers;
        SCOPED_TRACE(numbers.join(u',').toStdString());
        sim->ClearRequests();
        const TOutcome o = Restore(date, QStringLiteral("Back from the archive"), numbers, row.Stored);
        ASSERT_TRUE(o.Result);
        EXPECT_EQ(o.Error, 0);
        // The size is in bytes: the 21 characters of the text make 42.
        EXPECT_EQ(o.Size, 42);
        // An empty list must lead to no recipient request at all, not to one with an empty number.
        EXPECT_EQ(RequestsOf(AgentRequest::AddMessageRecipient).size(), numbers.size());
        // Each of these steps belongs to a restore once, whether there are recipients or not.
        for (TAgentRequest step : {AgentRequest::CreateMessageEntry, AgentRequest::SetMessageSender,
                                   AgentRequest::SetMessageEntryFields, AgentRequest::SetMessageEntryFlags,
                                   AgentRequest::SetMessageEntryDate, AgentRequest::SetMessageSendingState})
            EXPECT_EQ(RequestsOf(step).size(), 1) << "6/" << step.Command;

        std::unique_ptr<TMessageData> read;
        ASSERT_EQ(messages.ReadEntry(o.Id, read), 1);
        const TBasicMessage &m = read->Message;
        EXPECT_EQ(read->ParentId, msgInboxId);
        EXPECT_EQ(m.Body, QStringLiteral("Back from the archive"));
        EXPECT_EQ(m.From, Number2);
        EXPECT_EQ(m.ToList, numbers);
        EXPECT_TRUE(m.UnreadFlag);
        // The date passes through the text form that has whole seconds, so the last second of the
        // year must come back without slipping into the next day.
        EXPECT_EQ(DecodeDateTime(m.Date), QDateTime(QDate(2006, 12, 31), QTime(23, 59, 59)));
        EXPECT_EQ(m.SendingState, row.Expected);
        sim->WithPhone([&](PhoneDescription &p) {
            const SimMessageEntry *e = p.messages.Find(quint32(o.Id));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->sendingState, row.Expected);
        });
        // The sender goes before the recipients, the dressing after the fields.
        const QList<TAgentRequest> kinds = RequestKinds();
        // Without recipients indexOf gives -1 for their request, and the comparison would fail
        // although nothing is out of order.
        if (!numbers.isEmpty()) {
            EXPECT_LT(kinds.indexOf(AgentRequest::SetMessageSender),
                      kinds.indexOf(AgentRequest::AddMessageRecipient));
        }
        EXPECT_LT(kinds.indexOf(AgentRequest::SetMessageEntryFields),
                  kinds.indexOf(AgentRequest::SetMessageEntryFlags));
        EXPECT_FALSE(link->Busy);
    }
}

// The date goes as yyyyMMdd:HHmmss, which has room for four digits of the year. A value that does
// not fit this form is not refused but replaced by the current time, and the request is sent all
// the same.
TEST_F(MessagesWrite, TheDateTravelsAsFifteenCharactersAndAnInvalidOneAsNow)
{
    Begin();
    const qint32 id = 0x100100;
    struct Row
    {
        const char *Name;
        TDateTime Value;
        const char *Expected;  // null: the clock now
    } rows[] = {
        {"last second of 2006", EncodeDateTime(QDate(2006, 12, 31), QTime(23, 59, 59)), "20061231:235959"},
        {"leap day", EncodeDateTime(QDate(2008, 2, 29), QTime(7, 5, 3)), "20080229:070503"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), nullptr},
        {"infinite", std::numeric_limits<double>::infinity(), nullptr},
        {"past year 9999", 1e9, nullptr},
        {"before year 1", -1e9, nullptr},
    };
    for (const Row &row : rows) {
        sim->ClearRequests();
        // The clock is read before and after the call. The sent text has whole seconds, so its
        // time must lie between these two, both ends included.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        EXPECT_EQ(messages.SetEntryDate(id, row.Value), 1) << row.Name;
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        const QList<SimFrame> frames = RequestsOf(AgentRequest::SetMessageEntryDate);
        ASSERT_EQ(frames.size(), 1) << row.Name;
        EXPECT_EQ(SimBytes::GetBE32(frames[0].payload, 0), quint32(id));
        // Eight digits, a colon and six digits are 15 characters, or 30 bytes. With the id of 4
        // bytes and the count of 2, the payload is 36 bytes long.
        EXPECT_EQ(SimBytes::GetBE16(frames[0].payload, 4), 30) << row.Name;
        EXPECT_EQ(frames[0].payload.size(), 4 + 2 + 30) << row.Name;
        const QString text = CountedAt(frames[0], 4);
        if (row.Expected) {
            EXPECT_EQ(text, QLatin1StringView(row.Expected)) << row.Name;
        } else {
            // Stamped while the request was made, however long that took.
            const QDateTime sent = QDateTime::fromString(text, QStringLiteral("yyyyMMdd:HHmmss"));
            // A text that cannot be read as a date would give an invalid time here, which falls
            // outside the two bounds, so the form of the date is tested as well.
            EXPECT_GE(sent.toSecsSinceEpoch(), before) << row.Name << " " << text.toStdString();
            EXPECT_LE(sent.toSecsSinceEpoch(), after) << row.Name << " " << text.toStdString();
        }
    }
}

// Once the message is stored, a failed send no longer makes the write fail. The caller has to look
// at the error code: 6 means that the message went out, and 0 that it is stored but was not sent.
TEST_F(MessagesWrite, SendingMovesToSentUnlessTheNetworkRefuses)
{
    Begin();
    struct Row
    {
        bool Refuse;
        int Error;
        quint32 Folder;
        quint16 State;
        // The send's answer lost on a line that stays up: what the phone
        // holds tells that it took the message, which is then not marked
        // failed.
        bool Lose = false;
    } rows[] = {{false, 6, 4101, 8}, {true, 0, 4099, 7}, {false, 6, 4101, 8, true}};
    for (const Row &row : rows) {
        // The switch is set for each row and not only when needed, because the rows share one
        // phone and the refusal of the second would otherwise reach the third.
        sim->WithPhone([&](PhoneDescription &p) { p.messages.refuseSending = row.Refuse; });
        sim->ClearRequests();
        if (row.Lose)
            sim->LoseReplyAt(AgentRequest::SendMessageEntry);
        const TOutcome o = Create(msgOutboxId, true, {Number1}, {QStringLiteral("Anna")}, QStringLiteral("Hi"));
        // Sending is not a step that can fail the write: the message is
        // there either way, and one the phone would not send is marked
        // failed where it waits.
        EXPECT_TRUE(o.Result) << row.Refuse;
        EXPECT_EQ(o.Error, row.Error) << row.Refuse;
        // One request is expected even when the answer was lost. Sending again could deliver the
        // message twice, so its fate is read from the phone instead.
        EXPECT_EQ(RequestsOf(AgentRequest::SendMessageEntry).size(), 1);
        sim->WithPhone([&](PhoneDescription &p) {
            const SimMessageEntry *e = p.messages.Find(quint32(o.Id));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->parent, row.Folder) << row.Refuse;
            // State 8 goes with a message that moved to folder 4101, and 7 is the failed mark of
            // the one that stayed in 4099.
            EXPECT_EQ(e->sendingState, row.State) << row.Refuse;
        });
    }
}

// Each row refuses one step and checks that the write stops there with that step's own code, frees
// the link and sends none of the later steps. Above all, a message with a missing part must not be
// sent.
TEST_F(MessagesWrite, ARefusedStepEndsTheMessageBeforeItIsSent)
{
    Begin();
    // A reply starts with a 16-bit status, and 1 is the one for success. The value 7 stands for
    // any other answer; the caller sees the code of the step and not this number.
    const QByteArray refusal = QByteArray::fromHex("0007");
    struct Row
    {
        const char *Name;
        bool Restoring;
        TAgentRequest Refused;
        int Occurrence;
        // The codes depend on the kind of write. A restore has the sender as an extra step, so the
        // recipients are 4 when creating but 5 when restoring, and the fields are 5 and 6.
        int Error;
        // These are steps that would come after the refused one. The row for the details read back
        // has none, as that is the last step.
        QList<TAgentRequest> NeverSent;
    } rows[] = {
        {"entry", false, AgentRequest::CreateMessageEntry, 1, 1, {AgentRequest::WriteMessageBody}},
        {"second body piece", false, AgentRequest::WriteMessageBody, 2, 3,
         {AgentRequest::AddMessageRecipient, AgentRequest::SendMessageEntry}},
        {"first recipient", false, AgentRequest::AddMessageRecipient, 1, 4,
         {AgentRequest::SetMessageEntryFields, AgentRequest::SendMessageEntry}},
        {"fields", false, AgentRequest::SetMessageEntryFields, 1, 5, {AgentRequest::SendMessageEntry}},
        {"restored body", true, AgentRequest::WriteMessageBody, 2, 3, {AgentRequest::SetMessageSender}},
        {"sender", true, AgentRequest::SetMessageSender, 1, 4, {AgentRequest::AddMessageRecipient}},
        {"restored recipient", true, AgentRequest::AddMessageRecipient, 1, 5,
         {AgentRequest::SetMessageEntryFields}},
        {"restored fields", true, AgentRequest::SetMessageEntryFields, 1, 6,
         {AgentRequest::SetMessageEntryFlags, AgentRequest::SetMessageEntryDate,
          AgentRequest::SetMessageSendingState}},
        // The restored message is found again by its date and is what it
        // was only with its mark and state: none of them may be missing.
        {"unread mark", true, AgentRequest::SetMessageEntryFlags, 1, 7, {AgentRequest::SetMessageEntryDate}},
        {"date", true, AgentRequest::SetMessageEntryDate, 1, 8, {AgentRequest::SetMessageSendingState}},
        {"sending state", true, AgentRequest::SetMessageSendingState, 1, 9, {AgentRequest::ReadMessageEntryInfo}},
        {"details read back", true, AgentRequest::ReadMessageEntryInfo, 1, 10, {}},
    };
    // Three pieces, so that a piece after the refused one would be seen.
    const QString body = Body(600);
    for (const Row &row : rows) {
        sim->ClearRequests();
        sim->RefuseRequest(row.Refused, refusal, row.Occurrence, 1);
        // A created message gets two recipients, so when the first is refused the loop below would
        // see a second one being sent.
        const TOutcome o = row.Restoring ? Restore(EncodeDateTime(QDate(2007, 1, 1), QTime(9, 0)), body)
                                         : Create(msgOutboxId, true, {Number1, Number2}, {}, body);
        EXPECT_FALSE(o.Result) << row.Name;
        EXPECT_EQ(o.Error, row.Error) << row.Name;
        EXPECT_FALSE(link->Busy) << row.Name;
        // This goes by the record of the present row alone, as the record was cleared at its
        // start; earlier rows have sent most of these kinds.
        for (TAgentRequest never : row.NeverSent)
            EXPECT_TRUE(RequestsOf(never).isEmpty()) << row.Name << " sent 6/" << never.Command;
        // The refused step is the last of its kind: a list or body is not
        // carried on past a refusal.
        EXPECT_EQ(RequestsOf(row.Refused).size(), row.Occurrence) << row.Name;
    }
}

// Operations fall into two groups. Some take the link for themselves and refuse when it is in use;
// the others leave the busy mark alone, so that a composite write can call them while it holds the
// link.
TEST_F(MessagesWrite, TheBusyRuleOfTheSingleOperations)
{
    Begin();
    const qint32 msg = 0x100100;
    const qint32 folder = 0x100110;
    qint32 newId = 0;
    quint8 moved = 0;
    struct Row
    {
        const char *Name;
        TAgentRequest Sent;
        // For body, flags and copy the caller chooses by the bool argument: with true the call
        // takes the busy mark itself and is refused here, with false it sends although the link is
        // held. Those three therefore appear twice.
        bool SendsWhileBusy;
        std::function<int()> Run;
    } rows[] = {
        {"texts", AgentRequest::SetMessageEntryTexts, false,
         [&] { return messages.SetEntryTexts(msg, QStringLiteral("d"), QStringLiteral("e")); }},
        {"new folder", AgentRequest::CreateMessageFolder, false,
         [&] { return messages.CreateFolder(msgMyFoldersId, QStringLiteral("New"), newId); }},
        {"move", AgentRequest::MoveMessageEntry, false, [&] { return messages.MoveEntry(msg, folder, moved); }},
        {"body, taking busy", AgentRequest::WriteMessageBody, false,
         [&] { return messages.WriteBodyText(msg, QStringLiteral("x"), true); }},
        {"flags, taking busy", AgentRequest::SetMessageEntryFlags, false,
         [&] { return messages.SetEntryFlags(msg, false, true); }},
        {"copy, taking busy", AgentRequest::CopyMessageEntry, false,
         [&] { return messages.CopyEntry(msg, folder, true, newId); }},
        {"body", AgentRequest::WriteMessageBody, true,
         [&] { return messages.WriteBodyText(msg, QStringLiteral("x"), false); }},
        {"flags", AgentRequest::SetMessageEntryFlags, true, [&] { return messages.SetEntryFlags(msg, false, false); }},
        {"copy", AgentRequest::CopyMessageEntry, true, [&] { return messages.CopyEntry(msg, folder, false, newId); }},
        {"sending state", AgentRequest::SetMessageSendingState, true, [&] { return messages.SetSendingState(msg, 5); }},
        {"rename", AgentRequest::RenameMessageFolder, true,
         [&] { return messages.RenameFolder(folder, QStringLiteral("Work")); }},
        {"recipients", AgentRequest::AddMessageRecipient, true,
         [&] { return messages.AddRecipients(msg, {Number1}, {}); }},
    };
    for (const Row &row : rows) {
        sim->ClearRequests();
        {
            // A folder read or another composite holds the link.
            TBusyGuard held(link.get());
            // The calls return the status of the phone, 1 for success. A refusal because of the
            // busy link is 0 and comes back without a request.
            EXPECT_EQ(row.Run(), row.SendsWhileBusy ? 1 : 0) << row.Name;
            // A call that is let through must not clear the mark when it ends, or others could
            // break into the composite that still holds the link.
            EXPECT_TRUE(link->Busy) << row.Name;
        }
        EXPECT_EQ(RequestsOf(row.Sent).size(), row.SendsWhileBusy ? 1 : 0) << row.Name;
        // The total is checked besides the expected kind, so a helper request sent along with the
        // refused or allowed one would be found.
        EXPECT_EQ(sim->Requests().size(), row.SendsWhileBusy ? 1 : 0) << row.Name;
        EXPECT_FALSE(link->Busy) << row.Name;
        if (!row.SendsWhileBusy) {
            // The same call works as soon as the guard is gone, which shows that the busy mark was
            // the only reason for the refusal.
            EXPECT_EQ(row.Run(), 1) << row.Name << " once free";
        }
    }
    // The composites refuse as a whole.
    TBusyGuard held(link.get());
    sim->ClearRequests();
    const TOutcome o = Create(msgDraftsId, false, {Number1}, {}, QStringLiteral("x"));
    EXPECT_FALSE(o.Result);
    // The code -1 says that the write never began. Codes from 1 up name the step that failed,
    // after which an entry may already be on the phone.
    EXPECT_EQ(o.Error, -1);
    EXPECT_EQ(Restore(0, QStringLiteral("x")).Error, -1);
    EXPECT_TRUE(sim->Requests().isEmpty());
}

// Runs the folder operations one after the other on a single phone, so each step builds on what
// the earlier ones left, and then goes through the ways in which the phone refuses them.
TEST_F(MessagesWrite, FolderOperationsChangeThePhoneStore)
{
    Begin();
    qint32 folder = 0;
    ASSERT_EQ(messages.CreateFolder(msgMyFoldersId, QStringLiteral("Trips"), folder), 1);
    EXPECT_GE(quint32(folder), 0x300000u);
    EXPECT_EQ(messages.RenameFolder(folder, QStringLiteral("Travel")), 1);
    qint32 copy = 0;
    ASSERT_EQ(messages.CopyEntry(0x100100, folder, true, copy), 1);
    EXPECT_NE(copy, 0x100100);
    quint8 moved = 0;
    // The status is given twice, as the result and in the last argument, and the two have to agree
    // in the refusals further down as well.
    EXPECT_EQ(messages.MoveEntry(0x100111, folder, moved), 1);
    EXPECT_EQ(moved, 1);

    std::unique_ptr<TMessageData> read;
    ASSERT_EQ(messages.ReadEntry(folder, read), 1);
    EXPECT_EQ(read->ParentId, msgMyFoldersId);
    EXPECT_EQ(read->Message.Details, QStringLiteral("Travel"));
    // The folder must hold the copy under its new id and the moved message under its old one.
    // Their order is up to the phone and is not compared.
    EXPECT_THAT(read->Children.Values(), testing::UnorderedElementsAre(copy, 0x100111));
    ASSERT_EQ(messages.ReadEntry(copy, read), 1);
    EXPECT_EQ(read->Message.Body, QStringLiteral("Привет, как дела? See you at 8."));

    // A move into the folder the entry lies in already removes it, and the
    // folder with it takes its messages along.
    quint8 deleted = 0;
    EXPECT_EQ(messages.DeleteEntry(copy, folder, deleted), 1);
    EXPECT_EQ(deleted, 1);
    // What matters is that the entry can no longer be read, so any status other than 1 will do.
    EXPECT_NE(messages.ReadEntry(copy, read), 1);
    EXPECT_EQ(messages.DeleteEntry(folder, msgMyFoldersId, deleted), 1);
    EXPECT_NE(messages.ReadEntry(0x100111, read), 1);

    // A folder that exists already: its id comes with the refusal, or none.
    sim->RefuseRequest(AgentRequest::CreateMessageFolder, QByteArray::fromHex("000B00100110"), 1, 1);
    // The refusal is the status 000B, which is 11, followed by the four-byte id 00100110. The
    // caller gets that id and can go on with the folder that exists.
    EXPECT_EQ(messages.CreateFolder(msgMyFoldersId, QStringLiteral("Work"), folder), 11);
    EXPECT_EQ(folder, 0x100110);
    sim->RefuseRequest(AgentRequest::CreateMessageFolder, QByteArray::fromHex("000B"), 1, 1);
    EXPECT_EQ(messages.CreateFolder(msgMyFoldersId, QStringLiteral("Work"), folder), 11);
    // The variable still held 0x100110 from the call before. It is reset when the refusal brings
    // no id, so an old id cannot pass for the answer.
    EXPECT_EQ(folder, 0);

    // Unknown ids are refused by the phone and the refusal reaches the caller.
    const qint32 unknown = 0x7654321;
    // How an unknown id is reported depends on the operation: creating, copying, renaming, marking
    // and sending give 0, while moving and deleting give 254.
    EXPECT_EQ(messages.CreateFolder(unknown, QStringLiteral("x"), folder), 0);
    EXPECT_EQ(folder, 0);
    EXPECT_EQ(messages.CopyEntry(unknown, msgInboxId, true, copy), 0);
    EXPECT_EQ(messages.MoveEntry(unknown, msgInboxId, moved), 254);
    EXPECT_EQ(moved, 254);
    EXPECT_EQ(messages.DeleteEntry(unknown, msgInboxId, moved), 254);
    EXPECT_EQ(moved, 254);

    // Without a network the phone keeps its mailboxes.
    sim->WithPhone([](PhoneDescription &p) {
        SimMessageEntry mailbox;
        mailbox.id = 0x100900;
        mailbox.parent = 4096;
        mailbox.entryType = 0x10000F68;
        mailbox.details = QStringLiteral("Mail");
        p.messages.Add(mailbox);
        p.messages.offline = true;
    });
    // The status 253 tells the missing network apart from an unknown entry. The mailbox is still
    // there afterwards, since the same call succeeds once the phone is online.
    EXPECT_EQ(messages.DeleteEntry(0x100900, 4096, moved), 253);
    EXPECT_EQ(moved, 253);
    sim->WithPhone([](PhoneDescription &p) { p.messages.offline = false; });
    EXPECT_EQ(messages.DeleteEntry(0x100900, 4096, moved), 1);
    EXPECT_EQ(messages.RenameFolder(unknown, QStringLiteral("x")), 0);
    EXPECT_EQ(messages.SetEntryFlags(unknown, true, true), 0);
    EXPECT_EQ(messages.SendEntry(unknown), 0);
}

// A reply that is cut off must not be read as a success with an id made from missing bytes. The
// call gives 0 and sets its output to 0.
TEST_F(MessagesWrite, RepliesTooShortForTheirStatusOrIdAreFailures)
{
    Begin();
    qint32 id = -1;
    quint8 moved = 9;
    struct Row
    {
        const char *Name;
        // The limit is in bytes. The status takes two and the id four, so 2 leaves the status
        // without an id, 5 cuts the last byte of the id, and 1 cuts the status itself.
        int MaxPayload;
        std::function<int()> Run;
    } rows[] = {
        {"entry without its id", 2,
         [&] { return messages.CreateEntry(msgDraftsId, true, QString(), QString(), id); }},
        {"folder without its id", 2, [&] { return messages.CreateFolder(msgMyFoldersId, QStringLiteral("F"), id); }},
        {"copy without its id", 5, [&] { return messages.CopyEntry(0x100100, msgDraftsId, true, id); }},
        {"flags without a status", 1, [&] { return messages.SetEntryFlags(0x100100, true, true); }},
        {"move without a status", 1, [&] { return messages.MoveEntry(0x100100, msgDraftsId, moved); }},
    };
    for (const Row &row : rows) {
        sim->SetShortReplies(row.MaxPayload);
        EXPECT_EQ(row.Run(), 0) << row.Name;
        // The id starts as -1, so the first row shows that it is really overwritten. The last two
        // rows do not use it, and it keeps the 0 from before.
        EXPECT_EQ(id, 0) << row.Name;
    }
    // It was 9 at the start, so the failed move has set it.
    EXPECT_EQ(moved, 0);
    sim->SetShortReplies(-1);
    // With whole replies the first call works again, so the failures came from the cut replies and
    // not from its arguments.
    EXPECT_EQ(messages.CreateEntry(msgDraftsId, true, QString(), QString(), id), 1);
    EXPECT_NE(id, 0);
}

// A broken line ends the write in the same way as a refusal does, with the code of the step that
// was under way: 4, the recipients.
TEST_F(MessagesWrite, AHangUpInTheMiddleOfAMessageEndsItWithTheStepsCode)
{
    Begin();
    sim->HangUpAt(AgentRequest::AddMessageRecipient, 2);
    // The body of 300 characters goes out in two pieces and the first recipient is accepted, so
    // the message is half written on the phone when the line drops.
    const TOutcome o = Create(msgOutboxId, true, {Number1, Number2}, {}, Body(300));
    EXPECT_FALSE(o.Result);
    EXPECT_EQ(o.Error, 4);
    // The id is handed out even though the write failed, because the entry exists on the phone by
    // then and the caller may want to find it again.
    EXPECT_NE(o.Id, 0);
    EXPECT_FALSE(link->Busy);
    // The loss is noticed by the failing step itself, so later calls can refuse at once and need
    // not wait for an answer that will not come.
    EXPECT_FALSE(messages.IsConnected());
    EXPECT_TRUE(RequestsOf(AgentRequest::SendMessageEntry).isEmpty());
    // Nothing more can be written, and saying so takes no time.
    EXPECT_EQ(Create(msgDraftsId, false, {Number1}, {}, QStringLiteral("x")).Error, -1);
}
