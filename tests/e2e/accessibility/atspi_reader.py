#!/usr/bin/python3
"""Reads a running Lanorix through the accessibility bus (AT-SPI), as a screen reader does.

usage: atspi_reader.py PID ROWS

Finds the application of process PID and checks: the device list is a table with six column
headers and ROWS rows whose cells carry the device texts; the toolbar buttons are named; the
online pane reads its count; the Menu key on the list opens the context menu with the device
commands enabled for the selected row, and its first item active, so that one Enter runs it;
the IP settings dialog it opens shows three named fields with dotted addresses; what is typed
into the password prompt shows nowhere on the bus but as mask characters; a narrow
window's toolbar overflow button is named. Prints what it read; exits 0 when all holds, 1 with
the reasons when not. Keys are synthesized by the accessibility registry, as an on-screen
keyboard or a switch device would press them.
"""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)

HEADERS = ["Device Name", "IP Address", "Subnet Mask", "Gateway IP", "MAC", "Version"]
BUTTONS = ["Refresh", "Modify IP", "Modify MAC", "Web Browser", "Soft Reset",
           "Update Firmware", "About"]
BUTTON_ROLES = (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.PUSH_BUTTON_MENU,
                Atspi.Role.CHECK_BOX)
KEY_MENU = "Menu"
KEY_ESCAPE = "Escape"
KEY_RETURN = "Return"
PASSWORD = "Qz7#"
problems = []
shown = []  # objects that said they are now showing (pop-up menus are found only this way)
heard_text = []  # every text a text-changed or value event carried


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        problems.append(what)
    return ok


def pump():
    """Lets the events that arrived reach their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def on_event(event):
    if event.detail1 == 1:
        shown.append(event.source)


def on_text_event(event):
    try:
        data = event.any_data
    except Exception:  # no data the bindings can read
        data = None
    if isinstance(data, str):
        heard_text.append(data)


def wait_for(find, timeout=30.0):
    """Polls find() until it returns something, or None after timeout seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        pump()
        try:
            found = find()
        except Exception:  # the tree changes under us while it is read
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    """Every node below node, depth first; a table's cells are read through the table."""
    if node is None or depth > 14:
        return
    yield node
    if node.get_role() == Atspi.Role.TABLE:
        return
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def first(app, role, name=None):
    for node in walk(app):
        if node.get_role() == role and (name is None or node.get_name() == name):
            return node
    return None


def action(node, wanted):
    for i in range(node.get_n_actions()):
        if node.get_action_name(i) == wanted:
            return node.do_action(i)
    return False


def key(name):
    """Presses and releases a key, as the keyboard would. Straight through the X test
    extension: the registry's own synthesis lost keys against a slow (sanitizer) build."""
    subprocess.run(["xdotool", "key", name], check=False)


def read_table(app, rows):
    table = wait_for(lambda: (lambda t: t if t and t.get_n_rows() >= rows else None)(
        first(app, Atspi.Role.TABLE)))
    if not check(table is not None, f"a table with {rows} rows"):
        return None
    columns = table.get_n_columns()
    headers = [table.get_column_header(c).get_name() for c in range(columns)]
    print("  headers:", headers)
    check(headers == HEADERS, "column headers in display order")
    descriptions = [table.get_column_description(c) for c in range(columns)]
    check(descriptions == HEADERS, "column descriptions")
    check(table.get_n_rows() == rows, f"exactly {rows} rows")
    texts = []
    for r in range(table.get_n_rows()):
        cells = [table.get_accessible_at(r, c) for c in range(columns)]
        texts.append([cell.get_name() for cell in cells])
        print("  row", r, texts[-1])
        check(all(cell.get_role() == Atspi.Role.TABLE_CELL for cell in cells),
              f"row {r}: table cells")
    check(all(row[0] and row[1].count(".") == 3 and row[4].count("-") == 5 for row in texts),
          "every row has a name, a dotted IP address and a MAC address")
    return table


def read_toolbar(app):
    names = [n.get_name() for n in walk(app)
             if n.get_role() in (Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON)]
    print("  buttons:", names)
    for name in BUTTONS:
        check(name in names, f"toolbar button named {name!r}")


def read_status(app, rows):
    labels = [n.get_name() for n in walk(app) if n.get_role() == Atspi.Role.LABEL]
    print("  labels:", labels)
    check(f"Online : {rows}" in labels, "the online pane reads the count")


def popup_menu():
    for node in reversed(shown):
        try:
            if node.get_role() == Atspi.Role.POPUP_MENU and node.get_child_count() > 0:
                return node
        except Exception:  # gone again
            continue
    return None


