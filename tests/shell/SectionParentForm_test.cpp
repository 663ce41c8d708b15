/*
 * Checks the base class of the section windows: its start and end, its layout, its phone events
 * and the window messages it answers. The tests use a subclass that overrides the virtual steps to
 * write their names into a list, so the order and number of calls can be compared.
 * CreateSectionForm brings each window up, and the tests then reach its controls by object name.
 * Geometry is read after the window is shown and events have run, because the layouts settle then.
 */
#include "shell/SectionParentForm.h"

#include "link/core/TraceLog.h"
#include "shell/WindowMessages.h"
#include "support/shell/TreeFakes.h"
#include "support/widgets/FormControl.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Records the calls of the base class in their order.
class TLogForm : public TSectionParentForm
{
public:
    // The list is not owned. Each test declares it before the form, so it is still there while the
    // form is destroyed.
    explicit TLogForm(QWidget *parent, QStringList *calls) : TSectionParentForm(parent), Calls(calls) {}

    QStringList *Calls;

    void LoadSettings() override { Calls->append(QStringLiteral("LoadSettings")); }
    void SaveSettings() override { Calls->append(QStringLiteral("SaveSettings")); }
    void UpdateForm() override { Calls->append(QStringLiteral("UpdateForm")); }
    // Writes its own name before UpdateActions writes a second one, so a call from the base class
    // would show as two entries in that order.
    void PhoneDataChanged() override
    {
        Calls->append(QStringLiteral("PhoneDataChanged"));
        UpdateActions();
    }
    void UpdateActions() override { Calls->append(QStringLiteral("UpdateActions")); }

    using TSectionParentForm::AddToCaptionBand;
    using TSectionParentForm::CaptionTextRight;
    using TSectionParentForm::ClientPanel;
    using TSectionParentForm::SetSubCaptionColor;
    using TSectionParentForm::SetToolBarVisible;
};

} // namespace

TEST(SectionParentForm, SettingsLoadBeforeTheFillAndSaveOnceAtTheEnd)
{
    QStringList calls;
    std::unique_ptr<TLogForm> form(CreateSectionForm<TLogForm>(nullptr, &calls));
    // A virtual call made in the base constructor would not reach the overrides of TLogForm, so
    // these entries show that the steps ran on the finished object.
    EXPECT_EQ(calls, (QStringList{"LoadSettings", "UpdateForm"}));
    form->FormCreate();
    EXPECT_EQ(calls.size(), 2) << "created once";

    // Chosen again, the window fills itself before taking the phone.
    TTreeFakePhone phone(QStringLiteral("1"), QStringLiteral("P"));
    TSectionTarget target;
    target.Phone = &phone;
    // SectionReused comes before SetSectionTarget, as in a switch to a window already open.
    // Together they add one UpdateForm to the list.
    form->SectionReused(target);
    form->SetSectionTarget(target);
    EXPECT_EQ(form->Phone(), &phone);
    EXPECT_EQ(form->SectionPhone(), &phone);

    // Both ways of ending are run one after the other, and the list must still hold a single
    // SaveSettings.
    form->SectionClosing();
    form->FormDestroy();
    EXPECT_EQ(calls, (QStringList{"LoadSettings", "UpdateForm", "UpdateForm", "SaveSettings"}));
}

