// The section windows' interface toward the shell.

#include "shell/SectionForms.h"

ISectionForm::~ISectionForm() = default;
