/*
 * Checks how a TFieldActionScheduler turns a local contact and the phone's copy of it into a list
 * of field updates, deletions and additions. ActionContact builds real entries from rows of
 * FieldFacts, BuildPlan compares two of them, and DescribePlan writes the resulting plan as a
 * short text to hold against the expected one. AddActions goes the other way, so that Optimize and
 * the list operations can be tried on plans written by hand. The texts name fields by index and
 * the actions point at the fields themselves, so both contacts must keep their field order and
 * outlive the plan.
 */
#include "contacts/model/FieldAction.h"

#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace {

// A generation-3 Nokia: it has every default-for mark, so a difference in
// any of them is one the planner can see.
constexpr int MarksModel = 73;

// One field of a case: its kind, label and value, the words of its flags
// and marks ("hidden disabled voice call sms mms email video internet ptt")
// and its location.
struct FieldFacts
{
    TFieldKind kind;
    const char *label;
    const char *value;
    // The words may stand in any order, because both sides are sorted before they are compared.
    const char *flags = "";
    int location = FieldLocation::General;
};

// Sets one flag or mark by its word; false for a word it does not know.
bool SetFlag(TSymbianPhoneNumber *field, const QString &word)
{
    // The words here must match those in FlagsOf: Add sets a flag through this function and then
    // expects to read the same word back.
    if (word == QLatin1String("hidden"))
        field->SetHidden(true);
    else if (word == QLatin1String("disabled"))
        field->SetDisabled(true);
    else if (word == QLatin1String("voice"))
        field->SetVoiceDial(true);
    else if (word == QLatin1String("call"))
        field->SetDefaultCall(true);
    else if (word == QLatin1String("sms"))
        field->SetDefaultSMS(true);
    else if (word == QLatin1String("mms"))
        field->SetDefaultMMS(true);
    else if (word == QLatin1String("email"))
        field->SetDefaultEmail(true);
    else if (word == QLatin1String("video"))
        field->SetDefaultVideoCall(true);
    else if (word == QLatin1String("internet"))
        field->SetDefaultInternet(true);
    else if (word == QLatin1String("ptt"))
        field->SetDefaultPTT(true);
    else
        return false;
    return true;
}

// The words a field answers to, sorted: a mark the model refused would be
// missing here, and a case relying on it would test nothing.
QString FlagsOf(const TSymbianPhoneNumber *field)
{
    // The order of these rows does not matter, as the words are sorted below.
    const std::pair<const char *, bool> flags[] = {
        {"hidden", field->Hidden()},
        {"disabled", field->Disabled()},
        {"voice", field->VoiceDial()},
        {"call", field->GetDefaultCall()},
        {"sms", field->GetDefaultSMS()},
        {"mms", field->GetDefaultMMS()},
        {"email", field->GetDefaultEmail()},
        {"video", field->GetDefaultVideoCall()},
        {"internet", field->GetDefaultInternet()},
        {"ptt", field->GetDefaultPTT()},
    };
    QStringList words;
    for (const auto &[word, set] : flags) {
        if (set)
            words << QLatin1String(word);
    }
    words.sort();
    return words.join(QLatin1Char(' '));
}

// A contact of the marks model; each field's ID is its index, as in the
// phone's copy.
struct ActionContact
{
    explicit ActionContact(const std::vector<FieldFacts> &facts)
    {
        // The model number and the phonebook are set before the first field is added, so that the
        // marks are set on a field that already belongs to the marks model.
        Book.SetModelNumber(MarksModel);
        Entry.SetPhonebook(&Book);
        for (const FieldFacts &fact : facts)
            Add(fact);
    }

