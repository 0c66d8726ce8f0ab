"""Looks into and closes the installed program's window for deb_install_test.sh.

  installed_window.py registry           start the accessibility bus of this D-Bus session
  installed_window.py memo PID FILE      wait until a text field of PID shows FILE's text
  installed_window.py close WINDOW-ID    ask the window to close, as a title bar's close button does
"""

import ctypes
import sys
import time


def decoded(path):
    data = open(path, "rb").read()
    for bom, codec in ((b"\xef\xbb\xbf", "utf-8"), (b"\xff\xfe", "utf-16-le"), (b"\xfe\xff", "utf-16-be")):
        if data.startswith(bom):
            return data[len(bom):].decode(codec)
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp1250")


def one_line_breaks(text):
    return text.replace("\r\n", "\n").replace("\r", "\n")


def texts_of(node):
    try:
        yield node.queryText().getText(0, -1)
    except Exception:
        pass
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from texts_of(child)


def memo(pid, path):
    import pyatspi

    expected = one_line_breaks(decoded(path))
    seen = []
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.get_process_id() != pid:
                continue
            seen = [one_line_breaks(t) for t in texts_of(app)]
            # The memo adds no line of its own after the file's last line break.
            if any(t == expected or t == expected.removesuffix("\n") for t in seen):
                print(f"a text field shows {path} ({len(expected)} characters)")
                return 0
        time.sleep(0.2)
    print(f"no text field of process {pid} shows {path}; their beginnings:")
    for t in seen:
        print("   ", repr(t[:70]))
    return 1


def registry():
    import pyatspi

    pyatspi.Registry.getDesktop(0).childCount
    return 0


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def close(window):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open the X display")
        return 1
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "registry":
        sys.exit(registry())
    if command == "memo":
        sys.exit(memo(int(args[0]), args[1]))
    if command == "close":
        sys.exit(close(int(args[0], 0)))
    sys.exit(__doc__)
