// The field labels of a phone that gives the built-in ones in English, in the
// German contact editor: shown in German, while a label in the phone's own
// words shows as the phone gave it; and whatever the editor showed, the
// phone keeps its own labels when the contact is written back.

#include "contacts/n7650pbk.h"
#include "contacts/PhonebookEntry.h"
#include "contacts/PhoneNumber.h"
#include "contacts/PhoneNumberList.h"
#include "phonesim/SimBytes.h"
#include "windows/phonebook/ContactNumberList.h"
#include "windows/phonebook/EditorFieldLabels.h"
#include "windows/phonebook/VCardEdit.h"
#include "PhonebookSimRig.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTranslator>

#include <algorithm>

namespace {

// The phone's contact the tests open: Nora Walsh, with a mobile at home and
// one at work.
constexpr quint32 kNoraId = 11;
const QString kWorkMobile = QStringLiteral("+447700900456");

class ContactEditorLabelsTest : public PhonebookSimRig
{
protected:
    // Contact 11's fields on the phone, as "label=value".
    QStringList PhoneFieldsOfNora() const
    {
        return sim->WithPhone([](PhoneDescription &described) {
            QStringList fields;
            for (const SimContact &contact : described.contacts.entries) {
                if (contact.id != kNoraId)
                    continue;
                for (const SimContactField &field : contact.fields)
                    fields << field.label + QLatin1Char('=') + SimBytes::GetUCS2(field.value, 0, field.value.size());
            }
            return fields;
        });
    }
};

TEST_F(ContactEditorLabelsTest, TheGermanEditorShowsThePhonesEnglishLabelsInGermanAndThePhoneKeepsThem)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    ASSERT_TRUE(OpenPhonebook());
    // The phone names the work mobile in its own words.
    sim->WithPhone([](PhoneDescription &described) {
        for (SimContact &contact : described.contacts.entries) {
            for (SimContactField &field : contact.fields) {
                if (contact.id == kNoraId && field.label == QLatin1String("Mobile (business)"))
                    field.label = QStringLiteral("Work mobile");
            }
        }
        return 0;
    });
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const auto english = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });

    PhonebookForm->ReadAllContactsItemClick();
    ASSERT_TRUE(book->WasRead);
    TSymbianPhonebookEntry *nora = LocalContact(kNoraId);
    ASSERT_NE(nora, nullptr);
    ASSERT_FALSE(nora->Changed);

    TVCardEditForm editor(*form);
    editor.Phone = phone;
    editor.Phonebook = book;
    editor.SetContact(nora);
    editor.show();
    QCoreApplication::processEvents();

    const auto inGerman = [](const char *label) { return QCoreApplication::translate("FieldLabels", label); };
    // The contact's own fields and a field it lacks, whose caption is the
    // phone's label for the kind.
    const struct
    {
        const char *Control;
        const char *Label;
    } captions[] = {{"sFirstNameLabel", "First name"}, {"sLastNameLabel", "Last name"}, {"GenCityLabel", "City"}};
    for (const auto &caption : captions) {
        SCOPED_TRACE(caption.Control);
        ASSERT_NE(inGerman(caption.Label), QLatin1String(caption.Label)) << "de.qm translates it";
        auto *control = editor.findChild<QLabel *>(QLatin1String(caption.Control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(LabelCaptionText(control->text()), inGerman(caption.Label));
    }
    const struct
    {
        const char *List;
        QString Label;
    } rows[] = {{"HomeMobilePhonesTree", inGerman("Mobile (home)")}, {"BusMobilePhonesTree", QStringLiteral("Work mobile")}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.List);
        auto *list = editor.findChild<TContactNumberList *>(QLatin1String(row.List));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->RowCount(), 1);
        EXPECT_EQ(list->Row(0).Label, row.Label);
    }

    // Closed with OK untouched, the contact holds what the phone gave.
    ASSERT_TRUE(editor.ApplyChanges());
    EXPECT_FALSE(nora->Changed);

    // A new first name and a new work number: the contact goes back to the
    // phone with the phone's labels, not the captions the editor showed.
    auto *firstName = editor.findChild<QLineEdit *>(QStringLiteral("FirstNameEdit"));
    ASSERT_NE(firstName, nullptr);
    firstName->setText(QStringLiteral("Norah"));
    firstName->setModified(true);
    auto *work = editor.findChild<TContactNumberList *>(QStringLiteral("BusMobilePhonesTree"));
    work->Row(0).Value = QStringLiteral("+447700900457");
    auto *home = editor.findChild<TContactNumberList *>(QStringLiteral("HomeMobilePhonesTree"));
    home->Row(0).Value = QStringLiteral("+447700900124");
    editor.SetModified(true);
    ASSERT_TRUE(editor.ApplyChanges());
    ASSERT_TRUE(nora->Changed);
    const TSymbianPhoneNumberList &fields = nora->Fields();
    EXPECT_EQ(fields.FindKind(FieldKind::FirstName, FieldLocation::Any)->FieldLabel(), QStringLiteral("First name"));
    EXPECT_EQ(fields.FindKind(FieldKind::Mobile, FieldLocation::Home)->FieldLabel(), QStringLiteral("Mobile (home)"));
    EXPECT_EQ(fields.FindKind(FieldKind::Mobile, FieldLocation::Business)->FieldLabel(),
              QStringLiteral("Work mobile"));
    editor.close();

    boxes.clear();
    PhonebookForm->WriteChangedItemClick();
    const QStringList stored = PhoneFieldsOfNora();
    const QString all = stored.join(u'|');
    EXPECT_TRUE(stored.contains(QStringLiteral("Work mobile=+447700900457"))) << all.toStdString();
    for (const QString &field : stored) {
        for (const char *label : {"First name", "Mobile (home)"})
            EXPECT_FALSE(field.startsWith(inGerman(label) + QLatin1Char('='))) << all.toStdString();
    }
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(),
                            [](const QString &field) { return field.endsWith(QLatin1String("=Norah")); }))
        << all.toStdString();
#endif
}

} // namespace