    TSymbianPhoneNumber *Add(const FieldFacts &fact)
    {
        // The count before the field is added is the index it will have, since it is appended.
        // Used as the ID, it keeps ID and index equal.
        const int index = Entry.Fields().Count();
        TSymbianPhoneNumber *field = Entry.Fields().AddNewField(
            index, QString::fromUtf8(fact.label), QString::fromUtf8(fact.value), TSymbianPhoneNumber::TextValue,
            fact.kind, fact.location, false, TSymbianPhoneNumberList::Append);
        // Skipping empty parts makes the default "" give no words at all, rather than one empty
        // word that SetFlag would reject.
        QStringList words = QString::fromLatin1(fact.flags).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The list hides an empty field as it takes it in: only the words
        // decide.
        field->SetHidden(false);
        for (const QString &word : words)
            EXPECT_TRUE(SetFlag(field, word)) << word.toStdString();
        // Reading the flags back finds a refused mark as well as one that came on unasked. "voice
        // sms call" becomes "call sms voice" here, which is the order FlagsOf gives. A word
        // written twice in a row would fail, because FlagsOf names each flag once.
        words.sort();
        EXPECT_EQ(FlagsOf(field).toStdString(), words.join(QLatin1Char(' ')).toStdString())
            << "a flag the model refused: " << fact.flags;
        return field;
    }

    TSymbianPhoneNumber *Field(int index) const { return Entry.Fields().GetField(index); }

    // Book stands before Entry so that it is constructed first and destroyed last, as Entry was
    // given a pointer to it.
    TSymbianPhonebook Book;
    TSymbianPhonebookEntry Entry;
};

// The plan in short: "u1.3" updates phone field 3 with local field 1, "d5"
// deletes phone field 5, "a2" adds local field 2, "k0.0" keeps.
std::string DescribePlan(const TFieldActionScheduler &plan, const ActionContact &local, const ActionContact &phone)
{
    QStringList steps;
    for (int i = 0; i < plan.Count(); ++i) {
        const TFieldAction *action = plan.GetAction(i);
        // -1 stands for a side the action does not have. In a keep or an update it would show up
        // in the text and fail the comparison.
        const int newIndex = action->NewField ? local.Entry.Fields().IndexOf(action->NewField) : -1;
        const int oldIndex = action->OldField ? phone.Entry.Fields().IndexOf(action->OldField) : -1;
        switch (action->Kind) {
        case TFieldAction::Keep:
            steps << QStringLiteral("k%1.%2").arg(newIndex).arg(oldIndex);
            break;
        case TFieldAction::Update:
            steps << QStringLiteral("u%1.%2").arg(newIndex).arg(oldIndex);
            break;
        case TFieldAction::Delete:
            // A deletion is expected to carry the phone's field alone. One that also names a local
            // field is written "d?", which matches no expected plan; "a?" does the same for an
            // addition with a phone field.
            steps << (action->NewField ? QStringLiteral("d?") : QStringLiteral("d%1").arg(oldIndex));
            break;
        case TFieldAction::Add:
            steps << (action->OldField ? QStringLiteral("a?") : QStringLiteral("a%1").arg(newIndex));
            break;
        default:
            steps << QStringLiteral("?%1").arg(action->Kind);
        }
    }
    return steps.join(QLatin1Char(' ')).toStdString();
}

// The reverse of DescribePlan: appends the actions a short plan names.
void AddActions(TFieldActionScheduler &plan, const ActionContact &local, const ActionContact &phone, const char *text)
{
    // Appends to whatever the plan already holds, so a test that needs a fresh start must clear it
    // first or use a new plan.
    for (const QString &step : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "u0.3" loses its letter and splits into 0 and 3, the local index and then the phone
        // index. The steps k and u read both parts, so they must be written with the dot.
        const QStringList indexes = step.mid(1).split(QLatin1Char('.'));
        switch (step.at(0).toLatin1()) {
        case 'k':
            plan.AddAction(TFieldAction::Keep, local.Field(indexes[0].toInt()), phone.Field(indexes[1].toInt()));
            break;
        case 'u':
            plan.AddAction(TFieldAction::Update, local.Field(indexes[0].toInt()), phone.Field(indexes[1].toInt()));
            break;
        case 'd':
            // The single index of a deletion counts the phone's fields, whereas that of an
            // addition counts the local ones.
            plan.AddAction(TFieldAction::Delete, nullptr, phone.Field(indexes[0].toInt()));
            break;
        case 'a':
            plan.AddAction(TFieldAction::Add, local.Field(indexes[0].toInt()), nullptr);
            break;
        default:
            // Records the failure and goes on with the next step, so one wrong letter does not
            // hide another.
            ADD_FAILURE() << "unknown step " << step.toStdString();
        }
    }
}