TEST(SectionParentForm, LaysOutTheCaptionBandToolBarClientAndStatusBar)
{
    QStringList calls;
    std::unique_ptr<TLogForm> form(CreateSectionForm<TLogForm>(nullptr, &calls));
    // The texts carry markup and an ampersand on purpose: title and labels must hold them
    // unaltered, neither escaped nor stripped.
    form->SetCaption(QStringLiteral("<b>Log</b> records"));
    form->SetSubCaption(QStringLiteral("Calls & events"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("<b>Log</b> records"));
    EXPECT_EQ(FormControl<QLabel>(*form, "lbCaption")->text(), QStringLiteral("<b>Log</b> records"));
    EXPECT_EQ(FormControl<QLabel>(*form, "lbSubCaption")->text(), QStringLiteral("Calls & events"));
    EXPECT_EQ(form->minimumSize(), QSize(560, 450));
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    QToolBar *bar = FormControl<QToolBar>(*form, "MainToolBar");
    bar->addAction(QIcon(picture), QStringLiteral("Read"));
    // Above the minimum of 560 by 450, so the minimum does not change the size asked for.
    form->resize(793, 499);
    form->show();
    // The other sections' bars, which nothing squeezes: their buttons are
    // what these windows' buttons are.
    QToolBar free;
    free.setIconSize(QSize(16, 16));
    free.addAction(QIcon(picture), QStringLiteral("Read"));
    free.show();
    // Lets the layouts of both windows finish before positions and sizes are read.
    QApplication::processEvents();
    const QFrame *band = FormControl<QFrame>(*form, "PanelCaption");
    const QStatusBar *status = FormControl<QStatusBar>(*form, "StatusBar");
    EXPECT_EQ(band->height(), 56);
    const QWidget *button = bar->widgetForAction(bar->actions().constFirst());
    const QWidget *freeButton = free.widgetForAction(free.actions().constFirst());
    EXPECT_EQ(button->size(), freeButton->size());
    EXPECT_GE(button->height(), 22);
    EXPECT_EQ(status->height(), 22);
    EXPECT_EQ(band->y(), 0);
    // QRect::bottom() is y + height - 1, so in a form 499 high the status bar ends at 498.
    EXPECT_EQ(status->geometry().bottom(), form->height() - 1);
    // Of 499 pixels the band takes 56 and the status bar 22, which leaves 421 for the tool bar and
    // the client panel.
    EXPECT_GT(FormControl<QWidget>(*form, "Panel1")->height(), 300) << "the client panel takes the rest";
}

TEST(SectionParentForm, ASectionAddsToTheCaptionBandAndHidesTheToolBar)
{
    QStringList calls;
    std::unique_ptr<TLogForm> form(CreateSectionForm<TLogForm>(nullptr, &calls));
    form->SetCaption(QStringLiteral("Log records"));
    // Made without a parent. The band takes it in, as the isAncestorOf check shows, and it is then
    // deleted with the form.
    auto *link = new QLabel(QStringLiteral("Read all"));
    form->AddToCaptionBand(link);
    form->SetSubCaptionColor(QColor(255, 255, 144));
    form->resize(793, 499);
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(FormControl<QFrame>(*form, "CaptionPanel")->isAncestorOf(link));
    EXPECT_GT(form->CaptionTextRight(), 0);
    // The link's left edge is mapped into the form's coordinates, in which CaptionTextRight is
    // given. The two may touch but not overlap.
    EXPECT_LE(form->CaptionTextRight(), link->mapTo(form.get(), QPoint(0, 0)).x()) << "right of the caption";
    const QLabel *subCaption = FormControl<QLabel>(*form, "lbSubCaption");
    // Read through the label's own foreground role, so the check holds whichever palette role the
    // label draws its text with.
    EXPECT_EQ(subCaption->palette().color(subCaption->foregroundRole()), QColor(255, 255, 144));

    // Taken while the tool bar still shows, to compare with the height after it is hidden.
    const int clientHeight = form->ClientPanel()->height();
    form->SetToolBarVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(FormControl<QWidget>(*form, "ToolBarPanel")->isVisible());
    EXPECT_FALSE(FormControl<QToolBar>(*form, "MainToolBar")->isVisibleTo(form.get()));
    EXPECT_GT(form->ClientPanel()->height(), clientHeight) << "the client panel takes the band's room";
    form->SetToolBarVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(FormControl<QToolBar>(*form, "MainToolBar")->isVisible());
}

TEST(SectionParentForm, PhoneEventsFireOnChangeOnlyAndSurviveFailingHandlers)
{
    QStringList calls;
    std::unique_ptr<TLogForm> form(CreateSectionForm<TLogForm>(nullptr, &calls));
    EXPECT_FALSE(form->IsPhoneConnected()) << "no phone";

    TTreeFakePhone phone(QStringLiteral("1"), QStringLiteral("P"));
    QList<IPhone *> changed;
    form->OnPhoneChanged = [&](IPhone *p) { changed.append(p); };
    form->SetPhone(&phone);
    form->SetPhone(&phone);
    EXPECT_EQ(changed, QList<IPhone *>{&phone}) << "the phone already shown does not fire again";
    EXPECT_TRUE(form->IsPhoneConnected());
    // Changed without telling the form: IsPhoneConnected has to ask the phone at each call, not
    // keep an earlier answer.
    phone.Connected = false;
    EXPECT_FALSE(form->IsPhoneConnected());

    // Status messages without a handler do nothing; with one, it hears the phone.
    EXPECT_TRUE(SendWindowMessage(form.get(), WM_UPDATE_PHONE_STATUS));
    QList<IPhone *> status;
    form->OnPhoneStatus = [&](IPhone *p) { status.append(p); };
    EXPECT_TRUE(SendWindowMessage(form.get(), WM_UPDATE_PHONE_STATUS));
    EXPECT_EQ(status, QList<IPhone *>{&phone});

    // A failing subscriber neither breaks the message nor SetPhone, and
    // each failure leaves its line in the trace.
    form->OnPhoneStatus = [](IPhone *) { throw std::runtime_error("status subscriber failed"); };
    form->OnPhoneChanged = [](IPhone *) { throw std::runtime_error("change subscriber failed"); };
    // Emptied so that the lines looked for below can come from these two failures alone.
    CallLogger.Clear();
    EXPECT_TRUE(SendWindowMessage(form.get(), WM_UPDATE_PHONE_STATUS));
    // Going from a phone to none is a change too, so the throwing handler runs; the phone must be
    // cleared all the same.
    form->SetPhone(nullptr);
    EXPECT_EQ(form->Phone(), nullptr);
    const QByteArray trace = CallLogger.Lines().join('\n');
    EXPECT_TRUE(trace.contains("Exception - SectionParentForm.OnPhoneStatus: status subscriber failed")) << trace.constData();
    EXPECT_TRUE(trace.contains("Exception - SectionParentForm.OnPhoneChanged: change subscriber failed")) << trace.constData();
}

TEST(SectionParentForm, FontAndLanguageMessages)
{
    QStringList calls;
    std::unique_ptr<TLogForm> form(CreateSectionForm<TLogForm>(nullptr, &calls));
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(17);
    PostWindowMessage(form.get(), WM_MAIN_FONT_CHANGED, 0, QVariant::fromValue(font));
    // The message was posted, so it arrives when the event loop runs, which WaitFor does until the
    // font has changed.
    ASSERT_TRUE(WaitFor([&] { return form->font().pixelSize() == 17; }));
    EXPECT_EQ(form->MainFont().pixelSize(), 17);

    // The base class has nothing to re-caption; other messages are not its.
    const QStringList before = calls;
    // The result tells whether the form took the message. The language change is taken and the
    // options change is not, and neither calls one of the logged methods.
    EXPECT_TRUE(SendWindowMessage(form.get(), WM_LANGUAGE_CHANGED));
    EXPECT_FALSE(SendWindowMessage(form.get(), WM_OPTIONS_CHANGED));
    EXPECT_EQ(calls, before);
    EXPECT_EQ(form->font().pixelSize(), 17);
}
