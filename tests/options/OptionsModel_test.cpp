// The options: defaults from a fresh registry, the exact texts a save writes,
// bad stored values, what applying hands the phone finder, the proxy password
// kept out of the settings file, the section hooks and the antivirus command.

#include "options/OptionsModel.h"

#include "link/core/TraceLog.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

using namespace Zandrel;
using namespace Qt::StringLiterals;

namespace {

// The finder as the options see it: port table and switches as it starts
// (every port enabled, type 0), and what each stack reports.
class FakeFinder : public IPhoneFinderSwitches
{
public:
    // Together with the member defaults, this starts the finder with everything switched on. A
    // test that finds a port or stack off has therefore seen the model turn it off.
    FakeFinder()
    {
        enabled.fill(true);
        types.fill(0);
    }

    // Calls are counted even when the value stays the same, so a test can prove that the finder
    // was not touched at all.
    void SetActive(bool on) override
    {
        active = on;
        ++activeCalls;
    }
    // Ports outside the range are ignored here and in SetPortType. The port number is the array
    // index itself, so the check also keeps the access within bounds.
    void SetPortEnabled(int port, bool on) override
    {
        if (port >= MinComPort && port <= MaxComPort)
            enabled[port] = on;
    }
    void SetPortType(int port, quint8 type) override
    {
        if (port >= MinComPort && port <= MaxComPort)
            types[port] = type;
    }
    // A port outside the range reads as enabled, while GetPortType gives 0 for it.
    bool GetPortEnabled(int port) const override
    {
        return port < MinComPort || port > MaxComPort || enabled[port];
    }
    quint8 GetPortType(int port) const override
    {
        return port >= MinComPort && port <= MaxComPort ? types[port] : 0;
    }
    void SetSearchIrDA(bool on) override { switches["IrDA"] = on; }
    void SetSearchUSB(bool on) override { switches["USB"] = on; }
    void SetSearchActiveSync(bool on) override { switches["ActiveSync"] = on; }
    void SetSearchMicrosoft(bool on) override { switches["Microsoft"] = on; }
    void SetSearchWidcomm(bool on) override { switches["Widcomm"] = on; }
    void SetSearchAVM(bool on) override { switches["AVM"] = on; }
    void SetSearchXTND(bool on) override { switches["XTND"] = on; }
    void SetSearchIVT(bool on) override { switches["IVT"] = on; }
    void SetSearchMobileAction(bool on) override { switches["MobileAction"] = on; }
    void SetSearchToshiba(bool on) override { switches["Toshiba"] = on; }
    // A type without an entry reports 0 ports. Tests store -1 to stand for a stack that is not
    // installed, which the model must treat differently from 0.
    int GetStackPortCount(int type) const override
    {
        const auto found = stackPorts.find(type);
        return found == stackPorts.end() ? 0 : found->second;
    }

    // Walks the valid range only: the constructor filled the whole array with true, and the setter
    // never changes entries outside that range.
    std::vector<int> EnabledPorts() const
    {
        std::vector<int> ports;
        for (int port = MinComPort; port <= MaxComPort; ++port) {
            if (enabled[port])
                ports.push_back(port);
        }
        return ports;
    }
    // The map is ordered by name, so the expected lists in the tests must be in that order too,
    // such as IrDA, Microsoft, Toshiba, whatever order the switches were set in.
    std::vector<std::string> SwitchesOn() const
    {
        std::vector<std::string> on;
        for (const auto &[name, value] : switches) {
            if (value)
                on.push_back(name);
        }
        return on;
    }

    bool active = true;
    int activeCalls = 0;
    std::array<bool, 256> enabled{};
    std::array<quint8, 256> types{};
    std::map<std::string, bool> switches{
        {"IrDA", true}, {"USB", true}, {"ActiveSync", true}, {"Microsoft", true}, {"Widcomm", true},
        {"AVM", true}, {"XTND", true}, {"IVT", true}, {"MobileAction", true}, {"Toshiba", true},
    };
    std::map<int, int> stackPorts;
};

// Stands in for the program around the options. It keeps what the model hands over and counts the
// calls, and its two flags let a test pretend to be inside a phone handler or a branded build.
class FakeHost : public IOptionsHost
{
public:
    bool InsidePhoneHandler() const override { return insideHandler; }
    bool ResellerBuild() const override { return reseller; }
    void ApplyProxy(const TProxySettings &p) override
    {
        proxy = p;
        ++proxyCalls;
    }
    // What the sections that follow these options do.
    void OptionChanged(const TOptionKey &key) override
    {
        // Recorded before anything else happens, so a change whose refresh throws below is still
        // in the list.
        changes.append(key);
        if (key == TOptionKey{PhonebookSection, "AddressFormat"}) {
            // Takes the global variable and not a page value: the model must have put the new
            // format in force before it tells the host.
            addressFormats.append(AddressFormat);
        } else if (key == TOptionKey{SMSSection, "ShowTotalMessages"}) {
            ++messageRebuilds;
        } else if (key == TOptionKey{GallerySection, "ShowFullFlashTree"}) {
            // Counted before the throw, so a failed refresh still counts as one that was asked
            // for.
            ++galleryRebuilds;
            if (galleryFailsOddly)
                throw 42;
            // Every gallery refresh in this fake fails, one way or the other. Each test that
            // changes the flash folder option thereby also checks that the model carries on after
            // a failing step.
            throw Exception(QStringLiteral("tree gone"));
        }
    }
    void LoadImportOptions() override { ++importLoads; }
    void ApplyImportOptions() override { ++importApplies; }
    void SaveImportOptions() override { ++importSaves; }

    bool insideHandler = false;
    bool reseller = false;
    TProxySettings proxy;
    int proxyCalls = 0;
    QList<TOptionKey> changes;
    QStringList addressFormats;
    int importLoads = 0;
    int importApplies = 0;
    int importSaves = 0;
    int messageRebuilds = 0;
    int galleryRebuilds = 0;
    // The refresh fails with something of no standard kind.
    bool galleryFailsOddly = false;
};

const QString Key = QString::fromLatin1(OptionsKey);

class OptionsTest : public ::testing::Test
{
protected:
    // Option values live in global variables and the registry keeps its loaded state in memory, so
    // both must be reset along with the folder. Otherwise values from an earlier test would show
    // up as this test's defaults. The loaded state is dropped before the folder goes, so the old
    // values are in neither place.
    void SetUp() override
    {
        Registry::DiscardLoadedState();
        QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
        ResetOptionVariables();
        CallLogger.Clear();
    }
    void TearDown() override
    {
        Registry::DiscardLoadedState();
        QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
        ResetOptionVariables();
    }

