// The fakes' shared parts.

#include "support/shell/ShellFakes.h"

#include "platform/Registry.h"

// Gives the fake phone its tree node and its services, and points the fake shell's services at its
// own recording members.
void TFakePhone::BuildPhoneTree()
{
    if (tree_)
        BuildPhoneNode(*tree_, *this, nodes_, TNodeObject::Of(this));
}

// Built anew on each call, so ServiceCount and ServiceAt follow the flags at once: with Messages
// off, the calendar moves from index 2 to 1.
QList<TPhoneService *> TFakePhone::Present() const
{
    QList<TPhoneService *> present;
    if (Contacts)
        present.append(&contacts_);
    if (Messages)
        present.append(&messages_);
    if (Calendar)
        present.append(&calendar_);
    return present + MoreServices;
}

// Services keeps pointers to members and lambdas holding this, so the shell must stay in place and
// outlive any window using them.
TFakeShell::TFakeShell()
{
    Services.Phones = &Phones;
    Services.Options = &Options;
    Services.ImportOptions = &ImportOptions;
    Services.AskWarning = [this](QWidget *, const QString &text) {
        ++Questions;
        Log.Add(QStringLiteral("Ask ") + text);
        return Answer;
    };
    Services.ShowError = [this](QWidget *, const QString &text) {
        Errors.append(text);
        Log.Add(QStringLiteral("Error ") + text);
    };
}

void ClearProgramSettings()
{
    Zandrel::Registry registry;
    registry.DeleteKey(QString::fromLatin1(ProgramRegistryKey));
    registry.Flush();
}
