#!/usr/bin/env python3
"""Writes the keyboard's click sound: 15 ms of a quickly fading 3 kHz tone, 16-bit mono."""
import math
import struct
import sys
import wave

RATE = 44100


def samples():
    length = int(RATE * 0.015)
    for i in range(length):
        t = i / RATE
        envelope = math.exp(-t * 450)
        tone = math.sin(2 * math.pi * 3000 * t) * 0.6 + math.sin(2 * math.pi * 1100 * t) * 0.4
        yield int(max(-1.0, min(1.0, tone * envelope)) * 0.7 * 32767)


def main(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/sounds/click.wav")
