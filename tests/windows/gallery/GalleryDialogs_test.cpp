// The gallery's dialogs offscreen: the full-window preview's keys, wheel,
// full screen and status bar; the replace question's texts and answers;
// the properties dialog's OK button.

#include "link/core/DateTimeValue.h"
#include "platform/KeyboardLocks.h"
#include "shell/controls/HTMLStatusBar.h"
#include "support/TestText.h"
#include "windows/gallery/ItemProperties.h"
#include "windows/gallery/Preview.h"
#include "windows/gallery/ReplaceForm.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Drives the preview, the replace question and the properties dialog directly: key, wheel and
// click input goes straight to the forms, and callbacks, labels, window states and results are
// read back. The fixture pins what would otherwise come from the machine, the default locale and
// the Scroll Lock state, before a test body runs and undoes both after it. Many widgets are found
// by object name, so renaming one in a form breaks these tests.
class TFixedScrollLock : public IKeyboardLocks
{
public:
    std::optional<bool> ScrollLock() const override { return State; }
    std::optional<bool> State;
};

class GalleryDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SetKeyboardLocks(&locks);
    }
    void TearDown() override
    {
        // The fixture owns the lock object, so the pointer handed out in SetUp has to be withdrawn
        // before the fixture is destroyed.
        SetKeyboardLocks(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    TFixedScrollLock locks;
};

TEST_F(GalleryDialogsTest, PreviewKeysAndWheelAskForSteps)
{
    // With the lock off a key reports 9 first and then its own step: Page Up gives 9, 1. With it
    // on the 9 is dropped, and Page Up and Page Down switch to 5 and 6 while Home and End keep 0
    // and 3. The wheel sends no 9 in either state: a turn of -120 gives just 2, or 6 when locked.
    const struct {
        std::optional<bool> Lock;
        int Key;    // 0: the wheel
        int Wheel;  // its turn
        QList<int> Codes;
    } cases[] = {
        {false, Qt::Key_Home, 0, {9, 0}},      {true, Qt::Key_Home, 0, {0}},
        {false, Qt::Key_PageUp, 0, {9, 1}},    {true, Qt::Key_PageUp, 0, {5}},
        {false, Qt::Key_PageDown, 0, {9, 2}},  {true, Qt::Key_PageDown, 0, {6}},
        {false, Qt::Key_End, 0, {9, 3}},       {true, Qt::Key_End, 0, {3}},
        {std::nullopt, Qt::Key_End, 0, {9, 3}}, // an unknown lock counts as off
        {false, Qt::Key_A, 0, {9}},             {true, Qt::Key_A, 0, {}},
        {false, 0, -120, {2}},                  {false, 0, 120, {1}},
        {true, 0, -120, {6}},                   {true, 0, 120, {5}},
    };
    for (const auto &c : cases) {
        locks.State = c.Lock;
        TPreviewForm preview;
        QList<int> codes;
        preview.OnNavigate = [&](int code) { codes << code; };
        if (c.Key) {
            QKeyEvent press(QEvent::KeyPress, c.Key, Qt::NoModifier);
            QCoreApplication::sendEvent(&preview, &press);
        } else {
            QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, c.Wheel), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&preview, &turn);
        }
        EXPECT_EQ(codes, c.Codes) << c.Key << " " << c.Wheel << " " << c.Lock.value_or(false);
    }
}

