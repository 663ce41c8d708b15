// Renaming a phone file from the gallery window, end to end against the
// simulated agent: the extension kept, the phone's refusals told, the name
// editor only while connected and idle.

#include "GalleryTransferRig.h"

#include "link/core/Converters.h"
#include "windows/gallery/GalleryTreeEdit.h"

namespace {

class GalleryRenameTest : public GalleryTransferRig
{
protected:
    int RowOf(const TGalleryForm &window, const char *name) const
    {
        for (int row = 0; row < window.FilesRows->RowCount(); ++row)
            if (const TMobileFile *file = window.FilesRows->FileAt(row); file && file->GetName() == S(name))
                return row;
        return -1;
    }
    bool OnPhone(const char *name) const
    {
        return sim->Phone().File(S("C:\\Nokia\\Images\\Ten\\") + S(name)) != nullptr;
    }
};

} // namespace

TEST_F(GalleryRenameTest, RenamesKeepingTheExtensionOrTellWhyNot)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    const struct
    {
        const char *oldName;
        const char *newName;
        int refusal; // the phone's status, 0 none
        const char *result;
        const char *box;
    } rows[] = {
        {"p01.png", "b", 0, "b.png", ""},
        {"p02.png", "c.jpg", 0, "c.jpg.png", ""},
        {"p03.png", "d.PNG", 0, "d.PNG.png", ""},
        {"p04.png", "e", 11, "p04.png",
         "Cannot rename \"p04.png\": A file with the name you specified already exists. Specify a different "
         "filename."},
        {"p05.png", "f", 28, "p05.png",
         "A filename cannot contain any of the following characters: \\ / : * ? \" < > |"},
        {"p06.png", "g", 255, "p06.png", "Cannot rename \"p06.png\": Unknown error."},
    };
    for (const auto &row : rows) {
        boxes.clear();
        if (row.refusal)
            sim->RefuseRequest(AgentRequest::RenameFile, BE16ToBytes(quint32(row.refusal)));
        const int at = RowOf(*window, row.oldName);
        ASSERT_GE(at, 0) << row.oldName;

        window->RenamePhoneItem(window->FilesRows->ItemAt(at), S(row.newName));

        EXPECT_GE(RowOf(*window, row.result), 0) << row.oldName;
        EXPECT_TRUE(OnPhone(row.result)) << row.oldName;
        EXPECT_EQ(boxes, row.box[0] ? QStringList{S(row.box)} : QStringList()) << row.oldName;
        EXPECT_FALSE(window->Busy);
    }
}

TEST_F(GalleryRenameTest, TheNameEditorRenamesOnlyWhileConnectedAndIdle)
{
    Connect();
    ASSERT_FALSE(HasFatalFailure());
    TGalleryForm *window = OpenTen();
    ASSERT_NE(window, nullptr);
    window->RenameItem = [window](TFileTreeItem *item, const QString &name) { window->RenamePhoneItem(item, name); };
    const qsizetype renames = RequestsOf(AgentRequest::RenameFile);

    window->Busy = true;
    TGalleryTreeEdit(window, window->FilesRows->index(RowOf(*window, "p07.png"), gcName)).SetValue(S("busy"));
    window->Busy = false;
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames);

    TGalleryTreeEdit(window, window->FilesRows->index(RowOf(*window, "p07.png"), gcName)).SetValue(S("idle"));
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames + 1);
    EXPECT_TRUE(OnPhone("idle.png"));
    EXPECT_GE(RowOf(*window, "idle.png"), 0);

    sim->HangUpNow();
    ASSERT_TRUE(WaitFor([&] { return !phone->IsConnected(); }, 5000));
    TGalleryTreeEdit(window, window->FilesRows->index(RowOf(*window, "p08.png"), gcName)).SetValue(S("gone"));
    EXPECT_EQ(RequestsOf(AgentRequest::RenameFile), renames + 1);
}
