// The field labels of a phone that gives the built-in ones in English, in the
// German contact editor: shown in German, while a label in the phone's own
// words shows as the phone gave it; and whatever the editor showed, the
// phone keeps its own labels when the contact is written back.

#include "contacts/phone/n7650pbk.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "contacts/model/PhoneNumberList.h"
#include "phonesim/SimBytes.h"
#include "windows/phonebook/editor/ContactNumberList.h"
#include "windows/phonebook/editor/EditorFieldLabels.h"
#include "shell/controls/HoverLabel.h"
#include "windows/phonebook/editor/VCardEdit.h"
#include "PhonebookSimRig.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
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
    // Contact 11's fields on the phone, as "label=value". A field stored
    // without a label shows the label the phone gives its kind and place
    // (its template's), as on the phone's screen.
    QStringList PhoneFieldsOfNora() const
    {
        return sim->WithPhone([](PhoneDescription &described) {
            const auto uidSet = [](const SimContactField &field) {
                return QSet<quint32>(field.uids.begin(), field.uids.end());
            };
            QStringList fields;
            for (const SimContact &contact : described.contacts.entries) {
                if (contact.id != kNoraId)
                    continue;
                for (const SimContactField &field : contact.fields) {
                    QString label = field.label;
                    for (const SimContactField &standard : described.contacts.templateContact.fields) {
                        if (label.isEmpty() && uidSet(standard) == uidSet(field))
                            label = standard.label;
                    }
                    fields << label + QLatin1Char('=') + SimBytes::GetUCS2(field.value, 0, field.value.size());
                }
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

// What the user does to a label in the editor before the contact is written.
enum class TLabelAct
{
    // The e-mail row moved from general to home with the list's menu.
    MoveEmailHome,
    // "Reset to default" on the first name's label.
    ResetFirstName,
    // "Reset to default" on the e-mail row's label.
    ResetEmail,
    // "Reset to default" on the note's label.
    ResetNote,
};

// Nora on the phone with the first name labelled `firstName`, an e-mail
// (general) labelled `email` and a note labelled `note`; a changed time
// stamp makes the next read take her again.
void PutNoraOnPhone(PhoneSim &sim, const QString &firstName, const QString &email, const QString &note, int stamp)
{
    sim.WithPhone([&](PhoneDescription &described) {
        for (SimContact &contact : described.contacts.entries) {
            if (contact.id != kNoraId)
                continue;
            QList<SimContactField> fields;
            for (SimContactField field : std::as_const(contact.fields)) {
                if (field.uids.contains(0x1000178e) || field.uids.contains(0x1000401c))
                    continue;
                if (field.uids == QList<quint32>{0x1000137c})
                    field.label = firstName;
                fields << field;
            }
            fields << SimContactField::Text({0x1000178e}, 0x10004020, email, QStringLiteral("nora@example.com"))
                   << SimContactField::Text({0x1000401c}, 0x10004025, note, QStringLiteral("Met in Cork"));
            contact.fields = fields;
            contact.modified = QDateTime(QDate(2008, 1, 1), QTime(0, 0), QTimeZone::utc()).addSecs(60 * stamp);
        }
        return 0;
    });
}

// Whatever the language and whatever a label went through in the editor,
// the phone gets its own label or the built-in English one, never the
// caption the editor showed.
TEST_F(ContactEditorLabelsTest, ALabelMovedOrResetInTheEditorReachesThePhoneAsThePhoneKeepsLabels)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    ASSERT_TRUE(OpenPhonebook());
    // The phone names the home e-mail too.
    sim->WithPhone([](PhoneDescription &described) {
        described.contacts.templateContact.fields << SimContactField::Text(
            {0x1000178e, 0x100039db}, 0x10004020, QStringLiteral("E-mail (home)"), QString());
        return 0;
    });
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    const auto english = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });

    const struct
    {
        bool German;
        TLabelAct Act;
        const char *FirstName;
        const char *Email;
        // The fields the phone holds afterwards, as "label=value".
        const char *FirstNameAfter;
        const char *EmailAfter;
        const char *Note = "Note";
    } cases[] = {
        {false, TLabelAct::MoveEmailHome, "First name", "E-mail", "First name=Nora", "E-mail (home)=nora@example.com"},
        {true, TLabelAct::MoveEmailHome, "First name", "E-mail", "First name=Nora", "E-mail (home)=nora@example.com"},
        // The phone's own words, even where they are the German ones, stay.
        {false, TLabelAct::MoveEmailHome, "First name", "Mail", "First name=Nora", "Mail=nora@example.com"},
        {true, TLabelAct::MoveEmailHome, "First name", "Mail", "First name=Nora", "Mail=nora@example.com"},
        {false, TLabelAct::MoveEmailHome, "First name", "E-Mail", "First name=Nora", "E-Mail=nora@example.com"},
        {true, TLabelAct::MoveEmailHome, "First name", "E-Mail", "First name=Nora", "E-Mail=nora@example.com"},
        {false, TLabelAct::ResetFirstName, "Vorname", "E-mail", "First name=Nora", "E-mail=nora@example.com"},
        {true, TLabelAct::ResetFirstName, "Vorname", "E-mail", "First name=Nora", "E-mail=nora@example.com"},
        {false, TLabelAct::ResetFirstName, "Given", "E-mail", "First name=Nora", "E-mail=nora@example.com"},
        {true, TLabelAct::ResetFirstName, "Given", "E-mail", "First name=Nora", "E-mail=nora@example.com"},
        {false, TLabelAct::ResetEmail, "First name", "E-Mail", "First name=Nora", "E-mail=nora@example.com"},
        {true, TLabelAct::ResetEmail, "First name", "E-Mail", "First name=Nora", "E-mail=nora@example.com"},
        {false, TLabelAct::ResetEmail, "First name", "Mail", "First name=Nora", "E-mail=nora@example.com"},
        {true, TLabelAct::ResetEmail, "First name", "Mail", "First name=Nora", "E-mail=nora@example.com"},
        {false, TLabelAct::ResetNote, "First name", "E-mail", "First name=Nora", "E-mail=nora@example.com", "Notiz"},
        {true, TLabelAct::ResetNote, "First name", "E-mail", "First name=Nora", "E-mail=nora@example.com", "Notiz"},
        {true, TLabelAct::ResetNote, "First name", "E-mail", "First name=Nora", "E-mail=nora@example.com", "Memo"},
    };
    int stamp = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.German ? "German" : "English") << " " << int(c.Act) << " "
                                        << c.FirstName << " " << c.Email << " " << c.Note);
        if (c.German)
            ASSERT_TRUE(QCoreApplication::installTranslator(&german));
        else
            QCoreApplication::removeTranslator(&german);
        PutNoraOnPhone(*sim, QLatin1String(c.FirstName), QLatin1String(c.Email), QLatin1String(c.Note), ++stamp);
        PhonebookForm->ReadAllContactsItemClick();
        TSymbianPhonebookEntry *nora = LocalContact(kNoraId);
        ASSERT_NE(nora, nullptr);
        const TSymbianPhoneNumber *email = nora->Fields().FindKind(FieldKind::Email, FieldLocation::Any);
        ASSERT_NE(email, nullptr);
        ASSERT_EQ(email->FieldLabel(), QLatin1String(c.Email)) << "the read took the phone's Nora";

        {
            TVCardEditForm editor(*form);
            editor.Phone = phone;
            editor.Phonebook = book;
            editor.SetContact(nora);
            editor.show();
            QCoreApplication::processEvents();
            auto *emails = editor.findChild<TContactNumberList *>(QStringLiteral("EmailsTree"));
            ASSERT_NE(emails, nullptr);
            ASSERT_EQ(emails->RowCount(), 1);
            emails->setCurrentIndex(emails->IndexOf(0, TContactNumberList::TextColumn));
            switch (c.Act) {
            case TLabelAct::MoveEmailHome:
                ASSERT_TRUE(editor.SetTypeMenuPopup(emails));
                ASSERT_TRUE(editor.HomeItem->isEnabled());
                editor.HomeItem->trigger();
                break;
            case TLabelAct::ResetFirstName:
                editor.LabelTarget = nullptr;
                editor.LabelControl = editor.findChild<THoverLabel *>(QStringLiteral("sFirstNameLabel"));
                ASSERT_NE(editor.LabelControl, nullptr);
                editor.LabelDefaultItem->trigger();
                break;
            case TLabelAct::ResetEmail:
                editor.LabelTarget = emails;
                editor.LabelDefaultItem->trigger();
                break;
            case TLabelAct::ResetNote:
                ASSERT_EQ(editor.NoteCount(), 1);
                editor.LabelTarget = nullptr;
                editor.LabelControl = nullptr;
                editor.LabelNote = 0;
                editor.LabelDefaultItem->trigger();
                break;
            }
            ASSERT_TRUE(editor.ApplyChanges());
            editor.close();
        }

        boxes.clear();
        PhonebookForm->WriteChangedItemClick();
        const QStringList stored = PhoneFieldsOfNora();
        const QString all = stored.join(u'|');
        EXPECT_TRUE(stored.contains(QLatin1String(c.FirstNameAfter))) << all.toStdString();
        EXPECT_TRUE(stored.contains(QLatin1String(c.EmailAfter))) << all.toStdString();
        EXPECT_TRUE(stored.contains(QStringLiteral("Note=Met in Cork"))) << all.toStdString();
    }
