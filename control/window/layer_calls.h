// The control's side of the tables the layers below it call it through.
#pragma once

// Fills in the painting layer's view and cell tables and the report files'
// control table with the control's own functions. Idempotent; run at the
// control library's start and by the engine's start-up.
void gfCtlInstallLayerCalls();