    // Writes the text as it is, past the model and its rules, which is how the tests place values
    // that a save would not produce.
    static void Store(const char *section, const QString &name, const QString &text)
    {
        RegIniFile ini(Key);
        ini.WriteString(QLatin1String(section), name, text);
    }
    // Opened read-only, so looking at a value changes nothing. The default text separates a value
    // that is absent from one stored as an empty text, such as a fresh "ProxyAddress".
    static QString Stored(const char *section, const QString &name)
    {
        RegIniFile ini(Key, HKEY_CURRENT_USER, RegAccess::ReadOnly);
        return ini.ReadString(QLatin1String(section), name, QStringLiteral("<missing>"));
    }
    // A file that cannot be opened reads as empty bytes, so a test that needs the file to exist
    // has to look for something in it.
    static QByteArray SettingsFile()
    {
        QFile file(Registry::FilePath(HKEY_CURRENT_USER));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A new run of the program: nothing read yet, the finder and the
    // variables as they start.
    static void Restart()
    {
        // The settings folder stays, and so do the fixture's finder, host and keyring. What the
        // next load finds is therefore what the earlier run stored in the file or the keyring.
        Registry::DiscardLoadedState();
        ResetOptionVariables();
    }

    // The models get pointers to these three. As fixture members they outlive the models, which
    // are local to each test.
    FakeFinder finder;
    FakeHost host;
    MemorySecretStore keyring;
};

// Compares stored texts and not parsed values, because colours come in two forms. "clPhoneModel"
// is kept as "$00906060" and others by name, while "FixedColumnsColor" and the calendar colours
// are kept as signed decimal numbers, such as "-2147483624" for clInfoBk.
struct StoredText
{
    const char *section;
    const char *name;
    const char *text;
};

// Every value the options keep, as a save from a fresh registry writes it.
const StoredText FreshTexts[] = {
    {CommonSection, "IrDA", "0"},
    {CommonSection, "USB", "0"},
    {CommonSection, "MSBT", "0"},
    {CommonSection, "WIDBT", "0"},
    {CommonSection, "AVMBT", "0"},
    {CommonSection, "EXTBT", "0"},
    {CommonSection, "BLUSL", "0"},
    {CommonSection, "MABT", "0"},
    {CommonSection, "TOSHIBA", "0"},
    {CommonSection, "ActiveSync", "0"},
    {CommonSection, "PortsDriverWidth", "250"},
    {CommonSection, "clUnknownPhone", "clRed"},
    {CommonSection, "clPhoneNotConnected", "clGray"},
    {CommonSection, "clPhoneModel", "$00906060"},
    {CommonSection, "clInternetLink", "clNavy"},
    {CommonSection, "clNotStoredInPhone", "clGray"},
    {CommonSection, "clIllegal", "clRed"},
    {CommonSection, "MarkChanged", "1"},
    {CommonSection, "SyncPhoneTime", "0"},
    {CommonSection, "CheckForUpdates", "0"},
    {CommonSection, "WarnUnsavedChanges", "1"},
    {CommonSection, "MinimizeToTray", "0"},
    {CommonSection, "ExpandPhoneNode", "1"},
    {CommonSection, "LoadAllDataAtStartup", "1"},
    {CommonSection, "UpdateUseProxy", "0"},
    {CommonSection, "ProxyAddress", ""},
    {CommonSection, "ProxyUser", ""},
    {CommonSection, "Antivirus", ""},
    {CommonSection, "AntivirusParams", ""},
    {PhonebookSection, "WarnPhonebookItemDelete", "0"},
    {PhonebookSection, "WarnPhonebookAllItemsDelete", "1"},
    {PhonebookSection, "WarnPhonebookContactDelete", "1"},
    {PhonebookSection, "CSVDelimiter", ";"},
    {PhonebookSection, "EnterReplacement", "_#13_"},
    {PhonebookSection, "AddressFormat", "%Country, %PostalCode, %PostOffice, %Region, %City, %Street, %ExtAddress"},
    {PhonebookSection, "DefaultFullNameFormat", "%Last %First %Middle"},
    {PhonebookSection, "HighlightFixedColumns", "1"},
    {PhonebookSection, "FixedColumnsColor", "15658734"},
    {PhonebookSection, "ShowDeletedContacts", "1"},
    {PhonebookSection, "AutoAcceptEdit", "1"},
    {PhonebookSection, "Unicode", "1"},
    {PhonebookSection, "SmartReading", "1"},
    {PhonebookSection, "ShowCombinedAddresses", "1"},
    {PhonebookSection, "NumbersColumn", "1"},
    {PhonebookSection, "BoldDefaultNumbers", "1"},
    {PhonebookSection, "clPhoneNumberIndex", "clBlue"},
    {PhonebookSection, "HighlightIncorrect", "0"},
    {PhonebookSection, "PhoneNumbersDelimiter", " "},
    {PhonebookSection, "PhoneNotesDelimiter", "&&"},
    {SMSSection, "SendImmediately", "1"},
    {SMSSection, "ShrinkType", "0"},
    {SMSSection, "CheckMessage", "0"},
    {SMSSection, "Vowels", "euioa"},
    {SMSSection, "Punctuation", ",;:-\"'"},
    {SMSSection, "ConfirmMessageDeletion", "1"},
    {SMSSection, "IncludeMsgInReply", "1"},
    {SMSSection, "IncludePrefixInReply", "1"},
    {SMSSection, "IncludePrefixInForward", "1"},
    {SMSSection, "MarkRead", "1"},
    {SMSSection, "MarkReadTime", "5"},
    {SMSSection, "SaveUnreadInDrafts", "0"},
    {SMSSection, "SaveUnreadInOutbox", "1"},
    {SMSSection, "FocusNewMessage", "1"},
    {SMSSection, "ShowTotalMessages", "0"},
    {SMSSection, "CSVDelimiter", " "},
    {SMSSection, "DefaultValidity", "8"},
    {GallerySection, "ShowPopupImages", "1"},
    {GallerySection, "ShowFullFlashTree", "0"},
    {CalendarSection, "AllowHighlightTodayEvents", "1"},
    {CalendarSection, "AllowHighlightSameDate", "1"},
    {CalendarSection, "HighlightSameDateColor", "12639424"},
    {CalendarSection, "InfoColor", "-2147483624"},
    {CalendarSection, "AllowHighlightLocation", "1"},
    {CalendarSection, "HighlightLocationColor", "16711680"},
    {CalendarSection, "HighlightOutdatedColor", "-2147483632"},
    {CalendarSection, "MarkOutdatedAfterDays", "7"},
    {CalendarSection, "ShowToDoList", "1"},
    {CalendarSection, "ActiveTimeStartsOn", "16"},
    {CalendarSection, "ActiveTimeEndsOn", "42"},
    {CalendarSection, "ActiveTimeColor", "-2147483624"},
    {CalendarSection, "NonActiveTimeColor", "12639424"},
    {CalendarSection, "ShowOnlyActiveTime", "0"},
    {CalendarSection, "LoadNewRecords", "1"},
    {CalendarSection, "WeekStart", "1"},
    {CalendarSection, "HourType", "1"},
};

} // namespace

TEST_F(OptionsTest, FreshRegistryLoadsAndSavesEveryDefault)
{
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    model.ApplyOptions();
    ASSERT_TRUE(model.SaveOptions());

    std::map<QString, int> perSection;
    for (const StoredText &value : FreshTexts) {
        EXPECT_EQ(Stored(value.section, QLatin1String(value.name)), QString::fromUtf8(value.text))
            << value.section << " " << value.name;
        // Counts the expected values per section, to be held against what the registry really
        // contains below.
        ++perSection[QLatin1String(value.section)];
    }
    // Nothing else: no custom ports, no password, no calendar value this
    // window only reads.
    RegIniFile ini(Key, HKEY_CURRENT_USER, RegAccess::ReadOnly);
    // The loop above finds wrong or missing values; the equal count then rules out extra ones. On
    // a failure the message lists the names found.
    for (const auto &[section, count] : perSection)
        EXPECT_EQ(ini.ReadSection(section).size(), count) << qPrintable(ini.ReadSection(section).join(u','));

    // The texts as they stand in the settings file.
    const QByteArray file = SettingsFile();
    EXPECT_TRUE(file.contains("[Software\\Kestar\\Zandrel II for Symbian phones\\Options\\Common]"));
    EXPECT_TRUE(file.contains("\"IrDA\"=\"0\""));
    EXPECT_TRUE(file.contains("\"clPhoneModel\"=\"$00906060\""));
    EXPECT_TRUE(file.contains("\"clPhoneNotConnected\"=\"clGray\""));
    EXPECT_TRUE(file.contains("\"EnterReplacement\"=\"_#13_\""));

    // The current values are the start values, and the finder stays off.
    EXPECT_EQ(UnknownPhoneColor, clRed);
    EXPECT_EQ(NotConnectedPhoneColor, clGray);
    // 9461856 is 0x906060, the same colour as the stored text "$00906060".
    EXPECT_EQ(PhoneModelColor, 9461856);
    EXPECT_EQ(InternetLinkColor, clNavy);
    EXPECT_EQ(NotStoredInPhoneColor, clGray);
    EXPECT_EQ(IllegalColor, clRed);
    EXPECT_EQ(PhoneNumberIndexColor, clBlue);
    EXPECT_FALSE(WarnPhonebookItemDelete);
    EXPECT_TRUE(WarnPhonebookAllItemsDelete);
    EXPECT_TRUE(WarnPhonebookContactDelete);
    EXPECT_EQ(DefaultFullNameFormat, QStringLiteral("%Last %First %Middle"));
    EXPECT_EQ(PhoneNotesDelimiter, QStringLiteral("&&"));
    EXPECT_EQ(CalendarOptions.InfoColor, clInfoBk);
    EXPECT_EQ(SMSOptions.DefaultValidity, 8);
    // The fake finder started active with all ports and switches on, so these checks show that
    // applying the defaults turned them off.
    EXPECT_FALSE(finder.active);
    EXPECT_TRUE(finder.EnabledPorts().empty());
    EXPECT_TRUE(finder.SwitchesOn().empty());
}

TEST_F(OptionsTest, LoadingWritesNothing)
{
    // A first start reads the defaults without making the settings file.
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    // Flushing would bring any pending value to disk, so the absent file proves that the load left
    // none behind.
    ASSERT_TRUE(Registry::FlushAll());
    EXPECT_FALSE(QFile::exists(Registry::FilePath(HKEY_CURRENT_USER)));

    // Stored values still arrive, and the file is left as it was.
    Store(CommonSection, QStringLiteral("CheckForUpdates"), QStringLiteral("1"));
    // The stored value has to reach the file before the bytes are taken; otherwise the later flush
    // would change the file for a reason that has nothing to do with loading.
    ASSERT_TRUE(Registry::FlushAll());
    const QByteArray before = SettingsFile();
    // Drops the values in memory, so the second load has to read them from the file.
    Restart();
    model.LoadOptions();
    EXPECT_TRUE(model.Common.CheckForUpdates);
    ASSERT_TRUE(Registry::FlushAll());
    EXPECT_EQ(SettingsFile(), before);
}

TEST_F(OptionsTest, EditedValuesSurviveSaveAndLoad)
{
    {
        // The first model ends with this block, and nothing but the stored values can carry the
        // edits over to the second one.
        TOptionsModel model(&finder, &host, &keyring);
        model.LoadOptions();
        model.Common.PhoneModelColor = 0x123456;
        model.Common.IllegalColor = clInfoBk;
        model.Common.MarkChanged = false;
        model.Common.Antivirus = QStringLiteral("  /opt/scan/bin/scan  ");
        model.Common.AntivirusParams = QStringLiteral("  -r  ");
        model.Phonebook.CSVDelimiter = QStringLiteral("\t");
        model.Phonebook.EnterReplacement = QStringLiteral("<br>");
        model.Phonebook.AddressFormat = QStringLiteral(" %City, %Street, %Country ");
        model.Phonebook.FixedColumnsColor = clBtnShadow;
        model.SMS.ShowTotalMessages = true;
        model.SMS.MarkReadTime = 12;
        // The page holds a list index, the record and the registry a day number: index 1 becomes 7
        // here and must come back as index 1 after loading.
        model.Calendar.WeekStartIndex = 1;
        model.Calendar.ActiveTimeStartsOn = 2;
        model.Calendar.ActiveTimeEndsOn = 47;
        model.ApplyOptions();
        ASSERT_TRUE(model.SaveOptions());
    }
    // A colour without a name is written as "$" and eight hex digits.
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("clPhoneModel")), QStringLiteral("$00123456"));
    // The way a colour is written depends on the option, not on the colour. Here a system colour
    // is kept by name, while "FixedColumnsColor" below keeps one as a signed decimal number.
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("clIllegal")), QStringLiteral("clInfoBk"));
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("Antivirus")), QStringLiteral("/opt/scan/bin/scan"));
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("AntivirusParams")), QStringLiteral("-r"));
    EXPECT_EQ(Stored(PhonebookSection, QStringLiteral("AddressFormat")), QStringLiteral("%City, %Street, %Country"));
    EXPECT_EQ(Stored(PhonebookSection, QStringLiteral("FixedColumnsColor")), QStringLiteral("-2147483632"));
    EXPECT_EQ(Stored(CalendarSection, QStringLiteral("WeekStart")), QStringLiteral("7"));

    Restart();
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    EXPECT_EQ(model.Common.PhoneModelColor, 0x123456);
    EXPECT_EQ(model.Common.IllegalColor, clInfoBk);
    EXPECT_FALSE(model.Common.MarkChanged);
    EXPECT_EQ(AntivirusPath, QStringLiteral("/opt/scan/bin/scan"));
    EXPECT_EQ(model.Phonebook.CSVDelimiter, QStringLiteral("\t"));
    EXPECT_EQ(EnterReplacement, QStringLiteral("<br>"));
    EXPECT_EQ(AddressFormat, QStringLiteral("%City, %Street, %Country"));
    EXPECT_EQ(model.Phonebook.FixedColumnsColor, clBtnShadow);
    // These two members of the model are the values in force, separate from the page's copies in
    // model.SMS. A load fills them without an apply.
    EXPECT_TRUE(model.ShowTotalMessages);
    EXPECT_EQ(model.MarkReadTime, 12);
    EXPECT_EQ(CalendarOptions.WeekStart, 7);
    EXPECT_EQ(model.Calendar.WeekStartIndex, 1);
    EXPECT_EQ(CalendarOptions.ActiveTimeStartsOn, 2);
    EXPECT_EQ(CalendarOptions.ActiveTimeEndsOn, 47);
}

