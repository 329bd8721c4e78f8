"""Sends one raw request, read from standard input, to host and port from the source address.

With "reply", prints the answer's status line (or NONE when the connection gave none) and then its body;
with "send", closes as soon as the bytes are out and prints SENT.
"""
import socket
import sys


def complete(reply):
    """True once the headers and as much body as they announce have come."""
    head, found, body = reply.partition(b"\r\n\r\n")
    if not found:
        return False
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            return len(body) >= int(value.strip())
    return False


def main():
    host, port, source, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    data = sys.stdin.buffer.read()
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.settimeout(30)
    sock.bind((source, 0))
    reply = b""
    try:
        sock.connect((host, port))
        sock.sendall(data)
        if mode == "send":
            print("SENT")
            return
        while not complete(reply):
            chunk = sock.recv(65536)
            if not chunk:
                break
            reply += chunk
    except OSError:
        pass
    finally:
        sock.close()
    head, _, body = reply.partition(b"\r\n\r\n")
    print(head.split(b"\r\n", 1)[0].decode("latin-1") if reply else "NONE")
    print(body.decode("latin-1"))


if __name__ == "__main__":
    main()
