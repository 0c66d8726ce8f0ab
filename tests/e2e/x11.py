"""The Xlib calls of the real-window tests, through ctypes: the screen read a rectangle at a time
and a window asked to close as a window manager asks.

    x11.py close WINDOW-ID
"""
import ctypes
import ctypes.util
import sys

ZPixmap = 2
AllPlanes = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
ClientMessage = 33


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def _library():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XGetImage.restype = ctypes.c_void_p
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XGetPixel.restype = ctypes.c_ulong
    lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    lib.XDestroyImage.argtypes = [ctypes.c_void_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


class Display:
    """The connection to $DISPLAY."""

    def __init__(self):
        self.lib = _library()
        self.display = self.lib.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open display")
        self.root = self.lib.XDefaultRootWindow(self.display)

    def close(self):
        self.lib.XCloseDisplay(self.display)

    def pixels(self, left, top, width, height):
        """The screen's pixels in the rectangle, row by row, as one XGetImage reads them."""
        image = self.lib.XGetImage(self.display, self.root, left, top, width, height, AllPlanes, ZPixmap)
        pixels = [self.lib.XGetPixel(image, i, j) for j in range(height) for i in range(width)]
        self.lib.XDestroyImage(image)
        return pixels

    def ask_to_close(self, window):
        """A WM_DELETE_WINDOW client message, as a title bar's close button sends."""
        event = XEvent()
        event.xclient.type = ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.lib.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.l[0] = self.lib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        event.xclient.l[1] = 0  # CurrentTime
        self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XFlush(self.display)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "close":
        sys.exit(__doc__)
    display = Display()
    display.ask_to_close(int(sys.argv[2], 0))
    display.close()


if __name__ == "__main__":
    main()