TEST_F(OptionsTest, BadStoredValuesReadAsTheRulesSay)
{
    using Check = std::function<void(const TOptionsModel &)>;
    // Each case stores one text and checks the one value it concerns. Checks of calendar and
    // validity values read the global records, which loading fills as well, and so do not need the
    // model.
    struct Case
    {
        const char *section;
        const char *name;
        const char *text;
        Check check;
    };
    // Colour numbers hold red in the low byte, so "255" is clRed and "$00FF0000" is clBlue.
    // Numbers out of range go two ways: "ShrinkType" 9 and "MarkReadTime" 600 are cut to their
    // limits 5 and 60, while "DefaultValidity" 20 or -1 falls back to the default 8.
    const Case cases[] = {
        // Booleans are integers: any non-zero number is true, other texts
        // give the default.
        {CommonSection, "MarkChanged", "2", [](auto &m) { EXPECT_TRUE(m.Common.MarkChanged); }},
        {CommonSection, "MarkChanged", "0", [](auto &m) { EXPECT_FALSE(m.Common.MarkChanged); }},
        {CommonSection, "SyncPhoneTime", "-1", [](auto &m) { EXPECT_TRUE(m.Common.SyncPhoneTime); }},
        {CommonSection, "SyncPhoneTime", "yes", [](auto &m) { EXPECT_FALSE(m.Common.SyncPhoneTime); }},
        {CommonSection, "SyncPhoneTime", "True", [](auto &m) { EXPECT_FALSE(m.Common.SyncPhoneTime); }},
        {CommonSection, "ExpandPhoneNode", "no", [](auto &m) { EXPECT_TRUE(m.Common.ExpandPhoneNode); }},
        {CommonSection, "ExpandPhoneNode", "", [](auto &m) { EXPECT_TRUE(m.Common.ExpandPhoneNode); }},
        // Integers that are no number give the default.
        {CommonSection, "PortsDriverWidth", "wide", [](auto &m) { EXPECT_EQ(m.Common.PortsDriverWidth, 250); }},
        {SMSSection, "MarkReadTime", "5s", [](auto &m) { EXPECT_EQ(m.MarkReadTime, 5); }},
        // Colours by name (any case), "$" hex or decimal; anything else the
        // current colour.
        {CommonSection, "clPhoneModel", "grey", [](auto &m) { EXPECT_EQ(m.Common.PhoneModelColor, 0x906060); }},
        {CommonSection, "clPhoneModel", "CLNAVY", [](auto &m) { EXPECT_EQ(m.Common.PhoneModelColor, clNavy); }},
        {CommonSection, "clPhoneModel", "255", [](auto &m) { EXPECT_EQ(m.Common.PhoneModelColor, clRed); }},
        {CommonSection, "clIllegal", "$00FF0000", [](auto &m) { EXPECT_EQ(m.Common.IllegalColor, clBlue); }},
        {PhonebookSection, "FixedColumnsColor", "blue",
         [](auto &m) { EXPECT_EQ(m.Phonebook.FixedColumnsColor, 15658734); }},
        {CalendarSection, "InfoColor", "clYellow", [](auto &) { EXPECT_EQ(CalendarOptions.InfoColor, clInfoBk); }},
        // Ranges.
        {SMSSection, "DefaultValidity", "20", [](auto &) { EXPECT_EQ(SMSOptions.DefaultValidity, 8); }},
        {SMSSection, "DefaultValidity", "-1", [](auto &) { EXPECT_EQ(SMSOptions.DefaultValidity, 8); }},
        {SMSSection, "DefaultValidity", "15", [](auto &) { EXPECT_EQ(SMSOptions.DefaultValidity, 15); }},
        {SMSSection, "ShrinkType", "9", [](auto &m) { EXPECT_EQ(m.SMS.ShrinkType, 5); }},
        {SMSSection, "MarkReadTime", "600", [](auto &m) { EXPECT_EQ(m.SMS.MarkReadTime, 60); }},
        {CalendarSection, "WeekStart", "2",
         [](auto &m) {
             // A stored number other than the two known days gives 7, which is not the default:
             // with nothing stored the week starts on 1.
             EXPECT_EQ(CalendarOptions.WeekStart, 7);
             EXPECT_EQ(m.Calendar.WeekStartIndex, 1);
         }},
        {CalendarSection, "WeekStart", "0", [](auto &) { EXPECT_EQ(CalendarOptions.WeekStart, 7); }},
        {CalendarSection, "HourType", "3", [](auto &) { EXPECT_EQ(CalendarOptions.HourType, 1); }},
        {CalendarSection, "MarkOutdatedAfterDays", "0",
         [](auto &) { EXPECT_EQ(CalendarOptions.MarkOutdatedAfterDays, 1); }},
        // Texts: only the first character of the CSV delimiter counts; an
        // empty text is a value; a format of blanks is not taken.
        {PhonebookSection, "CSVDelimiter", "|;", [](auto &m) { EXPECT_EQ(m.Phonebook.CSVDelimiter, u"|"); }},
        {PhonebookSection, "PhoneNotesDelimiter", "",
         [](auto &m) { EXPECT_EQ(m.Phonebook.PhoneNotesDelimiter, QString()); }},
        {PhonebookSection, "AddressFormat", "   ",
         [](auto &m) {
             // Blanks alone would leave addresses empty, so the default stays in force, and the
             // page must show that same format and not the blanks.
             EXPECT_EQ(AddressFormat,
                       u"%Country, %PostalCode, %PostOffice, %Region, %City, %Street, %ExtAddress");
             EXPECT_EQ(m.Phonebook.AddressFormat, AddressFormat);
         }},
        {PhonebookSection, "DefaultFullNameFormat", "%First %Middle %Last",
         [](auto &) { EXPECT_EQ(DefaultFullNameFormat, u"%First %Middle %Last"); }},
        // A stored port type that is no connection type gives no row.
        {CommonSection, "COM9", "300",
         [](auto &m) {
             // 300 does not fit the quint8 that the finder takes as a port type. The row must be
             // left out, not cut to 300 - 256 = 44.
             for (const TPortRow &row : m.Common.Ports)
                 EXPECT_NE(row.Code, 9);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.name + " = \"" + c.text + "\"");
        // The same reset as in SetUp, once per case. Without it a stored text would remain for the
        // cases after it, and a value in force, such as a validity of 15, could pass for the
        // default.
        Registry::DiscardLoadedState();
        QDir(ProgramPath(QStringLiteral("Registry"))).removeRecursively();
        ResetOptionVariables();
        Store(c.section, QLatin1String(c.name), QString::fromUtf8(c.text));
        TOptionsModel model(&finder, &host, &keyring);
        model.LoadOptions();
        c.check(model);
    }
}

TEST_F(OptionsTest, ReversedActiveTimeLoadsAsDefaultAndIsNotApplied)
{
    // Each number is in range by itself, but 30 does not come before 20. Both then go back to the
    // defaults 16 and 42, because replacing one alone could still leave a pair that makes no
    // sense.
    Store(CalendarSection, QStringLiteral("ActiveTimeStartsOn"), QStringLiteral("30"));
    Store(CalendarSection, QStringLiteral("ActiveTimeEndsOn"), QStringLiteral("20"));
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    EXPECT_EQ(CalendarOptions.ActiveTimeStartsOn, 16);
    EXPECT_EQ(CalendarOptions.ActiveTimeEndsOn, 42);
    EXPECT_EQ(model.Calendar.ActiveTimeStartsOn, 16);
    EXPECT_EQ(model.Calendar.ActiveTimeEndsOn, 42);

    // Equal ends are not ordered either; the record keeps its pair, the rest
    // of the page is applied and saved.
    model.Calendar.ActiveTimeStartsOn = 20;
    model.Calendar.ActiveTimeEndsOn = 20;
    model.Calendar.ShowOnlyActiveTime = true;
    // The start must be strictly less than the end: 20 and 20 is refused like 30 and 20.
    EXPECT_FALSE(model.ActiveTimeOrdered());
    model.ApplyOptions();
    ASSERT_TRUE(model.SaveOptions());
    EXPECT_EQ(CalendarOptions.ActiveTimeStartsOn, 16);
    EXPECT_EQ(CalendarOptions.ActiveTimeEndsOn, 42);
    EXPECT_TRUE(CalendarOptions.ShowOnlyActiveTime);
    // The save writes the record's 16 and not the 20 still standing on the page, so a refused pair
    // never reaches the registry.
    EXPECT_EQ(Stored(CalendarSection, QStringLiteral("ActiveTimeStartsOn")), QStringLiteral("16"));
    EXPECT_EQ(Stored(CalendarSection, QStringLiteral("ShowOnlyActiveTime")), QStringLiteral("1"));

    // "ReturnDeleted" is read here and never written.
    EXPECT_EQ(Stored(CalendarSection, QStringLiteral("ReturnDeleted")), QStringLiteral("<missing>"));
}

TEST_F(OptionsTest, ApplyingGivesTheFinderExactlyTheStoredKindsAndPorts)
{
    // Stores three stacks as on and one as off, and two ports: port 7 with type 3, a custom serial
    // port, and port 12 with type 5, which belongs to a stack.
    Store(CommonSection, QStringLiteral("IrDA"), QStringLiteral("1"));
    Store(CommonSection, QStringLiteral("MSBT"), QStringLiteral("1"));
    Store(CommonSection, QStringLiteral("TOSHIBA"), QStringLiteral("1"));
    Store(CommonSection, QStringLiteral("USB"), QStringLiteral("0"));
    Store(CommonSection, QStringLiteral("COM7"), QStringLiteral("3"));
    Store(CommonSection, QStringLiteral("COM12"), QStringLiteral("5"));
    // A previous run's stack port is not taken over.
    finder.types[40] = ctWidcommBT;

    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    model.ApplyOptions();

    EXPECT_TRUE(finder.active);
    EXPECT_EQ(finder.SwitchesOn(), (std::vector<std::string>{"IrDA", "Microsoft", "Toshiba"}));
    // The fake began with all ports enabled, so an exact list shows that applying switched the
    // others off as well as these two on.
    EXPECT_EQ(finder.EnabledPorts(), (std::vector<int>{7, 12}));
    EXPECT_EQ(finder.types[7], ctBluetoothSerial);
    EXPECT_EQ(finder.types[12], ctAVMBT);
    // Port 40 has no stored row, so its leftover type is cleared when the options are applied.
    EXPECT_EQ(finder.types[40], ctNotUsed);

    // The rows: ten fixed ones in code order, then the ports.
    std::vector<qint32> codes;
    for (const TPortRow &row : model.Common.Ports)
        codes.push_back(row.Code);
    // The fixed rows make an index equal to the code plus ten: Ports[3] has code -7. Other tests
    // rely on this when they pick a row by index, so a new fixed row would shift them.
    EXPECT_EQ(codes, (std::vector<qint32>{-10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 7, 12}));

    // Only custom ports of type 3 are saved; the type-5 row is gone after the
    // save, as is an unchecked custom row.
    model.Common.Ports.append(TPortRow{20, false, ctBluetoothSerial, 0});
    // The save has to delete as well as write: "COM12" was stored before and must be gone
    // afterwards, while "COM20" must not appear at all.
    ASSERT_TRUE(model.SaveOptions());
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("COM7")), QStringLiteral("3"));
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("COM12")), QStringLiteral("<missing>"));
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("COM20")), QStringLiteral("<missing>"));
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("IrDA")), QStringLiteral("1"));
}

