#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target: what the desktops we test against really send, encoded as the
targets' decoders (libFuzzer's FuzzedDataProvider) read it. Run it after changing a decoder:
    tests/fuzz/make_seeds.py
Regression inputs that a fuzzer found sit beside the seeds under their own names; this leaves them alone."""
import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


class Input:
    """Bytes as FuzzedDataProvider takes them: whole integers from the end, byte strings from the front."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order the provider reads them

    def int(self, value, low, high):
        span, offset = high - low, value - low
        assert 0 <= offset <= span
        count = (span.bit_length() + 7) // 8
        self.back += offset.to_bytes(count, "big") if count else b""
        return self

    def bool(self, value):
        return self.int(int(value), 0, 255)

    def pick(self, index, count):
        return self.int(index, 0, count - 1)

    def i16(self, value):
        return self.int(value, -(1 << 15), (1 << 15) - 1)

    def u16(self, value):
        return self.int(value, 0, 0xFFFF)

    def u32(self, value):
        return self.int(value, 0, 0xFFFFFFFF)

    def i32(self, value):
        return self.int(value, -(1 << 31), (1 << 31) - 1)

    def string(self, text):  # ConsumeRandomLengthString: a backslash doubled, a lone one ends the string
        self.front += text.encode().replace(b"\\", b"\\\\") + b"\\n"
        return self

    def raw(self, data):
        self.front += data
        return self

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data.bytes() if isinstance(data, Input) else data)


def x11_readers():
    XA_WINDOW, XA_VISUALID = 33, 32
    # _NET_SUPPORTING_WM_CHECK as openbox sets it, and tint2's _NET_SYSTEM_TRAY_VISUAL (its ARGB visual).
    for name, type_index, item in (("wm-check", 0, 0x600008), ("tray-visual", 1, 0x5F)):
        write("x11_readers", name,
              Input().pick(0, 6).pick(type_index, 5).pick(2, 3).int(1, 0, 64).raw(item.to_bytes(8, "little")))
    # A MANAGER message from trayer at start: time, the tray selection, the host's window (the window and the
    # message type each come after a number the decoder offers in place of the known ones).
    message = Input().pick(1, 6).u32(0).pick(0, 3).u32(0).pick(0, 3).pick(2, 3)
    for item in (0x1B4E3A2, 332, 0x1000003, 0, 0):
        message.u32(item)
    write("x11_readers", "manager", message)
    # xfwm4 takes the window in: a reparent into its frame, its synthetic configure at the requested place,
    # the real one relative to the frame.
    placements = Input().pick(2, 6).bool(True).int(1024, 1, 0xFFFF).int(768, 1, 0xFFFF)
    placements.i16(407).i16(261).int(210, 1, 4096).int(277, 1, 4096)
    placements.pick(1, 3).int(3, 0, 16).int(2, 0, 16).u32(0).pick(1, 3).i16(0).i16(0)
    placements.pick(0, 3).int(4, 0, 16).int(2, 0, 16).bool(True).i16(407).i16(261).u16(210).u16(277)
    placements.pick(0, 3).int(5, 0, 16).int(2, 0, 16).bool(False).i16(4).i16(27).u16(210).u16(277)
    write("x11_readers", "xfwm4-placement", placements)
    # The exposures of the shaped main window: one per shape rectangle.
    exposes = Input().pick(3, 6)
    for x, y, w, h, count in ((4, 0, 202, 1, 3), (2, 1, 206, 2, 2), (1, 3, 208, 270, 1), (0, 273, 210, 4, 0)):
        exposes.u16(x).u16(y).u16(w).u16(h).int(count, 0, 3)
    write("x11_readers", "shaped-exposes", exposes)
    # Two monitors as RandR lists them: a 1280 x 1024 beside the primary 1920 x 1080.
    monitors = Input().pick(4, 6).int(2, 0, 16)
    for primary, x, y, w, h in ((False, 0, 56, 1280, 1024), (True, 1280, 0, 1920, 1080)):
        monitors.bool(primary).i16(x).i16(y).u16(w).u16(h)
    write("x11_readers", "two-monitors", monitors)
    # The sizes trayer, tint2 and the Xfce panel give the icon window, and a greedy host's.
    sizes = Input().pick(5, 6)
    for w, h in ((24, 24), (22, 22), (36, 26), (32767, 32767)):
        sizes.int(w, 1, 0xFFFF).int(h, 1, 0xFFFF)
    write("x11_readers", "tray-icon-sizes", sizes)


def session_scale():
    gnome = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\nXft.hintstyle:\thintslight\nXft.rgba:\trgb\n"
    write("session_scale", "gnome-192", Input().bool(False).string("").raw(gnome.encode()))
    write("session_scale", "kde-144", Input().bool(False).string("").raw(b"Xcursor.size: 24\nXft.dpi: 144\n"))
    write("session_scale", "xfce-96", Input().bool(False).string("").raw(b"Xft.dpi:\t96\n"))
    write("session_scale", "gdk-scale-2", Input().bool(True).string("2").raw(b"Xft.dpi:\t96\n"))


