// Dialogs whose buttons are Qt's standard ones read "OK" and "Cancel" in the
// program's language, as its question boxes do, and follow a switch while
// they are open.

#include "shell/DesktopFolderChooser.h"
#include "shell/Localizer.h"
#include "windows/profiles/ProfileCopy.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(StandardButtonsLanguage, TheProfileCopyAndDesktopFolderDialogsSayOkAndCancelInGerman)
{
#ifndef ZANDREL_LANGUAGES_DIR
    GTEST_SKIP() << "the build has no language files";
#else
    // The folder is fixed when the tests are built, but lrelease may not have filled it, so the
    // German file is looked for at run time as well.
    const QString folder = QStringLiteral(ZANDREL_LANGUAGES_DIR);
    if (!QFileInfo::exists(folder + QStringLiteral("/de.qm")))
        GTEST_SKIP() << "built without language files (lrelease missing)";
    TLocalizer localizer;
    localizer.SetLanguageFolder(folder);
    localizer.LoadLanguage(folder + QStringLiteral("/de.qm"));
    // The profile copy names its OK button itself.
    const struct
    {
        // A factory rather than a finished dialog, so that each one is built inside the loop, with
        // German already loaded.
        std::function<std::unique_ptr<QDialog>()> Make;
        const char *Ok;
    } dialogs[] = {
        {[] { return std::make_unique<TProfileCopyForm>(); }, "Kopieren"},
        {[] { return std::make_unique<TDesktopFolderDlg>(QStringList{QStringLiteral("Kontakte")}); }, "OK"},
    };
    for (const auto &entry : dialogs) {
        std::unique_ptr<QDialog> dialog = entry.Make();
        SCOPED_TRACE(dialog->metaObject()->className());
        // The box is found by its object name; the assertions stop the test before a null box or
        // button is used.
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("Buttons"));
        ASSERT_NE(buttons, nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
        ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
        dialog->show();
        EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), QString::fromUtf8(entry.Ok));
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));

        localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
        // Qt posts the language change to open windows, so the captions are read only after the
        // queue has run.
        QCoreApplication::processEvents();
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
        // German is loaded again not just for the check below: the next dialog in the table is
        // built in whatever language this pass leaves.
        localizer.LoadLanguage(folder + QStringLiteral("/de.qm"));
        QCoreApplication::processEvents();
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    }
    // Translators belong to the whole application, so English is put back for the tests that run
    // after this one.
    localizer.LoadLanguage(QString::fromLatin1(TLocalizer::NativeLanguageFile));
#endif
}

} // namespace
