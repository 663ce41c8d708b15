// The messages' step of "Read all data": its two phases and their progress
// texts.

#include "services/messages/MessagesReadStep.h"

#include "link/core/ModelTables.h"
#include "link/phone/Phone.h"
#include "link/phone/ReadAllSteps.h"
#include "platform/Exception.h"
#include "services/messages/MessagesPhoneService.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Registers the step that reads all messages, and makes the callbacks that turn its counts into
// window texts. The step's Read works in two phases: ReadAll fetches the folders and message facts
// under the wait window, then ReadAllFiles fetches the files under the progress window. The
// callbacks pass a user's stop back through cancel, and Read then returns quietly instead of
// throwing. Meanwhile OnReadWhole only sets a local flag, so the messages are marked as read at
// the very end, and not after a stop or a failure.
QString Tr(const char *text)
{
    return QCoreApplication::translate("TMainForm", text);
}

QString NumberText(qint32 value)
{
    return QString::number(value);
}

// Null means that the phone has no service in this role or one of another class. The phone itself
// must not be null.
TMessagesPhoneService *MessagesOf(IPhone *phone)
{
    return dynamic_cast<TMessagesPhoneService *>(phone->Service(TPhoneServiceRole::Messages));
}

} // namespace

// The function returned holds the progress by reference, so it must not outlive it.
TFilePartProgress MessagesInfoProgress(IReadAllProgress &progress)
{
    return [&progress](const QString &folder, qint32 index, qint32 count, quint8 kind, bool &cancel) {
        // Negative numbers are not shown: index -1 and count -1 for kind 0 come out as "(0 of 1)".
        index = std::max(index, 0);
        // Another kind leaves the last text standing, but events are still served and a stop is
        // still noticed.
        if (kind == 0)
            progress.SetWaitText(FillProgressText(
                Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading \"%s\" messages information... (%d of %d)")),
                {folder, NumberText(index), NumberText(count < 0 ? 1 : count)}));
        else if (kind == 1)
            progress.SetWaitText(
                FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading \"%s\" files information... (%d)")),
                                 {folder, NumberText(index)}));
        // Events come before the question: a stop pressed since the last call is handled here and
        // so reaches cancel in this same call.
        progress.ServeEvents();
        cancel = progress.Stopped();
    };
}

TFilePartProgress MessagesReadProgress(IReadAllProgress &progress)
{
    // The name is left out because this line counts across all folders; MessagePartProgress shows
    // the name of the single file.
    return [&progress](const QString &, qint32 position, qint32 total, quint8 kind, bool &cancel) {
        if (total < 0)
            total = 1;
        position = std::max(position, 0);
        // Stays empty for a kind other than 0 and 2, while the position and total are still passed
        // on.
        QString text;
        if (kind == 0)
            text = FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading messages (%d of %d)")),
                                    {NumberText(position), NumberText(total)});
        else if (kind == 2)
            text = Tr(QT_TRANSLATE_NOOP("TMainForm", "Deleting messages from Deleted Items."));
        progress.SetOverall(text, position, total);
        progress.ServeEvents();
        cancel = progress.Stopped();
    };
}

TFilePartProgress MessagePartProgress(IReadAllProgress &progress)
{
    return [&progress](const QString &name, qint32 part, qint32 parts, quint8 kind, bool &cancel) {
        if (parts < 0)
            parts = 1;
        part = std::max(part, 0);
        // The macro only marks the texts for translation; Tr looks up the chosen one below. For an
        // unknown kind this stays null, which empties the line but still moves the part count.
        const char *format = nullptr;
        switch (kind) {
        case 0: format = QT_TRANSLATE_NOOP("TMainForm", "Reading file \"%s\", part %d of %d"); break;
        case 1: format = QT_TRANSLATE_NOOP("TMainForm", "Writing message \"%s\", part %d of %d"); break;
        case 2: format = QT_TRANSLATE_NOOP("TMainForm", "Deleting message \"%s\", part %d of %d"); break;
        default: break;
        }
        progress.SetCurrent(
            format ? FillProgressText(Tr(format), {name, NumberText(part), NumberText(parts)}) : QString(), part,
            parts);
        progress.ServeEvents();
        cancel = progress.Stopped();
    };
}

// Read calls this only for a count above zero, so the sentence need not make sense for none.
QString MessagesNotReadWholeText(int count)
{
    return FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm",
                                                 "%d message(s) could not be read whole from the phone. Their former "
                                                 "copies are kept; they are read again at the next read.")),
                            {NumberText(count)});
}

