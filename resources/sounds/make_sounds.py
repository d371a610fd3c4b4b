#!/usr/bin/env python3
"""Writes the program's three sounds (Success.wav, Fail.wav, Error.wav) beside this script.

Each is a few soft sine tones with short fades, 22050 Hz, 16-bit mono PCM, followed by a pause
so that a looping alarm sounds like one. Run it again after changing a tone; commit the output.
"""
import math
import os
import struct
import wave

RATE = 22050
FADE_S = 0.012  # attack and release, long enough to avoid clicks

# (frequency in Hz, duration in s); a frequency of 0 is a pause.
SOUNDS = {
    "Success.wav": [(784, 0.12), (0, 0.03), (1175, 0.22), (0, 0.35)],
    "Fail.wav": [(659, 0.20), (0, 0.04), (440, 0.32), (0, 0.35)],
    "Error.wav": [(330, 0.09), (0, 0.06), (330, 0.09), (0, 0.08)],
}


def tone(frequency, seconds):
    count = int(RATE * seconds)
    fade = int(RATE * FADE_S)
    for i in range(count):
        if frequency == 0:
            yield 0.0
            continue
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        t = i / RATE
        # A little of the second and third harmonic makes it sound less like a test signal.
        value = (math.sin(2 * math.pi * frequency * t)
                 + 0.25 * math.sin(4 * math.pi * frequency * t)
                 + 0.1 * math.sin(6 * math.pi * frequency * t)) / 1.35
        yield 0.5 * envelope * value


def write(name, notes):
    samples = [s for frequency, seconds in notes for s in tone(frequency, seconds)]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))


if __name__ == "__main__":
    for name, notes in SOUNDS.items():
        write(name, notes)