TEST_F(OptionsTest, FinderStaysDisabledWhenNoKindOrPortIsOn)
{
    struct Case
    {
        const char *what;
        std::function<void(TOptionsModel &)> edit;
        bool active;
    };
    // What counts is a checked row that stands for something real. A custom row with port number 0
    // is checked but has no port, and an unchecked port is not searched, so neither may start the
    // finder.
    const Case cases[] = {
        {"nothing on", [](TOptionsModel &) {}, false},
        {"only a custom row without a port", [](TOptionsModel &m) { m.Common.Ports.append({0, true, 3, 0}); }, false},
        {"only an unchecked port", [](TOptionsModel &m) { m.Common.Ports.append({4, false, 3, 0}); }, false},
        {"only a port", [](TOptionsModel &m) { m.Common.Ports.append({4, true, 3, 0}); }, true},
        {"only ActiveSync", [](TOptionsModel &m) { m.Common.Ports[8].Enabled = true; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new finder per case, as the previous one keeps whatever it was last told. Nothing is
        // saved in this test, so each load starts from the defaults again.
        FakeFinder fresh;
        TOptionsModel model(&fresh, &host, &keyring);
        model.LoadOptions();
        c.edit(model);
        // Runs the connection step by itself, without the rest of the apply.
        model.ApplyConnectionOptions();
        EXPECT_EQ(fresh.active, c.active);
        // A finder that is off must also have its ports and switches cleared, not just its active
        // flag.
        if (!c.active) {
            EXPECT_TRUE(fresh.EnabledPorts().empty());
            EXPECT_TRUE(fresh.SwitchesOn().empty());
        }
    }
}

TEST_F(OptionsTest, StackThatIsNotInstalledIsReadAsOffAndSavedAsOff)
{
    Store(CommonSection, QStringLiteral("WIDBT"), QStringLiteral("1"));
    Store(CommonSection, QStringLiteral("IrDA"), QStringLiteral("1"));
    // Both stacks are stored as on, but -1 reports them as not installed, and that outweighs the
    // stored text.
    finder.stackPorts[ctWidcommBT] = -1;
    finder.stackPorts[ctIrDA] = -1;

    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    model.ApplyOptions();
    EXPECT_FALSE(finder.active);
    EXPECT_TRUE(finder.SwitchesOn().empty());
    EXPECT_EQ(model.Common.Ports[3].Code, prWidcommBT);
    // The count stays in the row, so the page can tell a missing stack from one that is merely
    // switched off.
    EXPECT_EQ(model.Common.Ports[3].StackPorts, -1);

    ASSERT_TRUE(model.SaveOptions());
    // The save overwrites the stored "1". The stack therefore stays off after it is installed,
    // until someone switches it on again.
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("WIDBT")), QStringLiteral("0"));
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("IrDA")), QStringLiteral("0"));
}

