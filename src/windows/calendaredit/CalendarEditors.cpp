/*
 * Puts a maker for each phone family's calendar form into the shared factory table; a form is
 * built only when its maker is called, with the caller owning it.
 */
#include "windows/calendaredit/CalendarEditors.h"

#include "windows/calendaredit/CalEditNokia.h"
#include "windows/calendaredit/CalEditSE.h"
#include "windows/calendaredit/EntryDispatch.h"

void RegisterCalendarEditors()
{
    TEntryEditorFactories &factories = EntryEditorFactories();
    factories.UIQ = [](QWidget *parent) -> std::unique_ptr<TEditEntryForm> {
        return std::make_unique<TEditSEForm>(parent);
    };
    factories.OtherFamilies = [](QWidget *parent) -> std::unique_ptr<TEditEntryForm> {
        return std::make_unique<TEditNokiaForm>(parent);
    };
}
