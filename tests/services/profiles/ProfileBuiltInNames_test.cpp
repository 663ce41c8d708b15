// Profiles the phone gives no name of their own: they show the built-in name
// of the language in use, whatever language they were read in, keep that
// mark in the cache file, and are never written with a name.

#include "ProfilesRig.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

PhoneDescription SilentWithoutName()
{
    return PhoneDescription::FromJson(QByteArrayLiteral(R"({"profiles": [
        {"name": "Normal"}, {"name": " ", "volume": 0}, {"name": "Meeting"}, {"name": "Outdoor"}, {"name": "Pager"}
    ]})"));
}

// The built-in names said in another language, as a loaded language file
// says them.
class TOtherLanguage : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "TNokiaProfiles") == 0 && qstrcmp(source, "Silent") == 0)
            return QStringLiteral("Lautlos");
        return {};
    }
    bool isEmpty() const override { return false; }
};

class ProfileBuiltInNames : public ProfilesRig
{
protected:
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&other);
        ProfilesRig::TearDown();
    }

    TOtherLanguage other;
};

TEST_F(ProfileBuiltInNames, ReadInOneLanguageShowAndWriteAsTheLanguageInUse)
{
    Begin(SilentWithoutName());
    QCoreApplication::installTranslator(&other);
    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
    EXPECT_EQ(profiles.Profiles[1]->Name, "Lautlos");
    EXPECT_EQ(profiles.Profiles[1]->ShownName(), "Lautlos");

    QCoreApplication::removeTranslator(&other);
    EXPECT_EQ(profiles.Profiles[1]->ShownName(), "Silent");
    EXPECT_EQ(profiles.Profiles[1]->ShownName(), "Silent");
    EXPECT_EQ(profiles.Profiles[0]->ShownName(), "Normal");
    // Written in the other language: still no name the user gave.
    profiles.Profiles[1]->SetVolume(5);
    ASSERT_EQ(profiles.WriteToPhone(false, 0, true), 0);
    EXPECT_EQ(PhoneProfile(1).name, " ");
    EXPECT_EQ(PhoneProfile(1).volume, 5);
}

// Giving the shown name back unchanged is no edit; a name of the user's own
// takes the mark away.
TEST_F(ProfileBuiltInNames, OnlyANameOfTheUsersOwnTakesTheMarkAway)
{
    Begin(SilentWithoutName());
    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
    TProfile &silent = *profiles.Profiles[1];
    silent.SetName(silent.ShownName());
    EXPECT_FALSE(silent.Changed);
    EXPECT_TRUE(silent.HasBuiltInName);
    silent.SetName(QStringLiteral("Quiet"));
    EXPECT_TRUE(silent.Changed);
    EXPECT_FALSE(silent.HasBuiltInName);
    QCoreApplication::installTranslator(&other);
    EXPECT_EQ(silent.ShownName(), "Quiet");
}

// The cache keeps the mark, and a profile file others read keeps its ten
// fields; a cache written before the mark existed still loads, its names
// as they were stored.
TEST_F(ProfileBuiltInNames, TheCacheKeepsTheMarkAndLoadsInItsOlderForm)
{
    Begin(SilentWithoutName());
    QCoreApplication::installTranslator(&other);
    ASSERT_EQ(profiles.ReadFromPhone(0, true), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(profiles.SaveToDisk(dir.path()));
    EXPECT_EQ(profiles.Profiles[1]->SaveToString().count(u'\t'), 10);
    QCoreApplication::removeTranslator(&other);

    TNokiaProfiles loaded;
    loaded.LoadFromDisk(dir.path(), true);
    EXPECT_EQ(loaded.Profiles[1]->ShownName(), "Silent");
    EXPECT_TRUE(loaded.Profiles[1]->HasBuiltInName);
    EXPECT_FALSE(loaded.Profiles[0]->HasBuiltInName);
    EXPECT_EQ(loaded.Profiles[0]->ShownName(), "Normal");

    TProfile older(2, 3);
    ASSERT_TRUE(older.LoadFromString(QStringLiteral("2\t004C00610075\t\t0\t1\t\t\t0\t0\t0\t")));
    EXPECT_EQ(older.Name, "Lau");
    EXPECT_FALSE(older.HasBuiltInName);
    EXPECT_EQ(older.ShownName(), "Lau");
}

} // namespace
