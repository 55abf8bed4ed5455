#!/usr/bin/env python3
"""Writes data/sounds/Click1.wav, the program's click: 30 ms of a soft
tick (a 2.4 kHz tone and a short noise transient under a fast decay),
44.1 kHz, 16-bit mono. Run from the repository root:
    python3 tools/sounds/make_click.py
"""
import math
import random
import struct
import wave

RATE = 44100
LENGTH = 0.030
random.seed(7)

samples = []
for i in range(int(RATE * LENGTH)):
    t = i / RATE
    attack = min(1.0, t / 0.0006)
    decay = math.exp(-t / 0.0045)
    tone = math.sin(2 * math.pi * 2400 * t) * 0.55 + math.sin(2 * math.pi * 5100 * t) * 0.2
    noise = (random.random() * 2 - 1) * math.exp(-t / 0.0012) * 0.35
    samples.append(0.45 * attack * decay * (tone + noise))

with wave.open("data/sounds/Click1.wav", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
