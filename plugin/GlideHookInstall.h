#pragma once

// Redirects target to replacement and returns a trampoline that runs the
// target's own code, or null with the target untouched.
using DetourOperation = void* (*)(void* target, void* replacement) noexcept;

// Puts PhysicsHook in front of the game's physics method, then StateHook in
// front of its state method, each trampoline stored before the next detour
// begins. Results are not checked: a null trampoline belongs to a target that
// was left unpatched, whose hook therefore never runs.
void InstallGlideHooks(DetourOperation detour) noexcept;
