#pragma once
// Whole contacts through the clipboard, a command group over the contacts
// window's context. The copy puts the selected contacts on the clipboard in
// the program's own format (with a text rendition for other programs), so
// that another window or another running copy can paste them. Pasted
// contacts join the shown phone's contacts as new ones kept on the computer,
// in the caller group shown, else in the groups of the same names as on the
// phone they were copied from (told when this phone lacks one); one that is
// here already is renamed "Copy of ..." until it is unique, or dropped once
// its first name reached the model's limit. They reach a phone with its next
// write.

class IPhonebookContext;

class TPhonebookContactClipboard
{
public:
    explicit TPhonebookContactClipboard(IPhonebookContext &context);

    void CopyContactItemClick();
    void PasteContactItemClick();

private:
    IPhonebookContext &context_;
};
