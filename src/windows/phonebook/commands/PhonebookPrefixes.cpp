// The search's prefix commands (TPhonebookSearch): a prefix added to or
// taken off the shown contacts' values of the kinds chosen, and one prefix
// of numbers replaced by another in the whole book, each with its dialog
// and the box that counts the values changed.

#include "windows/phonebook/commands/PhonebookSearch.h"

#include "contacts/ContactsService.h"
#include "contacts/model/Phonebook.h"
#include "contacts/model/PhonebookEntry.h"
#include "contacts/model/PhoneNumber.h"
#include "link/core/TraceLog.h"
#include "link/phone/Phone.h"
#include "platform/Exception.h"
#include "windows/phonebook/dialogs/PBPrefix.h"
#include "windows/phonebook/PhonebookContext.h"
#include "windows/phonebook/PhonebookTr.h"
#include "windows/phonebook/dialogs/ReplacePrefix.h"
#include "windows/phonebook/commands/PhonebookRowRun.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

namespace {

// The prefix goes in front of, or comes off, every text value of the kinds.
class TPrefixRun : public TPhonebookRowRun
{
public:
    // Starts at place 0 and keeps the base's Count and ContactAt, so it walks the rows the grid
    // shows and leaves contacts without a row alone.
    TPrefixRun(TPhonebookGridModel &model, bool add, const QString &prefix,
               const TPhonebookSearch::TFieldKindSet &kinds)
        : TPhonebookRowRun(model, 0), add_(add), prefix_(prefix), kinds_(kinds)
    {
    }

protected:
    // The returned count decides what Step does next: above 0 it resets the contact's cache and
    // tells the grid model, at 0 the contact passes as unchanged.
    int ChangeContact(int, TSymbianPhonebookEntry &contact) override
    {
        int changed = 0;
        TSymbianPhoneNumberList &fields = contact.Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            TSymbianPhoneNumber *field = fields.GetField(i);
            const int kind = field->GetKind();
            // The range is tested before the set is asked, because std::bitset::test throws for a
            // position past its end. With 56 kinds, 55 is the last one looked up; -1 and 56 are
            // passed over.
            if (kind < 0 || size_t(kind) >= kinds_.size() || !kinds_.test(size_t(kind))
                || field->ValueType() != TSymbianPhoneNumber::TextValue)
                continue;
            const QString &value = field->ValueText();
            // Adding doesn't look at what the value starts with: "+44" on "+44123" gives
            // "+44+44123". Taking off is exact about case and removes one occurrence: "+44+44123"
            // becomes "+44123", while "0123" is left and not counted.
            if (add_) {
                field->SetValueText(prefix_ + value);
            } else if (value.startsWith(prefix_)) {
                field->SetValueText(value.mid(prefix_.size()));
            } else {
                continue;
            }
            ++changed;
        }
        return changed;
    }

private:
    const bool add_;
    const QString prefix_;
    const TPhonebookSearch::TFieldKindSet kinds_;
};

// The old prefix of numbers gives way to the new one in every contact of
// the book, shown or not, in the book's order.
class TPrefixReplaceRun : public TPhonebookRowRun
{
public:
    // The places are indexes into the book, not grid rows. The model is still needed for Step,
    // which reports each changed contact to it, including one that no row shows.
    TPrefixReplaceRun(TPhonebookGridModel &model, TSymbianPhonebook &book, const QString &oldPrefix,
                      const QString &newPrefix)
        : TPhonebookRowRun(model, 0), book_(book), old_(oldPrefix), new_(newPrefix)
    {
    }

protected:
    int Count() const override { return book_.Count(); }
    TSymbianPhonebookEntry *ContactAt(int place) const override
    {
        // A place past the end gives null, which Step passes over.
        return place < book_.Count() ? book_.GetEntry(place) : nullptr;
    }
    int ChangeContact(int, TSymbianPhonebookEntry &contact) override
    {
        return TSymbianPhonebook::ReplacePrefix(contact, old_, new_);
    }

private:
    TSymbianPhonebook &book_;
    // Copies, because ReplacePrefixItemClick passes the search's own strings, and those go with
    // the window if it closes during the run.
    const QString old_;
    const QString new_;
};

