"""A selection owner that never answers, and the window manager's ping, through Xlib and ctypes.

    selection.py silent SELECTION   owns SELECTION (e.g. CLIPBOARD), prints "ready" and then
                                    ignores every request until it is killed
    selection.py drop WINDOW-ID X Y drags a file onto the window at root position X, Y by XDND,
                                    drops it, prints "dropped" and never hands over its data
    selection.py ping WINDOW-ID     sends _NET_WM_PING as a window manager does and prints the
                                    milliseconds until the answer; exit code 1 after 10 s without
"""
import ctypes
import ctypes.util
import select
import sys
import time

ClientMessage = 33
StructureNotifyMask = 1 << 17


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def _library():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XCreateSimpleWindow.restype = ctypes.c_ulong
    lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                        ctypes.c_ulong]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    lib.XGetSelectionOwner.restype = ctypes.c_ulong
    lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    lib.XPending.argtypes = [ctypes.c_void_p]
    lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    return lib


def silent(name):
    lib = _library()
    display = lib.XOpenDisplay(None)
    window = lib.XCreateSimpleWindow(display, lib.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    selection = lib.XInternAtom(display, name.encode(), 0)
    lib.XSetSelectionOwner(display, selection, window, 0)
    lib.XFlush(display)
    if lib.XGetSelectionOwner(display, selection) != window:
        sys.exit("could not own " + name)
    print("ready", flush=True)
    event = XEvent()
    while True:
        lib.XNextEvent(display, ctypes.byref(event))


def _client_message(lib, display, window, kind, data):
    event = XEvent()
    event.xclient.type = ClientMessage
    event.xclient.window = window
    event.xclient.message_type = lib.XInternAtom(display, kind, 0)
    event.xclient.format = 32
    for i, value in enumerate(data):
        event.xclient.l[i] = value
    lib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    lib.XFlush(display)


def _await_message(lib, display, kind, seconds):
    wanted = lib.XInternAtom(display, kind, 0)
    event = XEvent()
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        while lib.XPending(display):
            lib.XNextEvent(display, ctypes.byref(event))
            if event.type == ClientMessage and event.xclient.message_type == wanted:
                return event.xclient
        select.select([lib.XConnectionNumber(display)], [], [], 0.05)
    return None


def drop(target, x, y):
    lib = _library()
    display = lib.XOpenDisplay(None)
    source = lib.XCreateSimpleWindow(display, lib.XDefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)
    lib.XSetSelectionOwner(display, lib.XInternAtom(display, b"XdndSelection", 0), source, 0)
    uri_list = lib.XInternAtom(display, b"text/uri-list", 0)
    _client_message(lib, display, target, b"XdndEnter", [source, 5 << 24, uri_list, 0, 0])
    copy = lib.XInternAtom(display, b"XdndActionCopy", 0)
    _client_message(lib, display, target, b"XdndPosition", [source, 0, (x << 16) | y, 0, copy])
    status = _await_message(lib, display, b"XdndStatus", 10)
    if status is None or not status.l[1] & 1:
        sys.exit("the window did not accept the drag")
    _client_message(lib, display, target, b"XdndDrop", [source, 0, 0, 0, 0])
    print("dropped", flush=True)
    event = XEvent()
    while True:
        lib.XNextEvent(display, ctypes.byref(event))


def ping(window):
    lib = _library()
    display = lib.XOpenDisplay(None)
    root = lib.XDefaultRootWindow(display)
    lib.XSelectInput(display, root, StructureNotifyMask)
    ping_atom = lib.XInternAtom(display, b"_NET_WM_PING", 0)
    event = XEvent()
    event.xclient.type = ClientMessage
    event.xclient.window = window
    event.xclient.message_type = lib.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.l[0] = ping_atom
    event.xclient.l[1] = 0
    event.xclient.l[2] = window
    start = time.monotonic()
    lib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    lib.XFlush(display)
    answer = XEvent()
    while time.monotonic() - start < 10:
        while lib.XPending(display):
            lib.XNextEvent(display, ctypes.byref(answer))
            reply = answer.xclient
            if answer.type == ClientMessage and reply.l[0] == ping_atom and reply.l[2] == window:
                print(round((time.monotonic() - start) * 1000))
                return
        select.select([lib.XConnectionNumber(display)], [], [], 0.05)
    sys.exit(1)


if __name__ == "__main__":
    if sys.argv[1] == "silent":
        silent(sys.argv[2])
    elif sys.argv[1] == "drop":
        drop(int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4]))
    else:
        ping(int(sys.argv[2], 0))