#endif
}

// A phone keeps labels without full stops: its "PO Box" is still the
// built-in "P.O. Box", shown in German, and it keeps its own spelling.
TEST_F(ContactEditorLabelsTest, ABuiltInLabelThePhoneKeepsWithoutFullStopsIsShownInGermanAndStaysAsThePhoneHasIt)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    ASSERT_TRUE(OpenPhonebook());
    sim->WithPhone([](PhoneDescription &described) {
        for (SimContact &contact : described.contacts.entries) {
            if (contact.id != kNoraId)
                continue;
            contact.fields << SimContactField::Text({0x10004df4}, 0x10004dea, QStringLiteral("PO Box"),
                                                    QStringLiteral("PO Box 12"))
                           << SimContactField::Text({0x10004035, 0x100039db}, 0x1000402d,
                                                    QStringLiteral("URL add (home)"),
                                                    QStringLiteral("http://nora.example.com"));
        }
        return 0;
    });
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(ZANDREL_LANGUAGES_DIR "/de.qm")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const auto english = qScopeGuard([&german] { QCoreApplication::removeTranslator(&german); });
    PhonebookForm->ReadAllContactsItemClick();
    TSymbianPhonebookEntry *nora = LocalContact(kNoraId);
    ASSERT_NE(nora, nullptr);

    const auto inGerman = [](const char *label) { return QCoreApplication::translate("FieldLabels", label); };
    TVCardEditForm editor(*form);
    editor.Phone = phone;
    editor.Phonebook = book;
    editor.SetContact(nora);
    editor.show();
    QCoreApplication::processEvents();
    auto *poBox = editor.findChild<QLabel *>(QStringLiteral("GenPOBoxLabel"));
    ASSERT_NE(poBox, nullptr);
    ASSERT_NE(inGerman("P.O. Box"), QLatin1String("P.O. Box")) << "de.qm translates it";
    EXPECT_EQ(LabelCaptionText(poBox->text()), inGerman("P.O. Box"));
    auto *web = editor.findChild<TContactNumberList *>(QStringLiteral("WebPagesTree"));
    ASSERT_NE(web, nullptr);
    ASSERT_EQ(web->RowCount(), 1);
    EXPECT_EQ(web->Row(0).Label, inGerman("URL add. (home)"));

    auto *poBoxEdit = editor.findChild<QLineEdit *>(QStringLiteral("GenPOBoxEdit"));
    ASSERT_NE(poBoxEdit, nullptr);
    poBoxEdit->setText(QStringLiteral("PO Box 13"));
    poBoxEdit->setModified(true);
    web->Row(0).Value = QStringLiteral("http://nora.example.org");
    editor.SetModified(true);
    ASSERT_TRUE(editor.ApplyChanges());
    editor.close();

    boxes.clear();
    PhonebookForm->WriteChangedItemClick();
    const QStringList stored = PhoneFieldsOfNora();
    const QString all = stored.join(u'|');
    EXPECT_TRUE(stored.contains(QStringLiteral("PO Box=PO Box 13"))) << all.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("URL add (home)=http://nora.example.org"))) << all.toStdString();
#endif
}

} // namespace