using namespace FieldKind;
constexpr int Home = FieldLocation::Home;

// ---- BuildPlan -----------------------------------------------------------

struct PlanCase
{
    const char *name;
    std::vector<FieldFacts> local;
    std::vector<FieldFacts> phone;
    // Compared as exact text, so the order of the steps is part of what is expected.
    const char *plan;
};

// Updates come first, then deletions from the highest phone index down, then additions. In the
// first update case local field 0 takes phone field 1 for its label, and phone field 0 is left
// over, which gives "u0.1 d0". Additions have an order too: in "a2 a0" the e-mail field, whose
// kind the phone lacks, goes before the mobile field that found its counterpart taken. A hidden
// phone field without a counterpart gets no deletion.
const PlanCase planCases[] = {
    {"EqualFieldsNeedNothing",
     {{FirstName, "First name", "Ann"},
      {Mobile, "Mobile", "+111", "voice sms call"},
      {Email, "E-mail", "ann@example.org", "email mms"},
      {Telephone, "Telephone", "", "hidden"},
      {Telephone, "Telephone", "+222", "disabled ptt internet video", Home}},
     {{FirstName, "First name", "Ann"},
      {Mobile, "Mobile", "+111", "voice sms call"},
      {Email, "E-mail", "ann@example.org", "email mms"},
      {Telephone, "Telephone", "", "hidden"},
      {Telephone, "Telephone", "+222", "disabled ptt internet video", Home}},
     ""},
    // The label wins over the first free field of the kind.
    {"NewValueSameLabelUpdatesTheFieldOfThatLabel",
     {{Mobile, "Mobile", "+222"}},
     {{Mobile, "Car", "+333"}, {Mobile, "Mobile", "+111"}},
     "u0.1 d0"},
    // The value wins over the label.
    {"SameValueOtherLabelUpdatesTheFieldOfThatValue",
     {{Mobile, "Mobile", "+111"}},
     {{Mobile, "Mobile", "+999"}, {Mobile, "Cell", "+111"}},
     "u0.1 d0"},
    // Label and value win over the value alone.
    {"OnlyTheSmsMarkDiffersUpdatesTheEqualField",
     {{Mobile, "Mobile", "+111", "sms"}},
     {{Mobile, "Cell", "+111"}, {Mobile, "Mobile", "+111"}},
     "u0.1 d0"},
    {"EqualFieldTakesThePhoneFieldFromAnEarlierSimilarOne",
     {{Mobile, "Mobile", "+111"}, {Mobile, "Mobile", "+222"}},
     {{Mobile, "Mobile", "+222"}},
     "a0"},
    {"FirstSimilarFieldTakesThePhoneField",
     {{Mobile, "Mobile", "+111"}, {Mobile, "Cell", "+111"}},
     {{Mobile, "Work", "+111"}},
     "u0.0 a1"},
    {"PhoneKindTheContactLacksIsDeletedUnlessHidden",
     {{FirstName, "First name", "Ann"}},
     {{FirstName, "First name", "Ann"}, {Note, "Note", "call back"}, {Company, "Company", "Acme", "hidden"}},
     "d1"},
    {"KindThePhoneLacksIsAddedBeforeFieldsLeftOver",
     {{Mobile, "Mobile", "+111"}, {Mobile, "Mobile", "+222"}, {Email, "E-mail", "ann@example.org"}},
     {{Mobile, "Mobile", "+222"}},
     "a2 a0"},
    {"AnotherLocationIsAnotherField",
     {{Telephone, "Telephone", "+111", "", Home}},
     {{Telephone, "Telephone", "+111"}},
     "d0 a0"},
    {"PhoneFieldsWithoutCounterpartAreDeletedHighestFirst",
     {{FirstName, "First name", "Ann"},
      {Mobile, "Mobile", "+111"},
      {Email, "E-mail", "ann@example.org"},
      {Company, "Company", "Acme"},
      {JobTitle, "Job title", "Chief"}},
     {{FirstName, "First name", "Ann"},
      {Mobile, "Mobile", "+111"},
      {Note, "Note", "call back"},
      {Email, "E-mail", "ann@example.org"},
      {Company, "Company", "Acme"},
      {Telephone, "Telephone", "+222"},
      {JobTitle, "Job title", "Chief"}},
     "d5 d2"},
    {"LabelsDifferingInCaseDiffer",
     {{Mobile, "mobile", "+111"}},
     {{Mobile, "Mobile", "+111"}},
     "u0.0"},
    {"ValuesDifferingInCaseDiffer",
     {{Email, "E-mail", "Ann@example.org"}},
     {{Email, "E-mail", "ann@example.org"}},
     "u0.0"},
    // Kept, added in the first pass, updated by value, updated by label,
    // added when nothing is left; two deletions past a hidden field.
    {"MixedPlanRunsUpdatesThenDeletionsThenAdditions",
     {{FirstName, "First name", "Ann"},
      {Mobile, "Mobile", "+222"},
      {Email, "E-mail", "ann@example.org"},
      {Telephone, "Phone", "+999"},
      {Mobile, "Mobile", "+333"}},
     {{FirstName, "First name", "Ann"},
      {Mobile, "Mobile", "+111"},
      {Note, "Note", "call back"},
      {Telephone, "Telephone", "+999"},
      {Company, "Company", "Acme"},
      {WebAddress, "Web", "example.org", "hidden"}},
     "u3.3 u1.1 d4 d2 a2 a4"},
};

