#pragma once

// The name of the local atom that the copy of the plug-in that patches the
// game takes (see ProcessMark.h). It names the plug-in, never its file, and
// never changes, so that every later release finds the mark of the copy that
// patched first. The checker looks for these same UTF-16 characters in a
// plug-in's bytes: a copy built before the mark existed lacks them.
constexpr wchar_t processMarkName[] = L"Vantrel glide hooks";
