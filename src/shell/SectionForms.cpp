// The section windows' interfaces toward the shell.

#include "shell/SectionForms.h"

#include "link/phone/FileTree.h"

ISectionForm::~ISectionForm() = default;
IPhonebookSection::~IPhonebookSection() = default;
ICalendarSection::~ICalendarSection() = default;
IMessagesSection::~IMessagesSection() = default;
IGallerySection::~IGallerySection() = default;

bool IGallerySection::HasWritableFiles(const QList<TFileTreeItem *> *items)
{
    if (!items)
        return false;
    for (const TFileTreeItem *item : *items) {
        if (item && item->GetKind() == tikFile && item->Entry() && !item->Entry()->IsReadOnly)
            return true;
    }
    return false;
}