TEST_F(GalleryDialogsTest, PreviewF11TwiceGivesABorderlessFullScreen)
{
    TPreviewForm preview;
    preview.show();
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    // The first press sets Tag to 1 and leaves the frame; the second sets it back to 0 and makes
    // the window frameless and full screen. sendEvent returns after the event is handled, so the
    // state can be read at once.
    QCoreApplication::sendEvent(&preview, &f11);
    EXPECT_EQ(preview.Tag, 1);
    EXPECT_FALSE(preview.windowFlags() & Qt::FramelessWindowHint);
    QCoreApplication::sendEvent(&preview, &f11);
    EXPECT_EQ(preview.Tag, 0);
    EXPECT_TRUE(preview.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(preview.windowState() & Qt::WindowFullScreen);
}

TEST_F(GalleryDialogsTest, PreviewStatusShowsThePictureAndFile)
{
    TPreviewForm preview;
    preview.SetItem(TPreviewItem{S("a.jpg"), S("c:\\Nokia\\Images\\a.jpg"), 1536, 45000.5});
    preview.SetImage(QImage(64, 48, QImage::Format_RGB32));
    EXPECT_EQ(preview.windowTitle(), S("a.jpg"));
    EXPECT_EQ(preview.StatusBar()->PanelText(0), S("<p align=\"center\">64 x 48</p>"));
    EXPECT_EQ(preview.StatusBar()->PanelText(1), S("<p>Size: <font color=\"clBlue\">1.5</font> KB</p>"));
    EXPECT_EQ(preview.StatusBar()->PanelText(3), S("<p>Path: <font color=\"clBlue\">c:\\Nokia\\Images\\a.jpg</font></p>"));
    // Cut, not rounded, to two decimals.
    preview.SetItem(TPreviewItem{S("b.jpg"), S("b"), 2047, 45000.5});
    // No new picture is set this time, so the refresh is requested directly. 2047 / 1024 is 1.999,
    // which rounding would show as 2.
    preview.UpdateStatus();
    EXPECT_EQ(preview.StatusBar()->PanelText(1), S("<p>Size: <font color=\"clBlue\">1.99</font> KB</p>"));
}

TEST_F(GalleryDialogsTest, TheReplaceQuestionNamesBothFilesAndAnswers)
{
    TConfirmReplaceForm question;
    // 1025 bytes is one more than a full KB and reads 2 KB, so this dialog rounds up where the
    // preview cuts. The dates count days, with the time as the fraction: 45000.5 is noon on March
    // 15, 2023, and 45001.25 is 6:00 the next day.
    question.SetFiles({S("photo.jpg"), 1025, 45000.5}, {S("photo.jpg"), (5LL << 32) + 2048, 45001.25});
    const auto text = [&](const char *name) { return question.findChild<QLabel *>(S(name))->text(); };
    EXPECT_EQ(text("Label1"), S("This folder already contains a file named 'photo.jpg'."));
    EXPECT_EQ(text("LabelSize1"), S("2 KB"));
    EXPECT_EQ(text("LabelDate1"), S("modified: Wednesday, March 15, 2023,  12:00:00"));
    EXPECT_EQ(text("LabelSize2"), S("2 KB"));
    EXPECT_EQ(text("LabelDate2"), S("modified: Thursday, March 16, 2023,  06:00:00"));
    // A screen reader reads each value, and what it is.
    const struct {
        const char *Label;
        const char *Description;
    } values[] = {{"LabelSize1", "Existing file's size"},
                  {"LabelDate1", "Existing file's date"},
                  {"LabelSize2", "New file's size"},
                  {"LabelDate2", "New file's date"}};
    for (const auto &value : values) {
        // Qt keeps ownership of the interface it returns, so it is not deleted here.
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(question.findChild<QLabel *>(S(value.Label)));
        ASSERT_NE(read, nullptr) << value.Label;
        EXPECT_EQ(read->text(QAccessible::Name), text(value.Label)) << value.Label;
        EXPECT_EQ(read->text(QAccessible::Description), S(value.Description)) << value.Label;
    }

    // The results are the dialog's own numbers, not QDialog's Accepted (1) and Rejected (0): a
    // caller has to compare with 6, 10, 7 or 2.
    const struct {
        const char *Button;
        int Result;
    } answers[] = {{"btnYes", 6}, {"btnYesAll", 10}, {"btnNo", 7}, {"btnCancel", 2}};
    for (const auto &answer : answers) {
        TConfirmReplaceForm asked;
        asked.show();
        asked.findChild<QPushButton *>(S(answer.Button))->click();
        EXPECT_EQ(asked.result(), answer.Result) << answer.Button;
    }
}

TEST_F(GalleryDialogsTest, PropertiesOkFollowsTheReadyPhone)
{
    for (bool ready : {false, true}) {
        TPropertiesForm properties;
        properties.ReadyToApply = [ready] { return ready; };
        QPushButton *ok = properties.findChild<QPushButton *>(S("btnOK"));
        // Disabled by hand first, so that an enabled button must come from the text change that
        // follows. ReadyToApply has to be set before that change, because the edit is what makes
        // the form ask it.
        ok->setEnabled(false);
        properties.edItemName()->setText(S("renamed.jpg"));
        EXPECT_EQ(ok->isEnabled(), ready);
    }
}

} // namespace