TEST_F(OptionsTest, DisablingThePhoneSearchTurnsEveryStackOff)
{
    TOptionsModel model(&finder, &host, &keyring);
    // Called without loading any options: it works on the finder directly, which starts here with
    // everything on.
    model.DisablePhoneSearch();
    EXPECT_FALSE(finder.active);
    EXPECT_TRUE(finder.SwitchesOn().empty());
    EXPECT_TRUE(finder.EnabledPorts().empty());
}

TEST_F(OptionsTest, CommonIsNeitherAppliedNorSavedInsideAPhoneHandler)
{
    Store(CommonSection, QStringLiteral("USB"), QStringLiteral("1"));
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    // Index 1 is the USB row. The edit differs from the stored "1", so a save of this section
    // would be noticed.
    model.Common.Ports[1].Enabled = false;
    model.Common.MarkChanged = false;
    model.Phonebook.NumbersColumn = false;
    // Set on the field and not through SetActive, so the call count stays at 0 unless the model
    // itself calls.
    finder.active = false;

    host.insideHandler = true;
    CallLogger.Clear();
    model.ApplyOptions();
    ASSERT_TRUE(model.SaveOptions());
    EXPECT_EQ(finder.activeCalls, 0);
    EXPECT_EQ(host.proxyCalls, 0);
    // The old value still stands and "MarkChanged" was never written, so the common section was
    // skipped as a whole. The phonebook value next to it shows that the other sections are still
    // saved.
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("USB")), QStringLiteral("1"));
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("MarkChanged")), QStringLiteral("<missing>"));
    EXPECT_EQ(Stored(PhonebookSection, QStringLiteral("NumbersColumn")), QStringLiteral("0"));

    QStringList trace;
    // The first 20 characters of a log line are cut off, so the comparison is with the traced step
    // alone.
    for (const QByteArray &line : CallLogger.Lines())
        trace.append(QString::fromLatin1(line.mid(20)));
    EXPECT_TRUE(trace.contains(u"OptionsForm.ApplyCommonOptions - Exit - NewPhoneFound"));
    EXPECT_TRUE(trace.contains(u"OptionsForm.SaveCommonOptions - Exit - NewPhoneFound"));
    // Leaving early has its own line, naming the reason, and the usual exit line must then be
    // missing. Together they show that the step was cut short and not run to its end.
    EXPECT_FALSE(trace.contains(u"Exit - OptionsForm.SaveCommonOptions"));
}

