/*
 * Runs the to-do editors for the entry dispatch, which reaches them through the table filled by
 * RegisterToDoEditors. Both procedures share one template: it presets the editor, applies the
 * fonts, runs the dialog and saves only if it was accepted. The runner and font helpers are
 * separate, so the way a dialog is run can be replaced without touching that sequence.
 */
#include "windows/calendaredit/ToDoEditors.h"

#include "services/calendar/model/Calendar.h"
#include "services/calendar/model/CalendarDates.h"
#include "services/calendar/model/CalendarEntryKinds.h"
#include "shell/PhoneTree.h"
#include "shell/ShellHost.h"
#include "windows/calendaredit/CalEditTask.h"
#include "windows/calendaredit/EntryDispatch.h"
#include "windows/calendaredit/TaskEditUnit.h"

#include <QApplication>

namespace {

// Writes the editor into the edited to-do, or into a new one that joins
// the calendar once it is whole.
void SaveEditedToDo(const TTaskEditorDialog &editor, TSymbianCalendar &calendar, const TEntryEditRequest &request)
{
    // Owns a new to-do until AddEntry takes it over, so an early return or an exception from
    // StoreInto frees it and the calendar never sees a half-filled one.
    std::unique_ptr<T7650CalendarBasicEntry> made;
    T7650CalendarToDo *target = nullptr;
    if (request.Routine == TEntryEditRequest::Edit) {
        target = dynamic_cast<T7650CalendarToDo *>(request.Entry);
    } else {
        made = calendar.CreateEntryByKind(cekTask);
        target = dynamic_cast<T7650CalendarToDo *>(made.get());
    }
    // Null when the request's entry is missing or is not a to-do, or when no to-do could be
    // created; the calendar then stays unmarked.
    if (!target)
        return;
    editor.StoreInto(*target, NowValue());
    // From here on the pointer AddEntry returns is used, as ownership has passed on; it may be
    // null, hence the next check.
    if (made)
        target = static_cast<T7650CalendarToDo *>(calendar.AddEntry(std::move(made)));
    if (target)
        target->SetChanged(true);
    calendar.SetLoadedFromDisk(false);
}

template <class Editor>
void RunToDoProcedure(TSymbianCalendar &calendar, const TEntryEditRequest &request, QWidget *parent,
                      const std::function<void(Editor &)> &applyFont)
{
    Editor editor(parent);
    const QDateTime now = QDateTime::currentDateTime();
    if (request.Routine == TEntryEditRequest::Edit) {
        // An edit request without a to-do ends here, before any dialog appears.
        auto *entry = dynamic_cast<T7650CalendarToDo *>(request.Entry);
        if (!entry)
            return;
        editor.PresetFrom(*entry, now);
    } else {
        editor.PresetNew(request, now);
    }
    applyFont(editor);
    if (RunToDoEditorDialog(editor) != QDialog::Accepted)
        return;
    SaveEditedToDo(editor, calendar, request);
}

} // namespace

// The one shared runner, returned by reference so that assigning to the result replaces it; while
// it is empty, RunToDoEditorDialog uses exec.
std::function<int(QDialog &)> &ToDoEditorRunner()
{
    static std::function<int(QDialog &)> runner;
    return runner;
}

int RunToDoEditorDialog(QDialog &editor)
{
    const std::function<int(QDialog &)> &runner = ToDoEditorRunner();
    return runner ? runner(editor) : editor.exec();
}

QFont ToDoEditorFont(QWidget *parent)
{
    // The top-level window above the parent is asked, so the parent may be any widget nested
    // inside the main window.
    if (const auto *host = dynamic_cast<const IShellHost *>(parent ? parent->window() : nullptr))
        return host->MainFont();
    return QApplication::font();
}

void RunUIQ3ToDoEditor(IPhone &, TSymbianCalendar &calendar, const TEntryEditRequest &request, QWidget *parent)
{
    RunToDoProcedure<TEditTaskForm>(calendar, request, parent, [parent](TEditTaskForm &editor) {
        editor.ApplyTaskFonts(ToDoEditorFont(parent));
        // Priority images come from the main window's tree, so they are set only when the parent
        // sits in a shell host window.
        if (auto *host = dynamic_cast<IShellHost *>(parent ? parent->window() : nullptr))
            editor.SetPriorityImages(host->Tree().TreeImages);
    });
}

void RunOtherToDoEditor(IPhone &, TSymbianCalendar &calendar, const TEntryEditRequest &request, QWidget *parent)
{
    RunToDoProcedure<TTaskEditForm>(calendar, request, parent, [parent](TTaskEditForm &editor) {
        editor.ApplyTaskFont(ToDoEditorFont(parent));
    });
}

void RegisterToDoEditors()
{
    TEntryEditorFactories &factories = EntryEditorFactories();
    factories.UIQ3ToDo = RunUIQ3ToDoEditor;
    factories.OtherToDo = RunOtherToDoEditor;
}
