#!/usr/bin/env python3
"""Runs the Windows vantrel-cfg with no arguments in a console of Wine's, the
way a player starts it: alone in a console window of its own (as from
Explorer), or from a command prompt that shares its console. A terminal of
our own (a pty) gives Wine a real console rather than pipes; Enter is typed
once the program asks for it, as a player would.

A file dropped onto the program in Explorer starts it in a console of its
own with the file as its one argument (dropped-file: FOLDER's settings file,
started in the folder above): it checks that file and waits for Enter too.

Wine's console on a terminal hands escape sequences on to it, so the verdict
comes in colour, unless NO_COLOR is set (no-color: own console, NO_COLOR=1).

usage: RunInWineConsole.py EMULATOR PROGRAM FOLDER own-console|from-prompt|no-color|dropped-file
"""
import os
import pty
import re
import select
import sys
import time
import tty

from CheckWidth import too_wide

PROMPT = b"Press Enter to close this window."
CHECKED = b"OK: every setting in the file is applied as written"
GREEN = b"\x1b[32m"
TIMEOUT_SECONDS = 120


def run(command, folder, environment):
    pid, terminal = pty.fork()
    if pid == 0:
        os.chdir(folder)
        # Keys reach Wine's console as typed: a cooked terminal would turn
        # Enter's carriage return into a line feed, which is no Enter to it.
        tty.setraw(0)
        os.execvpe(command[0], command, environment)
    output = b""
    entered = False
    deadline = time.monotonic() + TIMEOUT_SECONDS
    while time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], 1.0)
        if not ready:
            continue
        try:
            chunk = os.read(terminal, 4096)
        except OSError:  # the program has ended and closed the terminal
            break
        if not chunk:
            break
        output += chunk
        if PROMPT in output and not entered:
            os.write(terminal, b"\r")
            entered = True
    else:
        os.kill(pid, 9)
        sys.exit(f"no end after {TIMEOUT_SECONDS} s; output so far:\n{output.decode(errors='replace')}")
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status), output


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def main():
    starts = ("own-console", "from-prompt", "no-color", "dropped-file")
    if len(sys.argv) != 5 or sys.argv[4] not in starts:
        sys.exit(__doc__)
    emulator, program, folder, start = sys.argv[1:]
    environment = dict(os.environ)
    environment.pop("NO_COLOR", None)
    if start == "no-color":
        environment["NO_COLOR"] = "1"
    # Wine's cmd and Explorer hand over Windows paths. The dropped file is
    # started elsewhere, where there is no file to find without it.
    if start == "from-prompt":
        command = [emulator, "cmd", "/c", windows_path(program)]
    elif start == "dropped-file":
        settings = os.path.join(os.path.abspath(folder), "Data", "SKSE", "Plugins", "Vantrel.cfg")
        command = [emulator, program, windows_path(settings)]
        folder = os.path.dirname(os.path.abspath(folder))
    else:
        command = [emulator, program]
    status, output = run(command, folder, environment)
    # Wine's console hides and shows the cursor around every write.
    text = output.replace(b"\x1b[?25l", b"").replace(b"\x1b[?25h", b"")
    failures = []
    if status != 0:
        failures.append(f"exit status {status}, expected 0")
    if CHECKED not in text:
        failures.append("no check of the plug-in's file")
    if start != "from-prompt" and PROMPT not in text:
        failures.append("it did not wait for Enter in a console of its own")
    if start == "from-prompt" and PROMPT in text:
        failures.append("it waited for Enter in a console shared with a prompt")
    if start == "no-color" and GREEN in text:
        failures.append("colour although NO_COLOR is set")
    # Whole sequences as the console passes them on: a console that shows
    # escape codes as text splits them up with its own.
    if start != "no-color" and GREEN + CHECKED not in output:
        failures.append("no colour on a console that takes escape sequences")
    # The lines as the player reads them: without the colours, and with the
    # console's line ends.
    shown = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text.decode(errors="replace"))
    failures += too_wide("console", shown.replace("\r\n", "\n"))
    if failures:
        sys.exit("\n".join(failures) + "\n--- output ---\n" + text.decode(errors="replace"))


if __name__ == "__main__":
    main()