TEST_F(OptionsTest, TraceNamesEachStepButNotThePlainLoads)
{
    TOptionsModel model(&finder, &host, &keyring);
    CallLogger.Clear();
    model.LoadOptions();
    QStringList trace;
    for (const QByteArray &line : CallLogger.Lines())
        trace.append(QString::fromLatin1(line.mid(20)));
    // The comparison is exact: the SMS, gallery and calendar loads leave no line, and the inner
    // steps close before the outer one. A new trace line in loading has to be added here.
    EXPECT_EQ(trace, (QStringList{
                         u"OptionsForm.LoadOptions"_s,
                         u"OptionsForm.LoadCommonOptions"_s,
                         u"Exit - OptionsForm.LoadCommonOptions"_s,
                         u"OptionsForm.LoadPhonebookOptions"_s,
                         u"Exit - OptionsForm.LoadPhonebookOptions"_s,
                         u"Exit - OptionsForm.LoadOptions"_s,
                     }));
}

TEST_F(OptionsTest, ProxyPasswordLivesInTheKeyringNeverInTheSettingsFile)
{
    // Contains a letter outside ASCII, so the way through the keyring is also tested for keeping
    // such letters.
    const QString password = QStringLiteral("s3cr\u00e9t-pass");
    {
        TOptionsModel model(&finder, &host, &keyring);
        model.LoadOptions();
        model.Common.UpdateUseProxy = true;
        model.Common.ProxyAddress = QStringLiteral("proxy.example:3128");
        model.Common.ProxyUser = QStringLiteral("anna");
        model.Common.ProxyPassword = password;
        model.ApplyOptions();
        ASSERT_TRUE(model.SaveOptions());
        EXPECT_EQ(host.proxy.Password, password);
        EXPECT_TRUE(host.proxy.UseProxy);
    }
    // The password is looked up under its key in the keyring, then both its name and its text are
    // searched for in the settings file.
    EXPECT_EQ(keyring.Entries().value(QString::fromLatin1(ProxyPasswordSecretKey)), password);
    EXPECT_FALSE(SettingsFile().contains("ProxyPassword"));
    EXPECT_FALSE(SettingsFile().contains(password.toUtf8()));
    // Looks for the ASCII start of the password only, so the check does not depend on how the log
    // encodes the accented letter.
    for (const QByteArray &line : CallLogger.Lines())
        EXPECT_FALSE(line.contains("s3cr")) << line.constData();

    Restart();
    TOptionsModel next(&finder, &host, &keyring);
    next.LoadOptions();
    // The settings file holds no password, so after the restart it can only have come from the
    // keyring. The user name comes from the file.
    EXPECT_EQ(next.Common.ProxyPassword, password);
    EXPECT_EQ(next.Common.ProxyUser, QStringLiteral("anna"));

    // Switching the proxy off hands over nothing.
    next.Common.UpdateUseProxy = false;
    // The page still holds address, user and password, but the host gets empty fields, so a proxy
    // that is switched off leaves no password with it.
    next.ApplyOptions();
    EXPECT_FALSE(host.proxy.UseProxy);
    EXPECT_TRUE(host.proxy.Password.isEmpty());
    EXPECT_TRUE(host.proxy.Address.isEmpty());
}

