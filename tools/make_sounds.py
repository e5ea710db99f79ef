#!/usr/bin/python3
"""Synthesises the game's sound effects and encodes them as MP3 files in SFX/.

Every effect is built from noise, envelopes, simple filters and tones with a fixed seed,
so a run from scratch gives the same sounds. Needs NumPy and the `lame` encoder.
Usage: tools/make_sounds.py [OUT_DIR]   (default: SFX/ beside this folder)
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100
# Headroom below full scale: the MP3 encoder's ringing adds a little to the peaks.
PEAK = 10 ** (-2.0 / 20)


def seconds(n):
    return np.arange(int(RATE * n)) / RATE


def noise(rng, length):
    return rng.uniform(-1.0, 1.0, int(RATE * length))


def lowpass(x, cutoff):
    """One-pole low-pass; run twice for a softer slope."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def bandpass(x, low, high):
    return lowpass(highpass(x, low), high)


def decay(length, tau, attack=0.002):
    t = seconds(length)
    env = np.exp(-t / tau)
    ramp = np.minimum(1.0, t / attack) if attack > 0 else 1.0
    return env * ramp


def tone(freq, length, harmonics=(1.0,), vibrato=0.0):
    t = seconds(length)
    phase = 2 * np.pi * freq * t
    if vibrato:
        phase += vibrato * np.sin(2 * np.pi * 5.5 * t)
    return sum(a * np.sin((k + 1) * phase) for k, a in enumerate(harmonics))


def place(total, part, start):
    i = int(RATE * start)
    end = min(len(total), i + len(part))
    total[i:end] += part[:end - i]


def brass(freq, length):
    """A bright horn-like note: rich harmonics, soft attack, gentle release."""
    x = tone(freq, length, harmonics=(1.0, 0.6, 0.45, 0.3, 0.2, 0.12), vibrato=0.08)
    t = seconds(length)
    env = np.minimum(1.0, t / 0.025) * np.minimum(1.0, (length - t) / 0.08)
    return x * env * (0.85 + 0.15 * np.exp(-t / 0.15))


def vystrel(rng):
    """Gunshot: a sharp crack over a low thump, with a short noisy tail."""
    crack = highpass(noise(rng, 0.45), 1800) * decay(0.45, 0.018, attack=0.0005)
    body = lowpass(lowpass(noise(rng, 0.45), 900), 900) * decay(0.45, 0.07) * 6
    t = seconds(0.45)
    thump = np.sin(2 * np.pi * (120 - 60 * t) * t) * decay(0.45, 0.05) * 0.9
    return crack * 1.2 + body + thump


def nema(rng):
    """Dry trigger click of an empty gun: two short metallic ticks."""
    out = np.zeros(int(RATE * 0.16))
    for start, pitch in ((0.0, 3100), (0.055, 2300)):
        n = 0.05
        tick = highpass(noise(rng, n), 2500) * decay(n, 0.003, attack=0.0002)
        ring = tone(pitch, n, harmonics=(1.0, 0.3)) * decay(n, 0.006, attack=0.0002)
        place(out, tick * 0.8 + ring * 0.6, start)
    return out


def objeveni(rng):
    """A soldier materialising: a rising shimmer of quick notes over airy noise."""
    length = 0.7
    out = np.zeros(int(RATE * length))
    for i, semi in enumerate((0, 4, 7, 12, 16, 19)):
        f = 440 * 2 ** (semi / 12)
        n = 0.3
        note = tone(f, n, harmonics=(1.0, 0.25, 0.1)) * decay(n, 0.09)
        place(out, note * 0.5, i * 0.06)
    t = seconds(length)
    air = bandpass(noise(rng, length), 3000, 9000) * np.sin(np.pi * t / length) ** 2 * 0.08
    return out + air


def smrt(rng):
    """A soldier falling: a short cry sliding down, then a dull thud on the ground."""
    length = 0.9
    t = seconds(0.55)
    freq = 520 * np.exp(-t * 2.6)
    cry = np.sin(2 * np.pi * np.cumsum(freq) / RATE)
    cry = (cry + 0.4 * np.sign(cry) * np.abs(cry) ** 0.5) * decay(0.55, 0.2, attack=0.01)
    out = np.zeros(int(RATE * length))
    place(out, cry * 0.6, 0.0)
    thud = lowpass(lowpass(noise(rng, 0.35), 300), 300) * decay(0.35, 0.08) * 14
    tt = seconds(0.35)
    thud += np.sin(2 * np.pi * (80 - 30 * tt) * tt) * decay(0.35, 0.09)
    place(out, thud, 0.45)
    return out


