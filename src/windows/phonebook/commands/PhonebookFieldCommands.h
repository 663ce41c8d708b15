#pragma once
// The decisions of the contacts window's field commands that need no window:
// how a label the user typed is cleaned, which default marks a model offers,
// and where a field stands after its type changed; and the commands, a
// group over the window's contexts (TPhonebookFieldCommands).

#include <QString>

// A typed label without its leading and trailing blanks and control
// characters, and without the characters a label may not hold ("[", "]",
// "=", ".", ":" and ","), cut to the 35 characters a label holds. Empty
// when nothing else was typed. The contact editor cleans its labels alike.
QString CleanTypedLabel(const QString &typed);

// Whether "Set as default" may give the mark (DefaultMark, 1 to 7) on the
// model: calls always; SMS, MMS and e-mail not on UIQ models; video calls,
// internet calls and push-to-talk where the model has a field of that kind.
bool DefaultMarkAvailable(int mark, int modelNumber);

// The location a field at `location` takes when its type becomes `newKind`:
// UIQ models keep no general numbers (they go to business) and keep their
// note in the general location; other models keep the location.
int LocationAfterKindChange(int location, int newKind, int modelNumber);

class IPhonebookCellContext;
class IPhonebookContext;

// The context menu's changes of the focused field or of the selected
// contacts, made in memory without the contact editor; each brings the rows
// it changed, the speed dials and the phone's nodes up to date.
class TPhonebookFieldCommands
{
public:
    TPhonebookFieldCommands(IPhonebookContext &context, IPhonebookCellContext &cells);

    // The focused field becomes `kind` (the "Change type to" items' tag); a
    // label the phone gave follows the new type, one the user gave stays.
    void ChangeFieldKind(int kind);
    // The focused field moves to `location` where the model keeps its kind
    // there.
    void ModifierGeneralItemClick(int location);
    // Asks for the focused field's label; an answer left empty by cleaning
    // changes nothing.
    void EditLabelItemClick();
    // Tagged with DefaultMark: the focused field takes the mark from the
    // contact's other fields; clearing takes it (All: every mark) from the
    // selected contacts that are not deleted.
    void SetDefaultEmailItemClick(int mark);
    void ClearDefaultAllItemClick(int mark);
    // The selected contacts' first, last and middle names in proper case.
    void ProperCaseSelected();
    // The "Full name format" items: tag 1 to 3 a fixed format for the
    // selected contacts, 0 asks for a custom one until it holds the three
    // names (a cancel changes nothing). The item chosen takes the tick.
    void ChooseNameFormat(int tag);
    // The selected contacts' common format; empty when they differ.
    QString SelectedNameFormat() const;
    // The selected contacts take `format`; the rows take their new order
    // with the focused one in the middle of the view.
    void SetSelectedNameFormat(const QString &format);
    // Sets the contacts' changed mark, so that the next write of changed
    // contacts sends them; deleted contacts are left out. The selected item
    // needs two selected rows.
    void MarkChangedCurrentItemClick();
    void MarkChangedSelectedItemClick();
    // Every shown contact that is not marked deleted.
    void MarkChangedAllItemClick();
    // Storage 0 (phone memory) or 1 (disk) for the selected contacts, or the
    // focused one; a deleted contact moved to the phone memory is restored.
    void LocPhoneItemClick(int storage);
    // After the user confirms, every voice tag of the phonebook goes.
    void ClearVoiceTagsItemClick();

private:
    IPhonebookContext &context_;
    IPhonebookCellContext &cells_;
};