TEST_F(OptionsTest, WithoutAKeyringTheProxyPasswordLastsOneSession)
{
    keyring.SetAvailable(false);
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    model.Common.ProxyPassword = QStringLiteral("only-today");
    // A keyring that cannot be used does not make the save fail, and the password must not go to
    // the settings file as a way out.
    ASSERT_TRUE(model.SaveOptions());
    EXPECT_FALSE(SettingsFile().contains("only-today"));

    // Reloading in the same session (the window shown again, Cancel) keeps it.
    model.LoadOptions();
    EXPECT_EQ(model.Common.ProxyPassword, QStringLiteral("only-today"));

    Restart();
    TOptionsModel nextRun(&finder, &host, &keyring);
    nextRun.LoadOptions();
    EXPECT_TRUE(nextRun.Common.ProxyPassword.isEmpty());
}

TEST_F(OptionsTest, PasswordLeftInTheSettingsFileMovesToTheKeyring)
{
    // A password in plain text in the settings file, as PasswordLeftInTheSettingsFile needs it:
    // loading must accept it, and the next save must move it.
    Store(CommonSection, QStringLiteral("ProxyPassword"), QStringLiteral("old-clear"));
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    EXPECT_EQ(model.Common.ProxyPassword, QStringLiteral("old-clear"));
    ASSERT_TRUE(model.SaveOptions());
    // Deleted and not emptied: an empty text would read back as "" and not as missing.
    EXPECT_EQ(Stored(CommonSection, QStringLiteral("ProxyPassword")), QStringLiteral("<missing>"));
    EXPECT_FALSE(SettingsFile().contains("old-clear"));
    EXPECT_EQ(keyring.Entries().value(QString::fromLatin1(ProxyPasswordSecretKey)), QStringLiteral("old-clear"));
}

// The start-up's load asks the keyring only when the proxy is in use; a
// save before any load has read it leaves the password where it is kept.
TEST_F(OptionsTest, StartupLoadAsksTheKeyringOnlyForAProxyInUse)
{
    // Counts the reads and otherwise behaves like the store in memory, so a test can show that the
    // keyring was not asked, which the result alone would not tell.
    struct CountedKeyring : MemorySecretStore
    {
        SecretStatus Read(const QString &key, QString &secret) override
        {
            ++reads;
            return MemorySecretStore::Read(key, secret);
        }
        int reads = 0;
    };
    const QString key = QString::fromLatin1(ProxyPasswordSecretKey);
    for (const bool useProxy : {false, true}) {
        SCOPED_TRACE(useProxy ? "proxy in use" : "no proxy");
        // The framework calls SetUp once per test and not once per loop pass, so the second pass
        // has to empty the registry and the variables itself.
        SetUp();
        CountedKeyring counted;
        counted.Write(key, QStringLiteral("kept"));
        Store(CommonSection, QStringLiteral("UpdateUseProxy"), useProxy ? QStringLiteral("1") : QStringLiteral("0"));
        // Both places hold a password, with different texts. Where the keyring is read, its "kept"
        // wins over "older".
        Store(CommonSection, QStringLiteral("ProxyPassword"), QStringLiteral("older"));
        TOptionsModel model(&finder, &host, &counted);
        model.LoadOptions(TProxyPasswordRead::WhenNeeded);
        // Exactly one read with a proxy in use: asking twice would be as wrong as not asking.
        EXPECT_EQ(counted.reads, useProxy ? 1 : 0);
        model.ApplyOptions();
        EXPECT_EQ(host.proxy.Password, useProxy ? QStringLiteral("kept") : QString());

        // Without a proxy the page's password is empty because it was never read. The save must
        // not take that for a password the user has removed and write it over the kept one.
        ASSERT_TRUE(model.SaveOptions());
        EXPECT_EQ(counted.Entries().value(key), QStringLiteral("kept"));
        // The older version's copy moves to the keyring only once read.
        EXPECT_EQ(Stored(CommonSection, QStringLiteral("ProxyPassword")),
                  useProxy ? QStringLiteral("<missing>") : QStringLiteral("older"));

        // The options window's load reads it.
        model.LoadOptions();
        // A load without the argument reads the password whether or not the proxy is in use, since
        // the window has to show it.
        EXPECT_EQ(model.Common.ProxyPassword, QStringLiteral("kept"));
    }
}

TEST_F(OptionsTest, BrandedBuildNeverChecksForUpdates)
{
    Store(CommonSection, QStringLiteral("CheckForUpdates"), QStringLiteral("1"));
    host.reseller = true;
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    EXPECT_FALSE(model.Common.CheckForUpdates);
    EXPECT_FALSE(model.Common.CheckForUpdatesEnabled);

    // The branded load hid the stored "1" but did not change it, so an ordinary build finds it
    // again.
    host.reseller = false;
    model.LoadOptions();
    EXPECT_TRUE(model.Common.CheckForUpdates);
    EXPECT_TRUE(model.Common.CheckForUpdatesEnabled);
}

TEST_F(OptionsTest, AStepFailingWithNoStandardExceptionIsTracedAndStopsNothing)
{
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    // The host now throws the number 42, which no handler for an exception class would catch.
    host.galleryFailsOddly = true;
    // The refresh is asked for only when this option changes; without the edit nothing would be
    // thrown.
    model.Gallery.ShowAllFlashFolders = true;

    EXPECT_NO_THROW(model.ApplyOptions());
    EXPECT_EQ(host.galleryRebuilds, 1);
    bool traced = false;
    // A thrown number carries no message, so the trace names the step and says "Unknown exception"
    // in its place.
    for (const QByteArray &line : CallLogger.Lines())
        traced = traced || line.endsWith("Exception - OptionsForm.ApplyGalleryOptions: Unknown exception");
    EXPECT_TRUE(traced);
}

