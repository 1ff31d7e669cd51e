// The control's side of the tables layout and painting call it through.
#pragma once

// Fills the painting layer's view and cell tables in with the control's
// own functions. Idempotent; run at the control library's start and by the
// engine's start-up.
void gfCtlInstallRenderCalls();
