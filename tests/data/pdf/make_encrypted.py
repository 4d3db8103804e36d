#!/usr/bin/env python3
"""Writes the RC4-encrypted test documents of this folder.

The keys are made with hashlib's MD5 and a plain RC4, independently of the
engine's own code: rc4-r2-40.pdf (V 1, R 2, 40-bit key, user password
"user", owner password "owner") and rc4-r3-128.pdf (V 2, R 3, 128-bit key,
empty user password, owner password "boss"), and rc4-r3-long-password.pdf
(as the second, with the 32-byte user password
"abcdefghijklmnopqrstuvwxyz012345"). Each holds one page whose
content stream and a string of the catalog are encrypted.
"""
import hashlib
import struct

PAD = bytes([0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56,
             0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80,
             0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A])
ID = bytes(range(16))
P = -44


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 255])
    return bytes(out)


def pad(pw):
    return (pw + PAD)[:32]


def owner_entry(owner, user, r, n):
    h = hashlib.md5(pad(owner)).digest()
    if r >= 3:
        for _ in range(50):
            h = hashlib.md5(h).digest()
    key = h[:n]
    o = rc4(key, pad(user))
    if r >= 3:
        for i in range(1, 20):
            o = rc4(bytes(k ^ i for k in key), o)
    return o


def file_key(user, o, r, n):
    h = hashlib.md5(pad(user) + o + struct.pack('<i', P) + ID).digest()
    if r >= 3:
        for _ in range(50):
            h = hashlib.md5(h[:n]).digest()
    return h[:n]


def user_entry(key, r):
    if r == 2:
        return rc4(key, PAD)
    u = rc4(key, hashlib.md5(PAD + ID).digest())
    for i in range(1, 20):
        u = rc4(bytes(k ^ i for k in key), u)
    return u + bytes(16)


def object_key(key, num, gen):
    h = hashlib.md5(key + struct.pack('<i', num)[:3] + struct.pack('<i', gen)[:2]).digest()
    return h[:min(len(key) + 5, 16)]


def hexstr(b):
    return b'<' + b.hex().encode() + b'>'


def write(path, v, r, bits, owner, user):
    n = bits // 8
    o = owner_entry(owner, user, r, n)
    key = file_key(user, o, r, n)
    u = user_entry(key, r)
    content = b'BT /F1 12 Tf 72 720 Td (Secret page) Tj ET'
    objs = {
        1: b'<< /Type /Catalog /Pages 2 0 R /Title ' + hexstr(rc4(object_key(key, 1, 0), b'Encrypted title')) + b' >>',
        2: b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        3: b'<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>',
        4: None,
        5: (b'<< /Filter /Standard /V %d /R %d /Length %d /O ' % (v, r, bits)) + hexstr(o) +
           b' /U ' + hexstr(u) + (b' /P %d >>' % P),
    }
    data = rc4(object_key(key, 4, 0), content)
    objs[4] = b'<< /Length %d >>\nstream\n' % len(data) + data + b'\nendstream'
    out = bytearray(b'%PDF-1.4\n%\xe2\xe3\xcf\xd3\n')
    offsets = {}
    for num in sorted(objs):
        offsets[num] = len(out)
        out += b'%d 0 obj\n' % num + objs[num] + b'\nendobj\n'
    xref = len(out)
    out += b'xref\n0 6\n0000000000 65535 f \n'
    for num in range(1, 6):
        out += b'%010d 00000 n \n' % offsets[num]
    out += b'trailer\n<< /Size 6 /Root 1 0 R /Encrypt 5 0 R /ID [' + hexstr(ID) + hexstr(ID) + b'] >>\n'
    out += b'startxref\n%d\n%%%%EOF\n' % xref
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    write(os.path.join(here, 'rc4-r2-40.pdf'), 1, 2, 40, b'owner', b'user')
    write(os.path.join(here, 'rc4-r3-128.pdf'), 2, 3, 128, b'boss', b'')
    write(os.path.join(here, 'rc4-r3-long-password.pdf'), 2, 3, 128, b'boss',
          b'abcdefghijklmnopqrstuvwxyz012345')