class BuildPlanCases : public ::testing::TestWithParam<PlanCase>
{
};

// A phone field serves one local field. Claims go by strength: equal label and value first, then
// equal value, then equal label, then what is left. In the mixed case the telephone matches by
// value and gives u3.3, the mobile +222 then matches by label and gives u1.1, and the mobile +333
// finds nothing left and becomes a4.
TEST_P(BuildPlanCases, GivesTheExpectedActions)
{
    const PlanCase &row = GetParam();
    const ActionContact local(row.local);
    const ActionContact phone(row.phone);
    TFieldActionScheduler plan;
    // The local contact goes first and the phone's second; swapped, additions and deletions would
    // change places.
    plan.BuildPlan(local.Entry, phone.Entry);
    EXPECT_EQ(DescribePlan(plan, local, phone), row.plan);
}

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits, without blanks or hyphens.
INSTANTIATE_TEST_SUITE_P(FieldAction, BuildPlanCases, ::testing::ValuesIn(planCases),
                         [](const ::testing::TestParamInfo<PlanCase> &info) { return std::string(info.param.name); });

// Each flag and mark on its own, on either side, makes an equal field one
// to write again.
TEST(BuildPlan, AnyFlagOrMarkThatDiffersUpdatesTheField)
{
    // Ten words on two sides make twenty plans. Each word must be one that SetFlag knows.
    const char *const words[] = {"hidden", "disabled", "voice", "call",     "sms",
                                 "mms",    "email",    "video", "internet", "ptt"};
    for (const char *word : words) {
        // The email mark is tried on an e-mail field and the others on a mobile one. Add reports a
        // mark the field does not accept, so an unsuitable pair would not pass unnoticed.
        const TFieldKind kind = QLatin1String(word) == QLatin1String("email") ? Email : Mobile;
        for (const bool onLocal : {true, false}) {
            // Kind, label and value are equal on both sides, which leaves the flag as the sole
            // difference. This includes a hidden phone field: with a counterpart it is updated,
            // though without one it would be left alone.
            const ActionContact local({{kind, "Label", "value", onLocal ? word : ""}});
            const ActionContact phone({{kind, "Label", "value", onLocal ? "" : word}});
            TFieldActionScheduler plan;
            plan.BuildPlan(local.Entry, phone.Entry);
            EXPECT_EQ(DescribePlan(plan, local, phone), "u0.0")
                << word << (onLocal ? " on the local field" : " on the phone's");
        }
    }
}

TEST(BuildPlan, StartsFromAnEmptyPlan)
{
    const ActionContact local({{Mobile, "Mobile", "+111"}});
    const ActionContact phone({{Mobile, "Mobile", "+111"}, {Note, "Note", "call back"}});
    TFieldActionScheduler plan;
    // Steps that BuildPlan would never give for these contacts. If it did not clear the plan, they
    // would stand in front of "d1".
    AddActions(plan, local, phone, "u0.0 a0");
    plan.BuildPlan(local.Entry, phone.Entry);
    EXPECT_EQ(DescribePlan(plan, local, phone), "d1");
    // Building twice must not add up to "d1 d1".
    plan.BuildPlan(local.Entry, phone.Entry);
    EXPECT_EQ(DescribePlan(plan, local, phone), "d1");
}

