// The property interface's side of the table printing reaches Describe and
// Modify through.
#pragma once

// Fills the painting layer's property table in with Describe, Modify and the
// quoting of Modify values. Idempotent; run by the engine's start-up.
void gfPropsInstallRenderCalls();