def command_line():
    for name, args in (("none", b""), ("help", b"--help"), ("version", b"--version"),
                       ("two", b"--help\0--version"), ("unknown", b"--display=:1")):
        write("command_line", name, args)


def tray_menu():
    def name(request, text):  # a name of the decoder's vocabulary, by its index
        return request.bool(False).pick(text, 14)

    # GNOME's AppIndicator extension: the whole layout, then the labels of the first items.
    gnome = Input().int(1, 0, 7).bool(True).int(0, -2, 48).i32(-1).int(0, 0, 40)
    gnome.int(2, 0, 7).int(2, 0, 40)
    name(gnome, 0)
    name(gnome, 1)
    gnome.int(4, 0, 40)
    for item in (1, 2, 3, 4):
        gnome.bool(True).int(item, -2, 48)
    write("tray_menu", "gnome-layout", gnome)
    # Xfce's panel: opens the menu, clicks an item with its timestamp, reads a check mark.
    xfce = Input().int(5, 0, 7).int(1, 0, 40).bool(True).int(0, -2, 48)
    xfce.int(4, 0, 7).bool(True).int(5, -2, 48)
    name(xfce, 8).u32(0x2A1F3C)
    xfce.int(3, 0, 7).bool(True).int(7, -2, 48)
    name(xfce, 5)
    write("tray_menu", "xfce-click", xfce)
    # KDE's panel: a context-menu click at the tray's corner of a 1920 x 1080 screen, and its watcher's list.
    kde = Input().int(6, 0, 7).i32(1890).i32(1060).i16(0).i16(0).u16(1920).u16(1080)
    kde.int(7, 0, 7).bool(True).string(":1.42/StatusNotifierItem")
    name(kde, 12)
    write("tray_menu", "kde-context-menu", kde)


def program():
    PRESS, RELEASE, MOVE, KEY, TRAY, CLOSE_MAIN, CLOSE_DIALOG, COMMAND, WAIT = range(9)
    MANAGER_MOVE, MANAGER_RESIZE, MONITORS = 12, 13, 14
    CELL, BUTTON, WINDOW, MENU, DIALOG, SCREEN = range(6)
    last = MONITORS

    def click(events, target, a, b=0, button=1):
        for kind in (PRESS, RELEASE):
            events.int(kind, 0, last).int(target, 0, SCREEN).int(button, 1, 3)
            events.int(a, 0, 99) if target in (CELL, BUTTON) else events.int(a, -100, 1100)
            events.int(b, -100, 1100)

    def wait(events, ms):
        events.int(WAIT, 0, last).int(ms, 0, 5000)

    # A game begun and a few tiles slid while the clock runs.
    game = Input()
    wait(game, 1000)
    click(game, BUTTON, 0)
    for cell in (11, 14, 15, 10, 9):
        click(game, CELL, cell)
        wait(game, 150)
    wait(game, 3000)
    write("program", "play", game)
    # The menu by a right click, a board size chosen in it, and the About box opened and closed.
    menu = Input()
    wait(menu, 1000)
    click(menu, WINDOW, 500, 500, button=3)
    wait(menu, 100)
    click(menu, MENU, 500, 300)
    menu.int(COMMAND, 0, last).int(18, 0, 255)  # the 5 x 5 board
    wait(menu, 1000)
    click(menu, BUTTON, 1)
    wait(menu, 100)
    menu.int(CLOSE_DIALOG, 0, last)
    write("program", "menu-and-about", menu)
    # The window manager moves the window to the second monitor, which then goes away.
    desk = Input()
    wait(desk, 1000)
    desk.int(MONITORS, 0, last).int(1, 0, 255)
    desk.int(MANAGER_MOVE, 0, last).int(700, -100, 1100).int(200, -100, 1100)
    wait(desk, 500)
    desk.int(MONITORS, 0, last).int(0, 0, 255)
    wait(desk, 1000)
    write("program", "monitors", desk)
    # A tiling window manager sizes the window to half the screen, and the program picks a new board.
    tiling = Input()
    wait(tiling, 1000)
    tiling.int(MANAGER_RESIZE, 0, last).int(500, -100, 1100).int(1000, -100, 1100)
    wait(tiling, 100)
    tiling.int(COMMAND, 0, last).int(19, 0, 255)  # the 6 x 6 board
    wait(tiling, 1000)
    write("program", "tiling", tiling)
    # Found by the fuzzer: forty pattern commands on the large window, each a full repaint, took one input
    # past its second; the target now plays the first few.
    patterns = Input()
    wait(patterns, 1000)
    patterns.int(COMMAND, 0, last).int(16, 0, 255)  # the large window
    for _ in range(40):
        patterns.int(COMMAND, 0, last).int(13, 0, 255)  # the pattern of step 19
    write("program", "many-commands", patterns)


if __name__ == "__main__":
    for make in (x11_readers, session_scale, command_line, tray_menu, program):
        make()