// The prefix commands want the window on screen, with contacts to change.
bool ShowsContacts(IPhonebookContext &context)
{
    const QWidget *window = context.DialogParent();
    const IContactsService *contacts = context.ShownContacts();
    // The contacts and the window may both be null, so each is tested before it is used.
    return contacts && contacts->Contacts().Count() > 0 && window && window->isVisible();
}

} // namespace

int TPhonebookSearch::AddOrRemovePrefix(bool add, const QString &prefix, const TFieldKindSet &kinds)
{
    // An empty prefix changes no value, and no value is to be counted.
    if (prefix.isEmpty())
        return 0;
    // RunInSlices turns the event loop, so the window may close during it and take this object
    // along. The local pointer tells of that afterwards, when context_ could no longer be read.
    const QPointer<QWidget> window(context_.DialogParent());
    TPrefixRun run(context_.GridRows(), add, prefix, kinds);
    RunInSlices(run, PhonebookTexts::tr("Changing phone numbers..."));
    // Without the window only the local run is read; its count covers the slices done until then.
    if (!window)
        return run.Changed();
    context_.RepaintRows();
    if (IPhone *phone = context_.ShownPhone())
        phone->UpdatePhoneTree(TTreeChange::Nothing());
    return run.Changed();
}

void TPhonebookSearch::AddRemovePrefixItemClick()
{
    if (!ShowsContacts(context_))
        return;
    const QPointer<QWidget> window(context_.DialogParent());
    bool add = true;
    QString prefix;
    TFieldKindSet kinds;
    {
        TPBPrefixForm dialog(window);
        dialog.SetPrefixFontFamily(context_.GridFont().family());
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (!window || !ok)
            return;
        // The choices are copied out while the dialog still stands, as it ends with this block,
        // before the run begins.
        add = dialog.AddRemoveIndex() == TPBPrefixForm::AddPrefix;
        prefix = dialog.Prefix();
        kinds = dialog.SelectedKinds;
    }
    int count = 0;
    try {
        count = AddOrRemovePrefix(add, prefix, kinds);
    } catch (...) {
        ShowMessage(QMessageBox::Information,
                    PhonebookTexts::tr("Error changing phone numbers: ") + Zandrel::CurrentExceptionMessage(),
                    QMessageBox::Ok);
        return;
    }
    ShowMessage(QMessageBox::Information,
                PhonebookTexts::tr("%1 phone number(s) are changed successfully").arg(count), QMessageBox::Ok);
}

void TPhonebookSearch::ReplacePrefixItemClick()
{
    if (!ShowsContacts(context_))
        return;
    const QPointer<QWidget> window(context_.DialogParent());
    bool ok = false;
    {
        TReplacePrefixForm dialog(window);
        dialog.SetPrefixes(ReplacePrefixOld, ReplacePrefixNew);
        ok = dialog.exec() == QDialog::Accepted;
        if (!window)
            return;
        // Only an accepted dialog stores its texts; after a cancel the earlier pair is offered
        // again next time.
        if (ok) {
            ReplacePrefixOld = dialog.OldPrefix();
            ReplacePrefixNew = dialog.NewPrefix();
        }
    }
    const int count = ok ? ReplacePrefix(ReplacePrefixOld, ReplacePrefixNew) : 0;
    // The run may have outlived the window, so this test comes before any use of context_.
    if (!window)
        return;
    context_.RepaintRows();
    if (IPhone *phone = context_.ShownPhone())
        phone->UpdatePhoneTree(TTreeChange::Nothing());
    ShowMessage(QMessageBox::Information, PhonebookTexts::tr("Phone numbers updated: %1").arg(count),
                QMessageBox::Ok);
}

int TPhonebookSearch::ReplacePrefix(const QString &oldPrefix, const QString &newPrefix)
{
    IContactsService *contacts = context_.ShownContacts();
    if (!contacts)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back on every way out. It captures nothing, so it works even when this
    // object went during the run.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TPrefixReplaceRun run(context_.GridRows(), contacts->Contacts(), oldPrefix, newPrefix);
    // Unlike AddOrRemovePrefix, which lets an exception through to its caller, this one logs it
    // and returns the count reached so far. Contacts changed before it keep their new values.
    try {
        RunInSlices(run, PhonebookTexts::tr("Changing phone numbers..."));
    } catch (...) {
        CallLogger.Log(QStringLiteral("TPhonebookSearch.ReplacePrefix - %1").arg(Zandrel::CurrentExceptionMessage()));
    }
    return run.Changed();
}
