#!/usr/bin/env python3
"""close_request.py WINDOW: asks the window to close as its close box does under a window manager.

No window manager runs on the test display, so nothing draws a close box. A click on one makes the
manager send the window's client a WM_PROTOCOLS message carrying WM_DELETE_WINDOW (ICCCM 4.2.8.1);
this sends the same message. It is a request the program may answer or refuse, unlike xdotool's
windowclose (which destroys the window) and windowkill (which cuts the client's connection).
"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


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


class XEvent(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
CURRENT_TIME = 0
NO_EVENT_MASK = 0

window = int(sys.argv[1], 0)
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("close_request: cannot open the display")
event = XEvent()
event.client.type = CLIENT_MESSAGE
event.client.window = window
event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
event.client.format = 32
event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
event.client.data[1] = CURRENT_TIME
if not x11.XSendEvent(display, window, False, NO_EVENT_MASK, ctypes.byref(event)):
    sys.exit("close_request: the event could not be sent")
x11.XFlush(display)
x11.XCloseDisplay(display)
