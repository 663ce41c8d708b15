// Contacts dropped on the phone tree.

#include "windows/phonebook/PhonebookTreeDrops.h"

#include "contacts/CallerGroupNodes.h"
#include "link/phone/Phone.h"

IPhonebookSection::~IPhonebookSection() = default;

namespace {

// The contacts window whose grid the drag comes from; null for another source.
IPhonebookSection *SourceWindow(const TSectionDrop &drop)
{
    auto *phonebook = dynamic_cast<IPhonebookSection *>(drop.Window);
    return phonebook && drop.Source && drop.Source == phonebook->ContactsGrid() ? phonebook : nullptr;
}

// Another phone takes copies on its phone node or anywhere in its phonebook.
bool OtherPhoneTakes(const TSectionDrop &drop)
{
    const TPhoneNodes &nodes = drop.TargetPhone->Nodes();
    return drop.Target == nodes.PhoneNode || (nodes.PhonebookNode && drop.TargetSection == nodes.PhonebookNode);
}

bool DragOver(const TSectionDrop &drop, int &effect, bool &accept)
{
    IPhonebookSection *phonebook = SourceWindow(drop);
    if (!phonebook)
        return false;
    if (!drop.OnNode || phonebook->RightClickInGrid())
        return true;
    // The window's own phone takes them on its caller-group level only.
    accept = drop.TargetPhone == drop.WindowPhone ? drop.TargetLevel == 3 : OtherPhoneTakes(drop);
    if (accept)
        effect = drop.ButtonEffect(effect);
    return true;
}

bool Drop(const TSectionDrop &drop, int effect)
{
    IPhonebookSection *phonebook = SourceWindow(drop);
    if (!phonebook)
        return false;
    const TNodeObject &data = drop.Target->Data().Data;
    if (!drop.OnNode || phonebook->RightClickInGrid() || !data)
        return true;
    if (drop.TargetPhone == drop.WindowPhone) {
        if (drop.TargetLevel != 3)
            return true;
        // "Assorted" shares the level but is no group.
        if (std::optional<TCallerGroupFacts> group = GetCallerGroup(*drop.TargetPhone, data))
            phonebook->SetSelectedCallerGroup(group->Number, true, effect == TSectionDrop::deMove);
    } else if (OtherPhoneTakes(drop)) {
        const int copied = phonebook->CopySelectedToPhone(drop.TargetPhone, data);
        if (effect == TSectionDrop::deMove && copied > 0)
            phonebook->DeleteButtonClick();
    }
    return true;
}

} // namespace

TSectionDrops PhonebookTreeDrops()
{
    return {DragOver, Drop};
}