// ---- Optimize and the plan's list ----------------------------------------

std::vector<FieldFacts> EightNotes()
{
    // Eight fields make the indexes 0 to 7 valid in the handwritten plans. Their contents play no
    // part, because these tests do not compare the contacts.
    return std::vector<FieldFacts>(8, FieldFacts{Note, "Note", "text"});
}

TEST(Optimize, DropsKeepsAndMovesAdditionsBehindInTheirOrder)
{
    const ActionContact local(EightNotes());
    const ActionContact phone(EightNotes());
    TFieldActionScheduler plan;
    // Of nine steps the two keeps go away. The updates and the deletion stay in the order u3.3,
    // d5, u5.4 and are not sorted by index; the additions follow as a0, a1, a4, a7.
    AddActions(plan, local, phone, "a0 a1 k2.2 u3.3 a4 d5 k6.6 a7 u5.4");
    plan.Optimize();
    EXPECT_EQ(DescribePlan(plan, local, phone), "u3.3 d5 u5.4 a0 a1 a4 a7");
    // A plan already in order must come through a second run unchanged.
    plan.Optimize();
    EXPECT_EQ(DescribePlan(plan, local, phone), "u3.3 d5 u5.4 a0 a1 a4 a7");
}

TEST(Optimize, OnlyKeepsOrOnlyAdditions)
{
    const ActionContact local(EightNotes());
    const ActionContact phone(EightNotes());
    TFieldActionScheduler plan;
    AddActions(plan, local, phone, "k0.0 k1.1");
    plan.Optimize();
    // The plan is empty at this point, so the additions appended next are all it holds.
    EXPECT_EQ(plan.Count(), 0);
    AddActions(plan, local, phone, "a2 a0 a1");
    plan.Optimize();
    // The additions keep the order they were given in and are not sorted.
    EXPECT_EQ(DescribePlan(plan, local, phone), "a2 a0 a1");
}

TEST(FieldActionScheduler, FindsDeletesAndClearsActions)
{
    const ActionContact local(EightNotes());
    const ActionContact phone(EightNotes());
    TFieldActionScheduler plan;
    AddActions(plan, local, phone, "u0.3 d1 a3 k2.3 u4.5");
    ASSERT_EQ(plan.Count(), 5);
    // An index outside the plan gives null, both below zero and at Count itself.
    EXPECT_EQ(plan.GetAction(-1), nullptr);
    EXPECT_EQ(plan.GetAction(5), nullptr);
    EXPECT_EQ(plan.GetAction(4)->NewField, local.Field(4));

    // Phone field 3 is named by u0.3 and k2.3, at positions 0 and 3. Actions of different kinds
    // are found alike, in plan order.
    const std::vector<TFieldAction *> forThree = plan.ActionsFor(phone.Field(3));
    ASSERT_EQ(forThree.size(), 2u);
    EXPECT_EQ(forThree[0], plan.GetAction(0));
    EXPECT_EQ(forThree[1], plan.GetAction(3));
    EXPECT_TRUE(plan.HasActionFor(phone.Field(1)));
    // Only the phone's side counts: local field 3 is added, phone field 0
    // has no action.
    EXPECT_FALSE(plan.HasActionFor(phone.Field(0)));
    EXPECT_FALSE(plan.HasActionFor(local.Field(3)));
    EXPECT_TRUE(plan.ActionsFor(phone.Field(7)).empty());

    // Removes d1 and moves the later steps up by one. The two calls after it lie outside the four
    // steps that remain and must change nothing.
    plan.Delete(1);
    plan.Delete(5);
    plan.Delete(-1);
    EXPECT_EQ(DescribePlan(plan, local, phone), "u0.3 a3 k2.3 u4.5");
    EXPECT_FALSE(plan.HasActionFor(phone.Field(1)));
    plan.Clear();
    EXPECT_EQ(plan.Count(), 0);
    EXPECT_EQ(plan.GetAction(0), nullptr);
}

} // namespace
