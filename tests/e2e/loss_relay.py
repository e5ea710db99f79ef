#!/usr/bin/env python3
"""A UDP relay on 127.0.0.1 that loses a share of the datagrams each way (the kernel here
has no netem). The joiner connects to LISTEN_PORT; the relay forwards to the host's
HOST_PORT from a socket of its own and back. A seeded generator decides each loss; each
datagram that passes is held DELAY_MS first (each on its own time, so they do not queue
behind each other, as on a long line).

  loss_relay.py LISTEN_PORT HOST_PORT LOSS [SECONDS] [SEED] [DELAY_MS]

Ends after SECONDS (default 600); prints how many datagrams it passed and lost each way
when it ends (also on SIGTERM). Sends only to 127.0.0.1.
"""
import heapq
import random
import selectors
import signal
import socket
import sys
import time


def main():
    listen_port, host_port = int(sys.argv[1]), int(sys.argv[2])
    loss = float(sys.argv[3])
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 600
    rng = random.Random(int(sys.argv[5]) if len(sys.argv) > 5 else 1)
    delay = float(sys.argv[6]) / 1000 if len(sys.argv) > 6 else 0.0
    held = []  # (time due, order, socket, datagram, address)
    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind(("127.0.0.1", listen_port))
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    back.bind(("127.0.0.1", 0))
    host = ("127.0.0.1", host_port)
    client = None
    counts = {"to host": [0, 0], "to joiner": [0, 0]}  # passed, lost

    def report(*_):
        for way, (passed, lost) in counts.items():
            total = passed + lost
            share = 100.0 * lost / total if total else 0.0
            print(f"relay {way}: {passed} passed, {lost} lost ({share:.1f} %)", flush=True)
        sys.exit(0)

    signal.signal(signal.SIGTERM, report)
    sel = selectors.DefaultSelector()
    sel.register(front, selectors.EVENT_READ)
    sel.register(back, selectors.EVENT_READ)
    print(f"relay ready on 127.0.0.1:{listen_port}, loss {loss:.0%}", flush=True)
    end = time.monotonic() + seconds
    order = 0
    while time.monotonic() < end:
        now = time.monotonic()
        while held and held[0][0] <= now:
            _, _, out, data, to = heapq.heappop(held)
            out.sendto(data, to)
        wait = min(0.5, max(0.0, held[0][0] - now)) if held else 0.5
        for key, _ in sel.select(timeout=wait):
            data, sender = key.fileobj.recvfrom(4096)
            if key.fileobj is front:
                client, way, to, out = sender, "to host", host, back
            elif client is not None:
                way, to, out = "to joiner", client, front
            else:
                continue
            if rng.random() < loss:
                counts[way][1] += 1
                continue
            counts[way][0] += 1
            if delay > 0:
                order += 1
                heapq.heappush(held, (time.monotonic() + delay, order, out, data, to))
            else:
                out.sendto(data, to)
    report()


if __name__ == "__main__":
    main()