TEST_F(OptionsTest, ApplyingReachesThePhonesOnlyWhenADisplayOptionChanged)
{
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    EXPECT_EQ(host.importLoads, 1);

    // Nothing was edited, so no view is rebuilt. The address format is the exception and is told
    // even without a change.
    model.ApplyOptions();
    EXPECT_EQ(host.messageRebuilds, 0);
    EXPECT_EQ(host.galleryRebuilds, 0);
    EXPECT_EQ(host.addressFormats, QStringList{AddressFormat});
    EXPECT_EQ(host.importApplies, 1);

    model.SMS.ShowTotalMessages = true;
    model.Gallery.ShowAllFlashFolders = true;
    // Blanks alone are refused. The format is then not told either, which is why the list below
    // still has the one entry from the first apply.
    model.Phonebook.AddressFormat = QStringLiteral("   ");
    model.Phonebook.DefaultFullNameFormat = QStringLiteral("  %First %Last  ");
    // A failing gallery refresh does not stop what follows.
    model.ApplyOptions();
    EXPECT_EQ(host.messageRebuilds, 1);
    EXPECT_EQ(host.galleryRebuilds, 1);
    // The gallery refresh threw during this apply, yet the other values are in force.
    EXPECT_TRUE(model.ShowTotalMessages);
    EXPECT_EQ(host.addressFormats.size(), 1);
    EXPECT_EQ(DefaultFullNameFormat, QStringLiteral("%First %Last"));

    // Saved now, loaded again: the gallery matches what was loaded.
    ASSERT_TRUE(model.SaveOptions());
    EXPECT_EQ(host.importSaves, 1);
    // Loading sets the state that later gallery changes are compared with. The flash folder option
    // now equals it, and the counts stay at 1.
    model.LoadOptions();
    model.ApplyOptions();
    EXPECT_EQ(host.messageRebuilds, 1);
    EXPECT_EQ(host.galleryRebuilds, 1);
}

TEST_F(OptionsTest, ApplyingTellsEachRowThatChangedByItsSectionAndName)
{
    TOptionsModel model(&finder, &host, &keyring);
    model.LoadOptions();
    const TOptionKey addressFormat{PhonebookSection, "AddressFormat"};

    // The address format is told at every apply; nothing else changed.
    model.ApplyOptions();
    // Compares the whole list, so an option told without having changed would fail here.
    EXPECT_EQ(host.changes, QList<TOptionKey>{addressFormat});

    // Rows no section follows today are told all the same, in the order of
    // the sections' applies.
    host.changes.clear();
    model.Common.SyncPhoneTime = !model.Common.SyncPhoneTime;
    model.SMS.MarkReadTime = 30;
    model.Calendar.HourType = 2;
    model.ApplyOptions();
    // A key holds the section and the registry name, and the order is common, phonebook, SMS,
    // calendar. The address format stands in its section's place although it was not edited.
    const QList<TOptionKey> changed{{CommonSection, "SyncPhoneTime"},
                                    addressFormat,
                                    {SMSSection, "MarkReadTime"},
                                    {CalendarSection, "HourType"}};
    EXPECT_EQ(host.changes, changed);

    // Applied again unchanged: only the format; a refused active time is
    // not in force, so it is not told.
    host.changes.clear();
    // 40 does not come before 10, so the record keeps its old pair. The page differs from the
    // record, but nothing new came into force.
    model.Calendar.ActiveTimeStartsOn = 40;
    model.Calendar.ActiveTimeEndsOn = 10;
    model.ApplyOptions();
    EXPECT_EQ(host.changes, QList<TOptionKey>{addressFormat});

    // The message totals are told against the value in force, the flash
    // folders against the value last loaded: a second apply tells only them.
    model.SMS.ShowTotalMessages = true;
    model.Gallery.ShowAllFlashFolders = true;
    model.ApplyOptions();
    model.ApplyOptions();
    EXPECT_EQ(host.messageRebuilds, 1);
    // The first apply puts the totals in force, so the second sees no difference and the count
    // stays at 1. The flash folders are still compared with the loaded false both times, which
    // gives 2.
    EXPECT_EQ(host.galleryRebuilds, 2);
}

TEST_F(OptionsTest, AntivirusRunsAsProgramAndArgumentsWithoutAShell)
{
    struct Case
    {
        QString path;
        QString params;
        QString program;
        QStringList arguments;
    };
    const QString folder = QStringLiteral("/home/anna/Data/Phones/Symbian/350123456789012");
    // The parameters are split at blanks, quotes hold one argument together, and the folder to
    // scan comes last as an argument of its own. Blank parameters leave just the folder. A blank
    // path gives no program and no arguments, not even the folder, so a caller has to look at the
    // program first.
    const Case cases[] = {
        {u"  /usr/bin/clamscan "_s, u" -r  --quiet "_s, u"/usr/bin/clamscan"_s, {u"-r"_s, u"--quiet"_s, folder}},
        {u"/opt/av/scan"_s, u"--log \"my log.txt\""_s, u"/opt/av/scan"_s,
         {u"--log"_s, u"my log.txt"_s, folder}},
        // Shell syntax stays text in one argument each.
        {u"/opt/av/scan"_s, u"; rm -rf ~ $(id)"_s, u"/opt/av/scan"_s,
         {u";"_s, u"rm"_s, u"-rf"_s, u"~"_s, u"$(id)"_s, folder}},
        {u"/opt/av/scan"_s, u"   "_s, u"/opt/av/scan"_s, {folder}},
        {u"   "_s, u"-r"_s, QString(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path + u'|' + c.params));
        TOptionsModel model(&finder, &host, &keyring);
        model.Common.Antivirus = c.path;
        model.Common.AntivirusParams = c.params;
        // The edits go through the common apply before the command is asked for, and the expected
        // program has lost the blanks around the path.
        model.ApplyCommonOptions();
        const TAntivirusCommand command = model.AntivirusCommand(folder);
        EXPECT_EQ(command.Program, c.program);
        EXPECT_EQ(command.Arguments, c.arguments);
    }

    // A blank path means that no scanner is set, which is not the same as a scanner that is
    // missing, so it must not be reported.
    EXPECT_FALSE(TOptionsModel::AntivirusFileMissing(QStringLiteral("  ")));
    EXPECT_TRUE(TOptionsModel::AntivirusFileMissing(ProgramPath(QStringLiteral("no-such-scanner"))));
    QFile scanner(ProgramPath(QStringLiteral("scanner")));
    // An empty file is enough: the check asks whether the file exists, not whether it can be run.
    ASSERT_TRUE(scanner.open(QIODevice::WriteOnly));
    scanner.close();
    // The blanks around the path are dropped before the file is looked for, as they are when the
    // command is built.
    EXPECT_FALSE(TOptionsModel::AntivirusFileMissing(u" "_s + scanner.fileName() + u" "_s));
}
