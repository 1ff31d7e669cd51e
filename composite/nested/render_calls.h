// The composite reports' side of the table layout and painting reach
// nested children and code-table texts through.
#pragma once

// Fills the painting layer's nested table in with the composite reports'
// functions. Idempotent; run by the engine's start-up.
void gfNestInstallRenderCalls();
