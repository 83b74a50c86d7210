#!/usr/bin/env python3
"""relay.py TARGET_PORT FREEZE_FILE: a stand-in server in front of 127.0.0.1:TARGET_PORT.

Prints the port it listens on (127.0.0.1), then passes bytes both ways for every connection until
FREEZE_FILE appears or SIGUSR1 comes, and prints "frozen". From then on it passes nothing and closes
nothing: every socket stays open, so a client waits as on a server that stopped answering.
Connections that come while frozen are accepted and held. Ends when the shell that started it
does, or after ten minutes.
"""
import os
import select
import signal
import socket
import sys
import time

target = ("127.0.0.1", int(sys.argv[1]))
freeze_file = sys.argv[2]
parent = os.getppid()
end = time.monotonic() + 600

frozen = False
said_frozen = False


def freeze(*_):
    global frozen
    frozen = True


signal.signal(signal.SIGUSR1, freeze)

listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
print(listener.getsockname()[1], flush=True)

peer = {}  # each passing socket and the one its bytes go to
held = []  # everything, so that nothing is closed once frozen


def drop(s):
    other = peer.pop(s, None)
    if other is not None:
        peer.pop(other, None)
        other.close()
    s.close()


while time.monotonic() < end and os.getppid() == parent:
    if not frozen and os.path.exists(freeze_file):
        frozen = True
    if frozen and not said_frozen:
        said_frozen = True
        print("frozen", flush=True)
    watched = [listener] if frozen else [listener, *peer]
    try:
        readable, _, _ = select.select(watched, [], [], 0.1)
    except InterruptedError:
        continue
    for s in readable:
        if s is listener:
            client, _ = listener.accept()
            held.append(client)
            if not frozen:
                upstream = socket.create_connection(target)
                held.append(upstream)
                peer[client], peer[upstream] = upstream, client
            continue
        if frozen:
            break
        if s not in peer:  # its other end closed earlier in this round
            continue
        try:
            data = s.recv(65536)
        except OSError:
            data = b""
        if not data:
            drop(s)
            continue
        # Blocking: both ends read what they are sent while the relay passes bytes.
        peer[s].sendall(data)