def context_menu_from_keyboard(app, table):
    """The Menu key on the list: the context menu, then its first item from the keyboard."""
    table.add_row_selection(0)
    check(table.is_row_selected(0), "a row selected through the table")
    # The keyboard goes where the pointer is (no window manager): over the list, which
    # takes the focus.
    box = table.get_extents(Atspi.CoordType.SCREEN)
    check(table.grab_focus(), "the list takes the focus")
    # On a loaded machine a synthesized key can reach the window before the pointer's move
    # or the focus did; the key is pressed again then (with no menu open it only opens one).
    menu = None
    for _ in range(3):
        Atspi.generate_mouse_event(box.x + box.width // 2, box.y + box.height - 8, "abs")
        table.grab_focus()
        focused = wait_for(lambda: table.get_state_set().contains(Atspi.StateType.FOCUSED), 5)
        if not focused:
            # The window did not take the keyboard (no window manager hands it over): a click
            # on the selected row gives it, as it would a user.
            cell = table.get_accessible_at(0, 0).get_extents(Atspi.CoordType.SCREEN)
            Atspi.generate_mouse_event(cell.x + cell.width // 2, cell.y + cell.height // 2, "b1c")
            wait_for(lambda: table.get_state_set().contains(Atspi.StateType.FOCUSED), 5)
        del shown[:]
        key(KEY_MENU)
        menu = wait_for(popup_menu, 10)
        if menu is not None:
            break
    if not check(menu is not None, "the Menu key opens the context menu"):
        return False
    items = [menu.get_child_at_index(i) for i in range(menu.get_child_count())]
    states = {i.get_name(): i.get_state_set().contains(Atspi.StateType.ENABLED)
              for i in items if i is not None and i.get_name()}
    print("  menu:", states)
    check(list(states)[:5] == ["Modify IP", "Modify MAC", "Web Browser", "Soft Reset",
                               "Update Firmware"], "the device commands first")
    check(all(states[name] for name in list(states)[:5]),
          "device commands enabled for the selected row")
    # The first item is active: one Enter runs Modify IP.
    key(KEY_RETURN)
    return True


def ip_dialog(app):
    """The IP settings dialog that Modify IP opened: three named fields, then Cancel."""
    dialog = wait_for(lambda: first(app, Atspi.Role.DIALOG), 10)
    if not check(dialog is not None, "Modify IP from the menu opens the IP settings dialog"):
        return
    fields = wait_for(lambda: [n for n in walk(dialog) if n.get_role() in
                               (Atspi.Role.TEXT, Atspi.Role.ENTRY)] or None, 10) or []
    read = {f.get_name(): f.get_text(0, f.get_character_count()) for f in fields}
    print("  fields:", read)
    for name in ("Input IP Address", "Input Subnet Mask", "Input Gateway IP"):
        value = read.get(name, "")
        check(value.count(".") == 3, f"field {name!r} holds a dotted address")
    check(len(fields) == 3, "three fields, not their parts")
    cancel = first(dialog, Atspi.Role.PUSH_BUTTON, "Cancel")
    check(cancel is not None and action(cancel, "Press"), "Cancel pressed")
    check(wait_for(lambda: True if first(app, Atspi.Role.DIALOG) is None else None, 10),
          "the dialog closes")


def password_prompt(app, table):
    """Soft Reset from the context menu asks for the password: what is typed there reaches no
    client of the bus, neither in the field's text or value nor in its events."""
    del shown[:]
    table.grab_focus()
    key(KEY_MENU)
    if not check(wait_for(popup_menu, 10) is not None, "the Menu key opens the menu again"):
        return
    for _ in range(3):
        key("Down")
    key(KEY_RETURN)
    dialog = wait_for(lambda: first(app, Atspi.Role.DIALOG), 10)
    if not check(dialog is not None, "Soft Reset asks for the password"):
        return
    field = wait_for(lambda: first(dialog, Atspi.Role.PASSWORD_TEXT), 10)
    if not check(field is not None, "the password field is a password text"):
        key(KEY_ESCAPE)
        return
    del heard_text[:]
    subprocess.run(["xdotool", "type", "--delay", "50", PASSWORD], check=False)
    typed = wait_for(lambda: field.get_character_count() >= len(PASSWORD) or None, 10)
    check(typed is not None, "the keys reached the password field")
    text = field.get_text(0, -1)
    value = ""
    try:
        value = field.get_value_iface().get_text() if field.get_value_iface() else ""
    except Exception:  # no value interface: nothing to read there
        value = ""
    pump()
    print("  password field reads:", repr(text), "value:", repr(value),
          "events:", [repr(t) for t in heard_text])
    everything = text + value + field.get_name() + "".join(heard_text)
    check(not any(c in everything for c in PASSWORD),
          "no typed character in the field's text, value, name or events")
    check(len(text) == len(PASSWORD), "the field tells how many characters were typed")
    key(KEY_ESCAPE)
    check(wait_for(lambda: True if first(app, Atspi.Role.DIALOG) is None else None, 10),
          "Escape closes the password prompt")


def narrow_toolbar(app, pid):
    """A window too narrow for every toolbar button: the overflow button shows, named."""
    windows = subprocess.run(["xdotool", "search", "--pid", str(pid)], capture_output=True,
                             text=True, check=False).stdout.split()
    for window in windows:
        subprocess.run(["xdotool", "windowsize", window, "250", "400"], check=False)

    def buttons():
        return [n for n in walk(app) if n.get_role() in BUTTON_ROLES
                and n.get_state_set().contains(Atspi.StateType.SHOWING)]
    more = wait_for(lambda: [b for b in buttons() if b.get_name() == "More Tools"], 10)
    print("  buttons shown:", [b.get_name() for b in buttons()])
    check(bool(more), "a narrow window's toolbar overflow button is named")
    check(all(b.get_name() for b in buttons()), "no button shown without a name")


def main():
    pid, rows = int(sys.argv[1]), int(sys.argv[2])
    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:showing")
    text_listener = Atspi.EventListener.new(on_text_event)
    text_listener.register("object:text-changed")
    text_listener.register("object:property-change:accessible-value")
    text_listener.register("object:property-change:accessible-name")
    app = wait_for(lambda: application(pid), 60)
    if not check(app is not None, f"application of process {pid} on the accessibility bus"):
        return 1
    print("  application:", app.get_name())
    table = read_table(app, rows)
    read_toolbar(app)
    read_status(app, rows)
    if table is not None and context_menu_from_keyboard(app, table):
        ip_dialog(app)
        password_prompt(app, table)
    narrow_toolbar(app, pid)
    print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
