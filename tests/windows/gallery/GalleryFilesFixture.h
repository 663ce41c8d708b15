#pragma once
// A gallery window over the stored test phone, showing one folder's images
// in Details or Thumbnails, with read images whose local copies are small
// pictures on disk.

#include "GalleryPhone.h"

#include "shell/SectionSwitch.h"
#include "support/shell/FakeShellHost.h"
#include "support/shell/ShellFakes.h"
#include "support/widgets/FormControl.h"
#include "windows/gallery/GalleryUnit.h"
#include "windows/gallery/panes/GalleryFilesModel.h"
#include "windows/gallery/panes/GalleryThumbsPane.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

inline const QString FilesFixtureIMEI = QStringLiteral("352099001761911");

class TGalleryFilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramSettings();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        phone = std::make_unique<TGalleryPhone>(FilesFixtureIMEI);
        // Commands reached by keys may ask for a file: no real dialog here.
        host.ShellServices.FileDialog = [](QWidget *, const TFileDialogSetup &) { return QStringList(); };
    }

    void TearDown() override
    {
        form.reset();
        phone.reset();
        QLocale::setDefault(QLocale::c());
        ClearProgramSettings();
    }

    // The images of `folder` in `view` (0 Details, 1 Thumbnails).
    void ShowFolder(const char *folder, int view)
    {
        const TSectionTarget target = MakeSectionTarget(phone->Tree, phone->Phone.get(), phone->Phone->Nodes().ImagesNode);
        form.reset(CreateSectionForm<TGalleryForm>(nullptr, host));
        form->resize(900, 600);
        form->Views().SetTreeView(false);
        form->Views().SetFilesView(view);
        form->SetSectionTarget(target);
        form->show();
        form->SetCurrentFolder(phone->Item(folder));
        form->UpdateView();
    }

    // `count` images of w x h in `folder`, read: their local copies exist.
    void AddReadImages(const QString &folder, int count, QSize size = {40, 30})
    {
        phone->Add(folder);
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString local = copies.filePath(QStringLiteral("copy.png"));
        if (!QFileInfo::exists(local)) {
            ASSERT_TRUE(picture.save(local));
        }
        for (int i = 0; i < count; ++i) {
            TFileTreeItem *item = phone->Add(folder + QStringLiteral("p%1.png").arg(i, 4, 10, QLatin1Char('0')), 1536);
            item->Entry()->LocalPath = local;
        }
    }

    // Serves the event queue until `timer` has fired and nothing re-armed it.
    static void WaitForTimer(QTimer *timer)
    {
        QDeadlineTimer deadline(5000);
        while (timer->isActive() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }

    // Waits until the loader's timer and its queued re-arming are both idle.
    void RunLoader()
    {
        QDeadlineTimer deadline(5000);
        QTimer *loader = FormControl<TGalleryThumbsPane>(*form, "ThumbsPane")->Loader();
        loader->start();
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents();
            if (!loader->isActive())
                QCoreApplication::processEvents();
            if (!loader->isActive())
                return;
        }
    }

    int Pending() const
    {
        int pending = 0;
        for (int row = 0; row < form->FilesRows->RowCount(); ++row)
            pending += form->FilesRows->Row(row)->PicturePending ? 1 : 0;
        return pending;
    }

    QStringList Paths(const QModelIndexList &indexes) const
    {
        QStringList paths;
        for (const QModelIndex &index : indexes)
            paths << form->FilesRows->Row(index.row())->Path;
        paths.sort();
        return paths;
    }

    QTemporaryDir copies;
    TFakeShellHost host;
    std::unique_ptr<TGalleryPhone> phone;
    std::unique_ptr<TGalleryForm> form;
};
