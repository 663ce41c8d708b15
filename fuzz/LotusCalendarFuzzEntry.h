#pragma once
// Notes appointments over arbitrary bytes, read from the mail database of a
// Notes data folder and imported into a calendar as the calendar window
// does: repeat rules, instance dates, alarms, responses. The first byte
// chooses how the bytes become the database:
//   0  the database file itself
//   1  documents built from the bytes (below), so that runs reach the
//      appointments rather than stopping at the file's syntax
// Importing the same appointments again brings the earlier import up to
// date: the calendar holds as many entries as after the first.

#include "FuzzInput.h"
#include "exchange/notes/CalendarLotusExchange.h"
#include "exchange/notes/LotusData.h"
#include "platform/NotesDatabaseFile.h"
#include "platform/NotesFolder.h"
#include "services/calendar/model/Calendar.h"

#include <QDir>

namespace LotusCalendarFuzz {

// The items the appointment reader asks for.
inline const QStringList AppointmentItems{
    QStringLiteral("Repeats"),          QStringLiteral("RepeatUnit"),     QStringLiteral("RepeatAdjust"),
    QStringLiteral("RepeatInterval"),   QStringLiteral("RepeatHow"),      QStringLiteral("RepeatFor"),
    QStringLiteral("RepeatForUnit"),    QStringLiteral("RepeatUntil"),    QStringLiteral("RepeatFromEnd"),
    QStringLiteral("RepeatStartDate"),  QStringLiteral("RepeatDates"),    QStringLiteral("RepeatInstanceDates"),
    QStringLiteral("StartDateTime"),    QStringLiteral("EndDateTime"),    QStringLiteral("AppointmentType"),
    QStringLiteral("$Alarm"),           QStringLiteral("$AlarmOffset"),   QStringLiteral("$AlarmUnit"),
    QStringLiteral("$AlarmSound"),      QStringLiteral("ApptUNID"),       QStringLiteral("Subject"),
    QStringLiteral("Body"),             QStringLiteral("Location"),       QStringLiteral("$Ref"),
};

// Short texts the reader tells apart, and raw ones.
inline const QStringList AppointmentTexts{
    QStringLiteral("1"), QStringLiteral("0"),  QStringLiteral("D"),  QStringLiteral("W"),  QStringLiteral("MD"),
    QStringLiteral("MP"), QStringLiteral("YD"), QStringLiteral("C"), QStringLiteral("F"),  QStringLiteral("U"),
    QStringLiteral("M"), QStringLiteral("Y"),  QStringLiteral("H"),  QStringLiteral("2.3"), QStringLiteral("5,6"),
    QStringLiteral("A1"),
};

// Reads the bytes in order; past their end every read gives 0.
class TFuzzBytes
{
public:
    explicit TFuzzBytes(const QByteArray &bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ >= bytes_.size(); }
    quint8 Byte() { return AtEnd() ? 0 : quint8(bytes_[at_++]); }
    qint32 Integer()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return qint32(value);
    }
    qint16 Short() { return qint16(Byte() << 8 | Byte()); }

private:
    const QByteArray &bytes_;
    qsizetype at_ = 0;
};

inline Zandrel::TNotesValue AppointmentValue(TFuzzBytes &in)
{
    switch (in.Byte() % 5) {
    case 0:
        return AppointmentTexts.at(in.Byte() % AppointmentTexts.size());
    case 1: {
        QString text;
        for (int length = in.Byte() % 8; length > 0; --length)
            text += QChar(in.Byte());
        return text;
    }
    case 2:
        return in.Integer();
    case 3:
        return double(in.Short()) / 10;
    default: {
        // Days around 2030, with a time of day in steps of six minutes.
        const QDate day = QDate(2030, 1, 1).addDays(in.Short());
        return QDateTime(day, QTime(0, 0).addSecs(360 * (in.Byte() % 240)));
    }
    }
}

// Each document: a byte saying whether it answers the one before, then
// items until a byte of 0xFF; each item a name, a value count and values.
inline Zandrel::TNotesDatabaseData AppointmentsOf(const QByteArray &bytes)
{
    Zandrel::TNotesDatabaseData mail;
    TFuzzBytes in(bytes);
    while (!in.AtEnd() && mail.Documents.size() < 64) {
        auto document = std::make_shared<Zandrel::TNotesDocumentData>();
        document->UniversalID = QStringLiteral("D%1").arg(mail.Documents.size());
        if (in.Byte() % 2 && !mail.Documents.isEmpty())
            document->ParentUNID = mail.Documents.last()->UniversalID;
        document->Items << Zandrel::TNotesItemData{QStringLiteral("Form"), {QStringLiteral("Appointment")}};
        for (quint8 name = in.Byte(); name != 0xFF && !in.AtEnd(); name = in.Byte()) {
            Zandrel::TNotesItemData item{AppointmentItems.at(name % AppointmentItems.size()), {}};
            for (int count = in.Byte() % 6; count > 0; --count)
                item.Values << AppointmentValue(in);
            document->Items << item;
        }
        mail.Documents << document;
    }
    return mail;
}

// The Notes data folder of the run: its settings, and the mail database the
// input makes; false when the bytes make no database.
inline bool WriteMailDatabase(const QString &folder, const uint8_t *data, size_t size)
{
    QDir().mkpath(folder);
    FuzzInput::ScratchFile(QStringLiteral("notes/notes.ini"), "[Notes]\r\nMailFile=mail\\jdoe.nsf\r\n");
    Zandrel::TNotesDatabaseData mail;
    const QByteArray bytes = FuzzInput::Bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        try {
            mail = Zandrel::ParseNotesDatabase(bytes, QStringLiteral("jdoe.nsf.json"));
        } catch (const Zandrel::ENotesAutomationError &) {
            return false;
        }
    } else {
        mail = AppointmentsOf(bytes);
    }
    mail.FileName = QStringLiteral("jdoe.nsf");
    mail.Views = {Zandrel::TNotesViewData{QStringLiteral("($Calendar)"), true}};
    FuzzInput::ScratchFile(QStringLiteral("notes/jdoe.nsf.json"), Zandrel::NotesDatabaseJson(mail));
    return true;
}

// The calendar window's side: its calendar, the first Notes calendar, no
// stop, nothing shown.
class TFuzzLotusContext : public ICalendarLotusContext
{
public:
    TSymbianCalendar *LotusTarget() const override { return &Calendar; }
    int ChooseFromList(const QStringList &) override { return 0; }
    void BeginLotusWork(bool) override {}
    void EndLotusWork(bool) override {}
    void ShowLotusProgress(const QString &, int, int) override {}
    bool LotusStopped() const override { return false; }
    void Inform(const QString &) override {}
    void ShowLotusError(const QString &) override {}
    void RefreshLotusStates() override {}

    mutable TSymbianCalendar Calendar;
};

inline int RunOne(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // No application object: the Notes folder then parses its database on
    // this thread, where a run could not afford a worker per read.
    const QString folder = FuzzInput::ScratchFolder() + QStringLiteral("/notes");
    if (!WriteMailDatabase(folder, data, size))
        return 0;
    TLotusStorage storage([folder] { return Zandrel::OpenNotesDataFolder(folder); });
    storage.NotesInstalled = true;
    TFuzzLotusContext context;
    TCalendarLotusExchange exchange(context, storage);
    exchange.ImportAll();
    const int imported = context.Calendar.GetCount();
    exchange.ImportAll();
    ZANDREL_FUZZ_CHECK(context.Calendar.GetCount() == imported);
    return 0;
}

} // namespace LotusCalendarFuzz
