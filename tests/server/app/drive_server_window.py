#!/usr/bin/python3
"""Drives the built ZeltoServer window as a person would, through the accessibility bus.

    dbus-run-session -- /usr/bin/python3 drive_server_window.py PROGRAM EXPORT_PATH IMPORT_PATH

Starts Xvfb and PROGRAM (with --start; XDG_CONFIG_HOME and XDG_DATA_HOME come from the
caller), then: exports to EXPORT_PATH, imports IMPORT_PATH (confirming the stop of the
running server), turns launch at login on, and quits, answering the quit question once.
Clicks go through the X server (xdotool), so a modal dialog never blocks the driver; text goes
through the accessibility bus. Prints one line per step done, then "exit N" with the
program's exit status; any failure ends the script with status 1 and says why.
"""

import os
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 30


def fail(message):
    print("FAILED: " + message, flush=True)
    sys.exit(1)


def wait_for(what, condition, timeout=TIMEOUT):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def on_screen(accessible):
    try:
        if not accessible.getState().contains(pyatspi.STATE_SHOWING):
            return False
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.width > 0 and box.height > 0
    except Exception:
        return False


def find(root, role, name):
    """The first descendant of that role and name that is on the screen, or None."""
    try:
        if root.getRoleName() == role and root.name == name and on_screen(root):
            return root
        for child in root:
            if child is None:
                continue
            found = find(child, role, name)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "ZeltoServer":
            return app
    return None


def wait_find(role, name):
    return wait_for("%s '%s'" % (role, name),
                    lambda: find(application(), role, name) if application() else None)


def showing_windows_named(name):
    app = application()
    if app is None:
        return []
    found = []
    try:
        for child in app:
            if child is not None and child.name == name and \
                    child.getState().contains(pyatspi.STATE_SHOWING):
                found.append(child)
    except Exception:
        return []
    return found


def click(accessible):
    """A real mouse click in the middle of the control."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width <= 0 or box.height <= 0:
        fail("'%s' is not on the screen" % accessible.name)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def menu_command(menu, item):
    click(wait_find("menu item", menu))
    click(wait_find("menu item", item))


def choose_file(path, button):
    """Types the path into the file panel's name field and presses its button."""
    dialog = wait_for("the file panel", lambda: next(
        (w for w in (application() or []) if w is not None and w.getRoleName() == "dialog"),
        None))
    field = wait_for("the file name field", lambda: find_editable(dialog))
    field.queryEditableText().setTextContents(path)
    wait_for("the typed path", lambda: field.queryText().getText(0, -1) == path)
    click(wait_for("the %s button" % button, lambda: find(dialog, "push button", button)))
    wait_for("the file panel to close",
             lambda: not any(w is not None and w.getRoleName() == "dialog"
                             for w in (application() or [])))


def find_editable(root):
    try:
        if root.getRoleName() == "text" and root.getState().contains(pyatspi.STATE_EDITABLE) \
                and root.getState().contains(pyatspi.STATE_SHOWING):
            return root
        for child in root:
            if child is None:
                continue
            found = find_editable(child)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def main():
    if len(sys.argv) != 4:
        fail("usage: drive_server_window.py PROGRAM EXPORT_PATH IMPORT_PATH")
    program, export_path, import_path = sys.argv[1:]

    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1280x800x24", "-nolisten", "tcp"], pass_fds=[write_end])
    os.close(write_end)
    display = os.read(read_end, 64).decode().strip()
    if not display:
        fail("Xvfb did not start")
    environment = dict(os.environ, DISPLAY=":" + display, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("QT_QPA_PLATFORMTHEME", None)
    os.environ["DISPLAY"] = ":" + display
    server = subprocess.Popen([program, "--start"], env=environment)
    try:
        wait_find("push button", "Stop Server")
        print("window shown", flush=True)

        menu_command("ZeltoServer", "Export…")
        choose_file(export_path, "Save")
        wait_for("the exported file", lambda: os.path.exists(export_path))
        print("exported", flush=True)

        menu_command("ZeltoServer", "Import…")
        click(wait_find("push button", "Continue"))
        choose_file(import_path, "Open")
        wait_find("push button", "Stop Server")
        print("imported", flush=True)

        box = wait_find("check box", "Start ZeltoServer when I log in")
        click(box)
        wait_for("the box to be checked", lambda: box.getState().contains(pyatspi.STATE_CHECKED))
        print("launch at login on", flush=True)

        menu_command("ZeltoServer", "Quit ZeltoServer")
        question = wait_for("the quit question",
                            lambda: showing_windows_named("Quit ZeltoServer?"))[0]
        click(wait_for("the Yes button", lambda: find(question, "push button", "Yes")))
        # One question only: once it has gone, the program ends without asking again.
        end = time.time() + TIMEOUT
        asked_again = False
        gone = False
        while server.poll() is None:
            if time.time() > end:
                fail("the program did not quit")
            showing = showing_windows_named("Quit ZeltoServer?")
            gone = gone or not showing
            asked_again = asked_again or (gone and bool(showing))
            time.sleep(0.05)
        if asked_again:
            fail("the quit question came a second time")
        print("exit %d" % server.returncode, flush=True)
    finally:
        if server.poll() is None:
            server.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