QString MessageFilesNotReadText(int count)
{
    return FillProgressText(Tr(QT_TRANSLATE_NOOP("TMainForm",
                                                 "%d message file(s) could not be read from the phone. They are read "
                                                 "again at the next read.")),
                            {NumberText(count)});
}

void RegisterMessagesReadSteps()
{
    TReadAllStep step;
    step.Step = rasMessages;
    // The context must be the one named in the marked texts and in Tr, or the prefix would not be
    // found among the translations.
    step.ErrorContext = "TMainForm";
    step.ErrorPrefix = QT_TRANSLATE_NOOP("TMainForm", "Error reading messages: ");
    step.Errors = TReadAllStep::CollectFailure;
    step.Applies = [](IPhone *phone) { return MessagesOf(phone) != nullptr; };
    step.Read = [](IReadAllProgress &progress, IPhone *phone) {
        TMessagesPhoneService *service = MessagesOf(phone);
        if (!service)
            return;
        T7650Messages &messages = service->Messages();
        // The files are part of the read: the messages count as read only
        // once every one of them came too.
        const std::function<void()> markRead = std::exchange(messages.OnReadWhole, nullptr);
        // Declared before the guard below, so it is destroyed after it: the callback that refers
        // to it is gone by then.
        bool foldersWhole = false;
        messages.OnReadWhole = [&foldersWhole] { foldersWhole = true; };
        // Runs on every way out, throws included. Without it the messages would keep a callback
        // that writes to a local variable that no longer exists.
        const auto giveBack = qScopeGuard([&messages, markRead] { messages.OnReadWhole = markRead; });
        // A read the link broke off names that, not a failure of the phone's.
        const auto failure = [phone, &messages] {
            // The link is asked about when the error is thrown, not when this function is made, so
            // the text fits the state after the failed read.
            return Zandrel::Exception(phone->IsConnected() && messages.IsConnected()
                                          ? Tr(QT_TRANSLATE_NOOP("TMainForm",
                                                                 "The messages could not be read from the phone."))
                                          : Tr(QT_TRANSLATE_NOOP("TMainForm", "The phone was disconnected.")));
        };
        {
            // The folders report no counts: the animated window shows them.
            progress.LockProgress(false);
            progress.HideProgress();
            progress.ShowWait(Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading messages information... Wait, please.")),
                              false);
            // Closes the wait window at the end of this block, also on a throw, and so before the
            // progress window opens.
            const auto hideWait = qScopeGuard([&] { progress.HideWait(); });
            // A read that ends early because the user stopped it is no error; only the other
            // failures throw.
            if (!messages.ReadAll(MessagesInfoProgress(progress)) && !progress.Stopped())
                throw failure();
        }
        progress.LockProgress(true);
        if (progress.Stopped())
            return;
        // Can be counted only now, since the phase above is what brings in the messages' facts.
        const int count = messages.CountAttachments();
        const QString heading = Tr(QT_TRANSLATE_NOOP("TMainForm", "Reading messages (%d of %d)"));
        // The text names the file about to be read while the bar stands at what is done: with 40
        // files it says "1 of 40" at position 0.
        progress.SetOverall(FillProgressText(heading, {NumberText(1), NumberText(count)}), 0, count);
        progress.ShowProgress(true);
        const auto hide = qScopeGuard([&] { progress.HideProgress(); });
        if (!messages.ReadAllFiles(IsUIQModel(phone->GetModelNumber()), MessagePartProgress(progress),
                                   MessagesReadProgress(progress))
            && !progress.Stopped())
            throw failure();
        if (progress.Stopped())
            return;
        // A read that passed over messages or files it could not read is no
        // whole read, though every folder was walked.
        QStringList notWhole;
        // Two messages and one file passed over give two sentences, joined by a blank into one
        // error.
        if (messages.EntriesNotReadWhole > 0)
            notWhole << MessagesNotReadWholeText(messages.EntriesNotReadWhole);
        if (messages.FilesNotRead > 0)
            notWhole << MessageFilesNotReadText(messages.FilesNotRead);
        // Thrown before the marking below, so the messages do not count as read whole.
        if (!notWhole.isEmpty())
            throw Zandrel::Exception(notWhole.join(QLatin1Char(' ')));
        // If the folders did not report themselves whole, the step ends without an error and
        // without marking. The saved callback is tested because calling an empty std::function
        // throws.
        if (foldersWhole && markRead)
            markRead();
    };
    // The service itself is handed over, or null when the phone has none.
    step.Cache = [](IPhone *phone) -> TPhoneService * { return MessagesOf(phone); };
    RegisterReadAllStep(std::move(step));
}