def sebrvlaj(rng):
    """Flag taken: two quick rising notes and a flutter of cloth."""
    out = np.zeros(int(RATE * 0.5))
    place(out, brass(587.3, 0.14), 0.0)
    place(out, brass(880.0, 0.3), 0.11)
    flutter = bandpass(noise(rng, 0.3), 400, 2500)
    flutter *= (0.5 + 0.5 * np.sin(2 * np.pi * 28 * seconds(0.3))) * decay(0.3, 0.1)
    place(out, flutter * 0.5, 0.0)
    return out


def vratvlaj(rng):
    """Flag returned: the same two notes falling back, softer, ending on the home note."""
    out = np.zeros(int(RATE * 0.6))
    place(out, brass(880.0, 0.14) * 0.8, 0.0)
    place(out, brass(659.3, 0.14) * 0.8, 0.12)
    place(out, brass(440.0, 0.32) * 0.8, 0.24)
    return out


def bzvlaj(rng):
    """Flag captured: a short fanfare, an arpeggio up to a held major chord."""
    out = np.zeros(int(RATE * 1.5))
    notes = ((523.3, 0.0, 0.16), (659.3, 0.13, 0.16), (784.0, 0.26, 0.16),
             (1046.5, 0.39, 0.12), (784.0, 0.5, 0.12))
    for f, start, n in notes:
        place(out, brass(f, n), start)
    for f in (523.3, 659.3, 784.0, 1046.5):
        place(out, brass(f, 0.85) * 0.55, 0.63)
    drum = lowpass(noise(rng, 0.4), 600) * decay(0.4, 0.07) * 3
    place(out, drum, 0.63)
    return out


def clap(rng):
    """One hand clap: a burst of band-passed noise a few milliseconds long."""
    n = 0.06
    centre = rng.uniform(900, 2200)
    x = bandpass(noise(rng, n), centre * 0.5, centre * 1.6)
    return x * decay(n, rng.uniform(0.006, 0.014), attack=0.0005)


def potlesk(rng):
    """Applause: a crowd of claps at random times, swelling in and dying away."""
    length = 3.6
    out = np.zeros(int(RATE * length))
    claps = [clap(rng) for _ in range(48)]  # a small bank of varied claps, reused
    count = 900
    times = np.sort(rng.uniform(0.0, length - 0.1, count))
    for when in times:
        # Fewer claps at the start and the end, like a crowd starting and stopping.
        rel = when / length
        if rng.uniform() > min(1.0, rel * 6, (1 - rel) * 2.5):
            continue
        place(out, claps[rng.integers(len(claps))] * rng.uniform(0.3, 1.0), when)
    t = seconds(length)
    fade = np.minimum(1.0, t / 0.25) * np.minimum(1.0, (length - t) / 0.9)
    return out * fade


# Name, synthesiser and drive of the soft limiter: the percussive effects are squeezed
# harder so that a shot is as loud to the ear as a fanfare of the same peak.
EFFECTS = {
    "vystrel": (vystrel, 4.0), "nema": (nema, 2.5), "objeveni": (objeveni, 1.0),
    "smrt": (smrt, 1.6), "sebrvlaj": (sebrvlaj, 1.0), "vratvlaj": (vratvlaj, 1.0),
    "bzvlaj": (bzvlaj, 1.2), "potlesk": (potlesk, 2.0),
}


def normalise(x, drive):
    x = x - np.mean(x)
    x = np.tanh(drive * x / np.max(np.abs(x)))
    fade = min(len(x), int(RATE * 0.01))  # no click at the cut
    x[-fade:] *= np.linspace(1.0, 0.0, fade)
    return x * (PEAK / np.max(np.abs(x)))


def write_wav(path, x):
    pcm = np.round(x * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2") / 32768.0


def encode(x, wav, mp3):
    """Encodes x; a sharp transient can ring past full scale after decoding, so the
    decoded peak is measured and the gain lowered until it keeps clear of clipping."""
    for _ in range(8):
        write_wav(wav, x)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "128", "--noreplaygain",
                        wav, mp3], check=True)
        subprocess.run(["lame", "--quiet", "--decode", mp3, wav + ".dec"], check=True)
        peak = np.max(np.abs(read_wav(wav + ".dec")))
        if peak <= PEAK * 1.12:
            return peak
        x = x * (PEAK / peak)
    raise RuntimeError(f"{mp3}: decoded peak {peak:.3f} stays too high")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "SFX")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for seed, (name, (make, drive)) in enumerate(EFFECTS.items()):
            x = normalise(make(np.random.default_rng(1000 + seed)), drive)
            wav = os.path.join(tmp, name + ".wav")
            mp3 = os.path.join(out_dir, name + ".mp3")
            peak = encode(x, wav, mp3 + ".tmp")
            os.replace(mp3 + ".tmp", mp3)
            print(f"{name}: {len(x) / RATE:.2f} s, decoded peak {peak:.3f}")


if __name__ == "__main__":
    main()
