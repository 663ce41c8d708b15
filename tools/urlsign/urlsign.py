#!/usr/bin/env python3
"""Makes a signed, enciphered address file ("Data/URLs.dat") for the program.

usage: urlsign.py KEYFILE ITEMS OUT [START MULTIPLIER ADDEND]

KEYFILE holds "Exponent=", "Modulus=" and "PrivateExponent=" lines, each a
number in the program's big-number text (six bits a character of the
standard base-64 alphabet, most significant first). The private exponent of
the program's own key is never kept in the repository; tests/data/shell has a
test pair. ITEMS is the Name=Value text. The cipher constants default to the
program's built-in ones (0x5A17, 0x6F3B, 0x2C49).
"""

import base64
import sys

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def big_number(text):
    bits, count, out = 0, 0, bytearray()
    for c in text:
        if c not in ALPHABET:
            continue
        bits = (bits << 6) | ALPHABET.index(c)
        count += 6
        if count >= 8:
            count -= 8
            out.append((bits >> count) & 0xFF)
    return int.from_bytes(out, "big")


def encipher(plain, start, multiplier, addend):
    state, out = start, bytearray()
    for b in plain:
        c = b ^ (state >> 8)
        out.append(c)
        state = ((c + state) * multiplier + addend) & 0xFFFF
    return bytes(out)


def main(argv):
    if len(argv) not in (4, 7):
        sys.exit(__doc__)
    key = {}
    with open(argv[1], encoding="ascii") as f:
        for line in f:
            name, _, value = line.strip().partition("=")
            key[name] = value
    n = big_number(key["Modulus"])
    d = big_number(key["PrivateExponent"])
    constants = [int(v, 0) for v in argv[4:7]] or [0x5A17, 0x6F3B, 0x2C49]
    with open(argv[2], "rb") as f:
        payload = encipher(f.read(), *constants)
    m = int.from_bytes(payload, "big") % n
    s = pow(m, d, n)
    signature = s.to_bytes(max(1, (s.bit_length() + 7) // 8), "big")
    body = base64.b64encode(payload).decode()
    lines = [base64.b64encode(signature).decode()] + [body[i:i + 76] for i in range(0, len(body), 76)]
    with open(argv[3], "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
