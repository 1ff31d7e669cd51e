// The graphs' label reports over the engine's own compiler, control windows
// and notifications: the start-up step that gives the graph layer its table
// of those services and the report writer's escaping of texts.
#pragma once

// Installs them; run by the library's start-up and by gfEngineRegister,
// before any graph text is read. Repeating it changes nothing.
void gfInstallGraphLabels();
