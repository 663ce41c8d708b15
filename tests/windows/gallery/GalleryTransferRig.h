#pragma once
// The gallery window over the simulated agent's gallery phone
// (tools/phonesim/phones/gallery.json) with a folder "C:\Nokia\Images\Ten\"
// of ten small pictures, for the transfers' tests: connect, open a node,
// answer the boxes, and follow the progress window's overall text.

#include "windows/gallery/GalleryUnit.h"

#include "link/phone/NodeTree.h"
#include "link/phone/n7650Phone.h"
#include "link/transport/AgentRequests.h"
#include "services/files/FilesPhoneService.h"
#include "shell/SectionSwitch.h"
#include "shell/controls/Wait2.h"
#include "support/TestText.h"
#include "support/shell/PhoneSimRig.h"
#include "windows/gallery/panes/GalleryFilesModel.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

inline const QString TransferSimIMEI = QStringLiteral("352099001761990");

class GalleryTransferRig : public PhoneSimRig
{
protected:
    void SetUp() override
    {
        PhoneSimRig::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        services.MessageBox = [this](QWidget *, int, const QString &text, int) {
            boxes << text;
            return boxAnswer;
        };
        RegisterFilesService();
        RegisterGalleryWindow();
    }

    void TearDown() override
    {
        PhoneSimRig::TearDown();
        // The close shows the progress window over its save; left up, it
        // would hold the next test's phone status from the section.
        FreeWaitForm();
        RegisterSectionWindow(nkGallery, {});
        QLocale::setDefault(QLocale::c());
        QDir(PhoneDataFolder::PathOf(TransferSimIMEI)).removeRecursively();
    }

    static QByteArray SmallPng(int shade)
    {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(QColor(shade, 255 - shade, 90));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }

    // The phone connected, its media read and its gallery nodes built;
    // `change` adjusts the description first.
    void Connect(const std::function<void(PhoneDescription &)> &change = {})
    {
        ShowMainWindow(true, false);
        ASSERT_FALSE(HasFatalFailure());
        PhoneDescription phone = PhoneDescription::Load(
            QStringLiteral(ZANDREL_TEST_DATA "/../../tools/phonesim/phones/gallery.json"));
        for (int i = 1; i <= 10; ++i) {
            PhoneFile file;
            file.path = QStringLiteral("C:\\Nokia\\Images\\Ten\\p%1.png").arg(i, 2, 10, QLatin1Char('0'));
            file.data = SmallPng(i * 20);
            file.modified = QDateTime(QDate(2008, 3, i), QTime(9, 0));
            phone.files << file;
        }
        if (change)
            change(phone);
        sim = std::make_unique<PhoneSim>(phone);
        StartSim();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(WaitFor([&] { return Connected(TransferSimIMEI); }, kArrivalMs));
        this->phone = phones.GetPhone(phones.IndexOfIMEI(TransferSimIMEI));
        files = PhoneFiles(*this->phone);
        ASSERT_NE(files, nullptr);
        ASSERT_TRUE(files->ReadMediaTree(0x0E, true, true, {}));
        this->phone->UpdatePhoneTree();
    }

    TGalleryForm *Select(TTreeNode *node)
    {
        EXPECT_TRUE(form->PhoneTree->FocusNode(node));
        form->SectionSwitcher->ChangeNodeTimerTimer();
        EXPECT_TRUE(WaitFor([] { return ActiveGalleryForm() && ActiveGalleryForm()->isVisible(); }, 5000));
        return ActiveGalleryForm();
    }

    TTreeNode *Child(TTreeNode *parent, const char *caption)
    {
        for (int i = 0; parent && i < parent->ChildCount(); ++i)
            if (parent->Child(i)->Data().Caption == S(caption))
                return parent->Child(i);
        ADD_FAILURE() << "no node " << caption;
        return nullptr;
    }

    TTreeNode *ImagesFolderNode(const char *folder)
    {
        TTreeNode *images = Child(Child(Child(phone->Nodes().ImagesNode, "Local Disk (C:)"), "Nokia"), "Images");
        return folder ? Child(images, folder) : images;
    }

    // The grid of the ten pictures.
    TGalleryForm *OpenTen()
    {
        TGalleryForm *window = Select(ImagesFolderNode("Ten"));
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(window->FilesRows->RowCount(), 10);
        }
        return window;
    }

    // The ten pictures as thumbnails, over the phone just connected.
    TGalleryForm *OpenTenAsThumbnails()
    {
        Connect();
        if (HasFatalFailure())
            return nullptr;
        TGalleryForm *window = OpenTen();
        if (!window)
            return nullptr;
        window->Views().SwitchFilesView();
        EXPECT_EQ(window->Views().FilesView(), 1);
        return window->Views().FilesView() == 1 ? window : nullptr;
    }

    static QList<int> AllRows(const TGalleryForm &window)
    {
        QList<int> rows;
        for (int row = 0; row < window.FilesRows->RowCount(); ++row)
            rows << row;
        return rows;
    }

    // The row's file has a local copy on disk.
    bool RowRead(const TGalleryForm &window, int row) const
    {
        const TMobileFile *file = window.FilesRows->FileAt(row);
        return file && !file->LocalPath.isEmpty() && QFileInfo::exists(file->LocalPath);
    }

    // Records each new overall text of the progress window while the
    // window's operations serve the event queue; `step` sees each one.
    void FollowOverallText(std::function<void(const QString &)> step = {})
    {
        overallTexts.clear();
        follower = std::make_unique<QTimer>();
        follower->setInterval(0);
        QObject::connect(follower.get(), &QTimer::timeout, [this, step] {
            if (!WaitForm2)
                return;
            const QString text = WaitForm2->GetFullText();
            if (!text.isEmpty() && (overallTexts.isEmpty() || overallTexts.last() != text)) {
                overallTexts << text;
                if (step)
                    step(text);
            }
        });
        follower->start();
    }

    IPhone *phone = nullptr;
    TFilesPhoneService *files = nullptr;
    QStringList boxes;
    int boxAnswer = 0;
    QStringList overallTexts;
    std::unique_ptr<QTimer> follower;
};
