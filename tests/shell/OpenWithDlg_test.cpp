/*
 * Drives OpenWithDialog with a fake application registry in place of the desktop's, so requests
 * are recorded and nothing is started. The fake offers the applications a test puts into it, notes
 * the type it is asked for and keeps each launch; the tests compare these records with the return
 * value and the error text. The chooser is modal and holds the call until it closes, so its answer
 * has to be queued before OpenWithDialog is called.
 */
#include "shell/OpenWithDlg.h"

#include "support/widgets/FormControl.h"
#include "support/TestText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The desktop's applications as the test sets them; records the starts.
class FakeDesktopApplications : public Zandrel::IDesktopApplications
{
public:
    QList<Zandrel::TDesktopApplication> Offered;
    QStringList AskedTypes;
    QList<std::pair<QString, QString>> Launched;
    QString UnavailableReason;

    QList<Zandrel::TDesktopApplication> ApplicationsFor(const QString &mimeType) override
    {
        AskedTypes.append(mimeType);
        return Offered;
    }
    bool Launch(const QString &applicationId, const QString &filePath, QString &) override
    {
        Launched.append({applicationId, filePath});
        return true;
    }
    QString Unavailable() const override { return UnavailableReason; }
};

// Answers the chooser once it shows: picks `row`, then OK (or Cancel for -1).
void AnswerOpenWithChooser(int row)
{
    // The zero timer is queued here but fires only when an event loop runs, which is the chooser's
    // own modal loop.
    QTimer::singleShot(0, [row] {
        auto *dialog = qobject_cast<TOpenWithDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(FormControl<QListWidget>(*dialog, "ProgramList")->accessibleName(), QStringLiteral("Programs"));
        if (row < 0) {
            dialog->reject();
            return;
        }
        FormControl<QListWidget>(*dialog, "ProgramList")->setCurrentRow(row);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

TEST(OpenWithDlg, WithoutAnApplicationForTheTypeItIsNotAvailable)
{
    FakeDesktopApplications desktop;
    QString error;
    EXPECT_FALSE(OpenWithDialog(QStringLiteral("/no/such/tune.mp3"), nullptr, error, desktop));
    EXPECT_TRUE(error.contains(QStringLiteral("not available"))) << error.toStdString();
    EXPECT_EQ(desktop.AskedTypes, QStringList{QStringLiteral("audio/mpeg")});
    EXPECT_TRUE(desktop.Launched.isEmpty());
}

TEST(OpenWithDlg, WithoutTheDesktopsRegistryTheErrorSaysWhy)
{
    FakeDesktopApplications desktop;
    desktop.UnavailableReason = QStringLiteral("its module could not be loaded");
    QString error;
    EXPECT_FALSE(OpenWithDialog(QStringLiteral("/no/such/tune.mp3"), nullptr, error, desktop));
    EXPECT_TRUE(error.contains(QStringLiteral("not available"))) << error.toStdString();
    EXPECT_TRUE(error.contains(desktop.UnavailableReason)) << error.toStdString();
    // With no registry to ask, the message gives the registry's reason and must not blame the
    // file's type.
    EXPECT_FALSE(error.contains(QStringLiteral("audio/mpeg"))) << error.toStdString();
    EXPECT_TRUE(desktop.Launched.isEmpty());
}

TEST(OpenWithDlg, StartsTheChosenApplicationWithTheFile)
{
    FakeDesktopApplications desktop;
    desktop.Offered = {{QStringLiteral("player.desktop"), QStringLiteral("Player")},
                       {QStringLiteral("editor.desktop"), QStringLiteral("Editor")}};
    QString error;
    AnswerOpenWithChooser(1);
    EXPECT_TRUE(OpenWithDialog(QStringLiteral("/no/such/tune.mp3"), nullptr, error, desktop));
    ASSERT_EQ(desktop.Launched.size(), 1);
    EXPECT_EQ(desktop.Launched.at(0).first, QStringLiteral("editor.desktop"));
    EXPECT_EQ(desktop.Launched.at(0).second, QStringLiteral("/no/such/tune.mp3"));

    AnswerOpenWithChooser(-1);
    // Cancel returns false just as a failure does; the empty error tells the two apart, and the
    // launch count stays at the 1 from the first run.
    EXPECT_FALSE(OpenWithDialog(QStringLiteral("/no/such/tune.mp3"), nullptr, error, desktop));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(desktop.Launched.size(), 1);
}
