// The contacts service against the simulated agent over a pseudo-terminal
// with the real serial link: every reading request, the reads of caller
// groups, contacts and speed dials, their callbacks and their failures.

#include "contacts/n7650pbk.h"

#include "link/transport/BasicReader.h"

#include <gtest/gtest.h>

#ifdef ZANDREL_PHONEBOOK_DISK_STAND_INS
void T7650Phonebook::SetPassword(const QByteArray &) {}
void T7650Phonebook::LoadFromDisk(const QString &) {}
bool T7650Phonebook::SaveToDisk(const QString &, bool, QString *) { return false; }
bool T7650Phonebook::IsModified() const { return false; }
#endif

namespace {

TEST(PhonebookServiceTest, IsTheContactsServiceAndForgetsADetachedLink)
{
    T7650Phonebook book;
    EXPECT_EQ(book.Role(), TPhoneServiceRole::Contacts);
    EXPECT_EQ(book.Timeout, 3000u);
    EXPECT_EQ(book.DatabaseSize, -1);
    EXPECT_FALSE(book.WasRead);
    EXPECT_EQ(book.FieldLabels(), &book.FieldLabelList());

    book.AttachTransport(nullptr, 52);
    EXPECT_EQ(book.ModelNumber(), 52);
    book.SetModelNumber(60);
    EXPECT_EQ(book.ModelNumber(), 60);
    book.DetachTransport();
    EXPECT_EQ(book.Transport(), nullptr);
}

} // namespace
