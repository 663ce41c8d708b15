// The calendar exported to the Notes mail calendar and imported from it
// again: every kind and repeat rule of a family comes back as it went, and
// the phone's own entries stay the phone's, unchanged.

#include "FakeLotusContext.h"
#include "tests/exchange/notes/LotusCalendarRig.h"
#include "tests/services/calendar/CalendarRoundTripTable.h"

TEST(CalendarLotusRoundTrip, AnExportImportedAgainAddsAndChangesNothing)
{
    using namespace CalendarTest;
    for (const Family &family : {S60, UIQ3}) {
        SCOPED_TRACE(family.Name);
        LotusCalendarRig rig(QList<LotusDocumentRef>{});
        auto calendar = MakeCalendar(family.Model);
        AddRoundTripEntries(*calendar);
        TFakeLotusContext context;
        context.Target = calendar.get();
        // The storage finds this machine's mail calendar twice.
        context.Choice = 0;
        TCalendarLotusExchange exchange(context, *rig.storage);

        exchange.Export();
        ASSERT_EQ(context.Messages, QStringList{S("Export done")});
        int appointments = 0;
        for (const auto &document : Zandrel::ReadNotesDatabaseFile(rig.MailPath()).Documents)
            appointments += document->ParentUNID.isEmpty() ? 1 : 0;
        // Every entry but the to-do went out, each as an appointment of its
        // own.
        EXPECT_EQ(appointments, calendar->GetCount() - 1);
        // The export gives each entry its appointment's identity.
        const QMap<QString, QByteArray> before = RoundTripRecords(*calendar);

        exchange.ImportAll();
        EXPECT_EQ(context.Messages.last(), S("Import from Lotus Notes done."));
        const QMap<QString, QByteArray> after = RoundTripRecords(*calendar);
        EXPECT_EQ(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(after.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    }
}
