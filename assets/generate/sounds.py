"""The launcher's two wave sounds, synthesised: a short tick for tab clicks and a two-note chime
before a tool starts. Both are short, since the launcher plays them synchronously."""
import math
import struct

RATE = 22050


def wave_bytes(samples):
    """16-bit mono PCM in a RIFF WAVE container; samples are floats in -1..1."""
    data = b''.join(struct.pack('<h', int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
    fmt = struct.pack('<HHIIHH', 1, 1, RATE, RATE * 2, 2, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    return b'RIFF' + struct.pack('<I', len(body)) + body


def click():
    n = int(RATE * 0.035)
    out = []
    seed = 12345
    for i in range(n):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF  # a fixed noise sequence
        noise = seed / float(0x3FFFFFFF) - 1.0
        t = i / RATE
        envelope = math.exp(-t * 220.0)
        out.append(0.55 * envelope * (0.6 * math.sin(2 * math.pi * 2400 * t) + 0.4 * noise))
    return out


def chime():
    n = int(RATE * 0.42)
    notes = [(0.0, 659.26), (0.09, 987.77)]  # E5 then B5
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for start, freq in notes:
            if t < start:
                continue
            u = t - start
            attack = min(1.0, u / 0.004)
            decay = math.exp(-u * 7.5)
            v += attack * decay * (math.sin(2 * math.pi * freq * u) + 0.3 * math.sin(2 * math.pi * 2 * freq * u)
                                   + 0.12 * math.sin(2 * math.pi * 3 * freq * u))
        out.append(0.32 * v)
    fade = int(RATE * 0.02)
    for i in range(fade):
        out[n - 1 - i] *= i / fade
    return out
