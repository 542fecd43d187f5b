#pragma once
#include "platform/exchange/CACADSystemVars.h"

class CQUOR;

// The system variables a drawing file carries, taken from and given to the document's settings: limits,
// linetype scale, polyline width, elevation and thickness, the current dimension style's values, ortho,
// line-width display, polyline linetype generation, units, the angle system and the current user system.

// Every group from the document (line-width display: the application's setting).
qor::CACADSystemVars GetDocumentSystemVars(const CQUOR& cad);
// The groups the file held, in one bracket of the document's change events. The current user system becomes
// the drawing's system of the file's name, else "World" when the file's frame is exactly the world's, else an
// unnamed system on the file's frame.
void ApplyDocumentSystemVars(CQUOR& cad, const qor::CACADSystemVars& vars);
