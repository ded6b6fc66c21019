#pragma once

// The host loads every DLL in its plug-in folder, whatever its name, so two
// copies of Vantrel (a second install beside a mod manager's, an old copy
// kept under another name) would both patch the game, and every glide step
// would be applied twice. The first copy that starts takes a mark that lives
// in this process alone, and only the holder patches and answers the host.

// This copy holds the mark: it is the one that patched the game.
bool ThisCopyHoldsTheMark() noexcept;

// Another module of this plug-in holds the mark: this copy must stay out.
bool AnotherCopyHoldsTheMark() noexcept;

// Takes the mark for this copy; false when it is already held (by this copy
// or another) or cannot be taken.
bool TakeTheMark() noexcept;

// Keeps this DLL mapped until the process ends, whatever FreeLibrary calls
// follow: once it has patched the game, its hooks must stay where the game
// jumps. False when Windows refuses.
bool PinThisModule() noexcept;
