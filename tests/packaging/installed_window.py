"""Looks into the installed program's window for deb_install_test.sh.

  installed_window.py registry           start the accessibility bus of this D-Bus session
  installed_window.py memo PID FILE      wait until a text field of PID shows FILE's text
"""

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


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "registry":
        sys.exit(registry())
    if command == "memo":
        sys.exit(memo(int(args[0]), args[1]))
    sys.exit(__doc__)
