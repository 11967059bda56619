// The drawing server: an in-process automation server for the AutoCAD interfaces.
#pragma once

// Registers "AutoCAD.Application.16" in the class registry (idempotent).
void RegisterDrawingServer();
// Removes the registration (tests of the "not installed" path).
void UnregisterDrawingServer();
