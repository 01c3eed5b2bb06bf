// The caption pass that windows run over their controls, and the launcher's three routines that
// set captions by fixed caption ids. Captions come from the caption table (language.h) and are set
// through the property "Caption" by name, so every kind of control that carries an id takes part.
#pragma once
#ifdef _WIN32
#include "runtime/forms/form.h"

namespace common {

// Over the form's controls in their order: a control with an empty Tag is left alone; a Tag that
// reads as a caption id sets the control's Caption to that entry (an empty entry gives an empty
// caption). A Tag that is not a number, an id outside the table, or a control without a Caption
// leaves that control as it was, and the pass goes on.
void ApplyTagCaptions(rt::Form& form);

// The launcher's tray menu form ("SysTrayForm"): its item captions, ids 611 to 628.
void ApplyTrayMenuCaptions();
// Seven icon buttons of the launcher's main window ("Launcher"), ids 600 to 607.
void ApplyLauncherCaptions();
// The language dialog ("LangForm"): Label1 998, Label2 999, SaveLangCB 997.
// Each finds its form among the program's forms by name and loads it first when it is not loaded
// (which runs its load handler) without showing it; when the program has no such form it does
// nothing. A control of the list that the form lacks is passed over.
void ApplyLangFormCaptions();

}  // namespace common
#endif
