#!/usr/bin/env python3
"""Runs the Windows vantrel-cfg in Wine's console window (wineconsole, on a
virtual X display), the way a player on Linux or a Steam Deck starts a Windows
tool, and reads back what the window shows.

That window takes the mode that interprets escape sequences and still prints
them as text: the reader's own green line shows it does. The checker must then
print its verdict without colour and without stray codes.

A Wine of its own (VANTREL_WINE_BUILD_DIR names it): a Wine already running
for other tests, without a display, would open no window.

usage: RunInWineWindow.py EMULATOR READER PROGRAM FOLDER
"""
import os
import shutil
import subprocess
import sys
import tempfile

CHECKED = "OK: every setting in the file is applied as written"
TIMEOUT_SECONDS = 120


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    emulator, reader, program, folder = sys.argv[1:]
    if shutil.which("xvfb-run") is None:
        sys.exit("xvfb-run is missing: scripts/install-deps.sh installs it (package xvfb)")
    environment = dict(os.environ)
    environment.pop("NO_COLOR", None)
    # A Wine left from the last run still has that run's display, now gone.
    prefix = os.path.join(environment["VANTREL_WINE_BUILD_DIR"], "wineprefix")
    if os.path.isdir(prefix):
        subprocess.run(["wineserver", "-w"], env=dict(environment, WINEPREFIX=prefix),
                       timeout=TIMEOUT_SECONDS, check=False)
    with tempfile.TemporaryDirectory() as scratch:
        screen = os.path.join(scratch, "screen.txt")
        command = ["xvfb-run", "-a", emulator, "wineconsole", windows_path(reader),
                   windows_path(screen), windows_path(program)]
        subprocess.run(command, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=TIMEOUT_SECONDS, check=False)
        if not os.path.exists(screen):
            sys.exit("the console window wrote no screen: " + " ".join(command))
        with open(screen, encoding="utf-8") as lines:
            status, _, text = lines.read().partition("\n")
    own, _, tool = text.partition("\n")
    failures = []
    if "[32mgreen" not in own:
        failures.append("this console interprets escape sequences: the test shows nothing here")
    if status != "exit 0":
        failures.append(f"{status}, expected exit 0")
    if CHECKED not in tool:
        failures.append("no check of the plug-in's file")
    if "\x1b" in tool or "[0m" in tool:
        failures.append("escape codes shown as text in Wine's console window")
    if failures:
        sys.exit("\n".join(failures) + "\n--- the window shows ---\n" + text)


if __name__ == "__main__":
    main()
