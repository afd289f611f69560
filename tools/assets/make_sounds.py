#!/usr/bin/env python3
"""Builds the game's sound clips, assets/Sounds/NAME.ogg (Ogg Vorbis, 44.1 kHz).

Effects are synthesised here (tones, bells and seeded noise) and shaped with
sox (filters, reverb); the win jingle, the applause of the cheers and the
looping surprise music are rendered by fluidsynth from small MIDI scores with
the General MIDI sound font of fluid-soundfont-gm. Every clip is then mixed to
a common loudness: its active part (the 50 ms windows within 20 dB of its
loudest) is brought to the clip's target RMS level, its peak kept below -1 dBFS.

Loops: clockCountdown is exactly one second (a tick and a tock) and
surpriseMusic exactly eight bars; both repeat seamlessly.
"""

import os
import struct
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SR = 44100
OUT_DIR = os.path.join(common.ASSETS_DIR, "Sounds")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RNG = np.random.default_rng(20240611)

# Loudness targets (dBFS RMS of the active part): quiet for frequent UI ticks.
TARGETS = {
    "click": -24, "uiShow": -24, "uiHide": -24, "coin": -25, "clockCountdown": -24,
    "matchFound": -21, "matchNotFound": -22, "nope": -22, "hint": -21, "shuffle": -22,
    "dealBoard": -23, "explosion": -19, "extraTime": -20, "earn": -20, "chestReward": -19,
    "win": -19, "cheers": -21, "surpriseMusic": -21,
}


def t_axis(dur):
    return np.arange(int(dur * SR)) / SR


def note_hz(name):
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    midi = 12 * (octave + 1) + names[pitch]
    return 440.0 * 2 ** ((midi - 69) / 12)


def bell(freq, dur, decay=0.25, bright=1.0):
    """A soft bell: a few inharmonic partials with exponential decay."""
    t = t_axis(dur)
    out = np.zeros_like(t)
    for ratio, amp, dec in ((1.0, 1.0, 1.0), (2.0, 0.35 * bright, 0.6), (3.01, 0.18 * bright, 0.4),
                            (4.2, 0.08 * bright, 0.3)):
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / (decay * dec))
    attack = np.minimum(1.0, t / 0.003)
    return out * attack


def tone(freq0, freq1, dur, kind="sine", attack=0.005, release=None):
    """A tone gliding from freq0 to freq1 (exponentially), with a short attack and a smooth release."""
    t = t_axis(dur)
    freq = freq0 * (freq1 / freq0) ** (t / dur)
    phase = 2 * np.pi * np.cumsum(freq) / SR
    if kind == "sine":
        wave_ = np.sin(phase)
    elif kind == "soft-square":
        wave_ = np.sin(phase) + 0.3 * np.sin(3 * phase) + 0.15 * np.sin(5 * phase)
    else:
        raise ValueError(kind)
    release = dur * 0.6 if release is None else release
    env = np.minimum(1.0, t / attack) * np.clip((dur - t) / release, 0.0, 1.0) ** 2
    return wave_ * env


def noise(dur):
    return RNG.standard_normal(int(dur * SR))


def place(parts, total=None):
    """Mixes (start seconds, samples) parts into one buffer."""
    end = max(int(s * SR) + len(p) for s, p in parts)
    n = max(end, int((total or 0) * SR))
    out = np.zeros(n)
    for s, p in parts:
        i = int(s * SR)
        out[i:i + len(p)] += p
    return out


def write_wav(path, samples, channels=1):
    data = np.clip(samples, -1.0, 1.0)
    pcm = (data * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64) / 32768.0
    if rate != SR:
        raise SystemExit(f"{path}: sample rate {rate}, expected {SR}")
    return data.reshape(-1, ch)


def sox_effects(samples, *effects, tmp):
    """Runs the samples through sox effects (filters, reverb) and returns the result."""
    src, dst = os.path.join(tmp, "fx-in.wav"), os.path.join(tmp, "fx-out.wav")
    write_wav(src, samples / max(1e-9, np.max(np.abs(samples))) * 0.5)
    subprocess.run(["sox", "-R", "-q", src, dst, *effects], check=True)
    return read_wav(dst)[:, 0]


# ---- effects ------------------------------------------------------------------------

def make_click(tmp):
    t = t_axis(0.06)
    s = np.sin(2 * np.pi * 1500 * t) * np.exp(-t / 0.007) + 0.6 * np.sin(2 * np.pi * 760 * t) * np.exp(-t / 0.014)
    return s * np.minimum(1, t / 0.0015)


def make_ui_show(tmp):
    return tone(420, 1150, 0.16, "sine") + 0.25 * tone(840, 2300, 0.16, "sine")


def make_ui_hide(tmp):
    return tone(1100, 400, 0.16, "sine") + 0.25 * tone(2200, 800, 0.16, "sine")


def make_coin(tmp):
    a = tone(988, 988, 0.07, "soft-square", release=0.02)
    b = tone(1319, 1319, 0.24, "soft-square", release=0.2)
    return sox_effects(place([(0, a), (0.065, b)]), "lowpass", "5000", tmp=tmp)


def make_match_found(tmp):
    s = place([(0, bell(note_hz("G5"), 0.4, 0.18)), (0.06, bell(note_hz("C6"), 0.45, 0.22))])
    return sox_effects(s, "reverb", "20", "50", "40", tmp=tmp)


def make_match_not_found(tmp):
    t = t_axis(0.22)
    thump = tone(260, 170, 0.22, "sine", release=0.18)
    knock = np.sin(2 * np.pi * 520 * t) * np.exp(-t / 0.02) * 0.3
    return thump + knock


def make_nope(tmp):
    buzz = tone(196, 185, 0.1, "soft-square", release=0.05)
    s = place([(0, buzz), (0.14, buzz)])
    return sox_effects(s, "lowpass", "1400", tmp=tmp)


def sparkle(dur, count, lo=2500, hi=5200):
    parts = []
    for _ in range(count):
        f = RNG.uniform(lo, hi)
        parts.append((RNG.uniform(0, dur * 0.8), 0.12 * bell(f, 0.15, 0.05, bright=0.3)))
    return place(parts, dur)


def make_hint(tmp):
    notes = ["C6", "E6", "G6", "C7"]
    s = place([(0.06 * i, 0.8 * bell(note_hz(n), 0.45, 0.2)) for i, n in enumerate(notes)] + [(0.1, sparkle(0.5, 8))])
    return sox_effects(s, "reverb", "30", "50", "50", tmp=tmp)


def make_shuffle(tmp):
    parts = []
    for i in range(7):
        d = 0.05
        t = t_axis(d)
        env = np.sin(np.pi * t / d) ** 2
        parts.append((i * 0.06, noise(d) * env * (0.7 + 0.3 * (i % 2))))
    return sox_effects(place(parts, 0.5), "sinc", "1800-7000", "fade", "0", "0.5", "0.1", tmp=tmp)


def make_deal_board(tmp):
    parts = []
    at = 0.0
    for i in range(12):
        d = 0.03
        t = t_axis(d)
        env = np.exp(-t / 0.008)
        parts.append((at, noise(d) * env * 0.8 + np.sin(2 * np.pi * (900 + 40 * i) * t) * env * 0.4))
        at += 0.055 - 0.0022 * i
    return sox_effects(place(parts, 0.75), "sinc", "600-6000", "reverb", "15", tmp=tmp)


def make_explosion(tmp):
    d = 1.1
    t = t_axis(d)
    rumble = noise(d) * np.exp(-t / 0.28) * np.minimum(1, t / 0.004)
    rumble = sox_effects(rumble, "lowpass", "900", "lowpass", "900", tmp=tmp)
    thump = tone(90, 38, 0.5, "sine", attack=0.002, release=0.45) * 1.2
    crack = noise(0.05) * np.exp(-t_axis(0.05) / 0.01) * 0.5
    s = place([(0, rumble / max(1e-9, np.max(np.abs(rumble)))), (0, thump), (0, crack)], d)
    return sox_effects(s, "reverb", "35", "60", "60", "fade", "0", str(d), "0.3", tmp=tmp)


def make_extra_time(tmp):
    s = place([(0, bell(note_hz("E6"), 0.35, 0.18)), (0.12, bell(note_hz("A6"), 0.6, 0.3)),
               (0.15, sparkle(0.5, 6, 3000, 6000))])
    return sox_effects(s, "reverb", "30", "50", "50", tmp=tmp)


def make_earn(tmp):
    notes = ["C6", "E6", "G6"]
    parts = [(0.07 * i, bell(note_hz(n), 0.7, 0.3)) for i, n in enumerate(notes)]
    parts.append((0.21, 0.6 * (bell(note_hz("C7"), 0.6, 0.3) + bell(note_hz("E6"), 0.6, 0.3))))
    parts.append((0.2, sparkle(0.6, 10)))
    return sox_effects(place(parts), "reverb", "35", "50", "60", tmp=tmp)


def make_chest_reward(tmp):
    notes = ["C5", "E5", "G5", "C6", "E6", "G6"]
    parts = [(0.06 * i, bell(note_hz(n), 0.9, 0.35)) for i, n in enumerate(notes)]
    chord = sum(bell(note_hz(n), 1.0, 0.45) for n in ("C6", "E6", "G6", "C7")) * 0.5
    parts.append((0.4, chord))
    parts.append((0.3, sparkle(0.9, 16)))
    mix = place(parts)
    dur = len(mix) / SR + 0.3
    return sox_effects(mix, "pad", "0", "0.3", "reverb", "45", "50", "70", "fade", "0", f"{dur:.3f}", "0.3", tmp=tmp)


def make_clock_countdown(tmp):
    """One second: a bright tick, then a lower tock half a second later."""
    def knock(freq, amp):
        t = t_axis(0.05)
        return amp * (np.sin(2 * np.pi * freq * t) * np.exp(-t / 0.006) +
                      0.5 * np.sin(2 * np.pi * freq * 1.5 * t) * np.exp(-t / 0.004))
    return place([(0, knock(2400, 1.0)), (0.5, knock(1700, 0.8))], 1.0)[:SR]


# ---- MIDI and fluidsynth ------------------------------------------------------------

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def midi_file(events, tempo_bpm, ppq=480):
    """A one-track standard MIDI file from (tick, status, data1, data2) events."""
    track = bytearray()
    us = int(60_000_000 / tempo_bpm)
    track += b"\x00\xff\x51\x03" + us.to_bytes(3, "big")
    last = 0
    for tick, status, d1, d2 in sorted(events, key=lambda e: (e[0], e[1] & 0xF0 != 0x80)):
        track += vlq(tick - last)
        last = tick
        track += bytes([status, d1]) if (status & 0xF0) in (0xC0, 0xD0) else bytes([status, d1, d2])
    track += b"\x00\xff\x2f\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, ppq) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track))


class Score:
    def __init__(self, ppq=480):
        self.ppq = ppq
        self.events = []

    def program(self, ch, prog):
        self.events.append((0, 0xC0 | ch, prog, 0))

    def control(self, ch, cc, value):
        self.events.append((0, 0xB0 | ch, cc, value))

    def note(self, ch, beat, beats, pitch, vel):
        on = int(beat * self.ppq)
        off = int((beat + beats) * self.ppq)
        self.events.append((on, 0x90 | ch, pitch, vel))
        self.events.append((off, 0x80 | ch, pitch, 0))


def render_midi(score, tempo, tmp, name):
    mid = os.path.join(tmp, name + ".mid")
    wav = os.path.join(tmp, name + ".wav")
    with open(mid, "wb") as f:
        f.write(midi_file(score.events, tempo, score.ppq))
    subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(SR), "-F", wav, SOUND_FONT, mid],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return read_wav(wav).mean(axis=1)


def midi_pitch(name):
    return int(round(69 + 12 * np.log2(note_hz(name) / 440.0)))


def make_win(tmp):
    s = Score()
    s.program(0, 11)   # vibraphone
    s.program(1, 56)   # trumpet
    s.program(2, 48)   # strings
    s.control(0, 91, 60)
    s.control(1, 91, 50)
    s.control(2, 91, 70)
    melody = [("C5", 0, 0.5), ("E5", 0.5, 0.5), ("G5", 1.0, 0.5), ("C6", 1.5, 1.5)]
    for n, b, d in melody:
        s.note(0, b, d, midi_pitch(n), 100)
        s.note(1, b, d, midi_pitch(n), 88)
    for n in ("C4", "E4", "G4", "C5"):
        s.note(2, 1.5, 1.8, midi_pitch(n), 70)
    audio = render_midi(s, 150, tmp, "win")
    return trim_silence(audio, 2.6)


def make_cheers(tmp):
    s = Score()
    s.program(0, 126)  # applause
    s.control(0, 7, 110)
    s.note(0, 0, 3.2, 60, 110)
    s.program(1, 9)    # glockenspiel flourish
    for i, n in enumerate(("G5", "C6", "E6", "G6")):
        s.note(1, 0.25 * i, 0.5, midi_pitch(n), 70)
    audio = render_midi(s, 120, tmp, "cheers")
    audio = trim_silence(audio, 1.8)
    fade = int(0.5 * SR)
    audio[-fade:] *= np.linspace(1, 0, fade) ** 2
    return audio


def make_surprise_music(tmp):
    """Eight bars at 128 beats per minute over C - Am - F - G, rendered with its reverb
    tail folded back onto the start so that the loop has no seam."""
    tempo, bars = 128, 8
    s = Score()
    s.program(0, 12)   # marimba melody
    s.program(1, 32)   # acoustic bass
    s.program(2, 46)   # harp chords
    s.program(3, 9)    # glockenspiel sparkle
    for ch in range(4):
        s.control(ch, 91, 40)
    s.control(2, 7, 80)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    roots = ["C2", "A1", "F1", "G1"]
    scale = ["C5", "D5", "E5", "G5", "A5", "C6"]
    rng = np.random.default_rng(7)
    for bar in range(bars):
        k = bar % 4
        b0 = bar * 4
        s.note(1, b0, 1.5, midi_pitch(roots[k]) + 12, 90)
        s.note(1, b0 + 2, 1.5, midi_pitch(roots[k]) + 12, 80)
        for beat in range(4):
            for n in chords[k]:
                s.note(2, b0 + beat + 0.5, 0.4, midi_pitch(n), 55)
        pattern = rng.integers(0, len(scale), 8)
        for i, idx in enumerate(pattern):
            if bar % 2 == 1 and i in (6, 7):
                continue
            chord_tones = [midi_pitch(n) + 12 for n in chords[k]]
            pitch = midi_pitch(scale[idx])
            if i % 2 == 0:  # strong half-beats land on a chord tone
                pitch = min(chord_tones, key=lambda p: abs(p - pitch))
            s.note(0, b0 + 0.5 * i, 0.45, pitch, 96 if i % 2 == 0 else 78)
        if bar % 2 == 1:
            s.note(3, b0 + 3, 0.5, midi_pitch(scale[-1]) + 12, 60)
            s.note(3, b0 + 3.5, 0.5, midi_pitch("G6"), 55)
    # Light percussion on channel 10.
    for bar in range(bars):
        b0 = bar * 4
        for beat in range(4):
            s.note(9, b0 + beat, 0.2, 36 if beat in (0, 2) else 39, 70 if beat in (0, 2) else 55)
            s.note(9, b0 + beat + 0.5, 0.1, 42, 40)
    audio = render_midi(s, tempo, tmp, "surprise")
    loop_len = int(round(bars * 4 * 60 / tempo * SR))
    if len(audio) < loop_len:
        audio = np.pad(audio, (0, loop_len - len(audio)))
    body, tail = audio[:loop_len].copy(), audio[loop_len:]
    tail = tail[:loop_len]
    body[:len(tail)] += tail
    return body


def trim_silence(audio, max_seconds):
    thresh = np.max(np.abs(audio)) * 10 ** (-50 / 20)
    idx = np.nonzero(np.abs(audio) > thresh)[0]
    start = max(0, idx[0] - int(0.005 * SR)) if len(idx) else 0
    end = min(len(audio), idx[-1] + 1) if len(idx) else len(audio)
    audio = audio[start:end]
    return audio[:int(max_seconds * SR)]


# ---- loudness and encoding ----------------------------------------------------------

def active_rms_db(samples):
    win = int(0.05 * SR)
    n = max(1, len(samples) // win)
    frames = samples[:n * win].reshape(n, win) if len(samples) >= win else samples.reshape(1, -1)
    rms = np.sqrt(np.mean(frames ** 2, axis=1) + 1e-12)
    top = np.max(rms)
    active = rms[rms >= top * 10 ** (-20 / 20)]
    return 20 * np.log10(np.sqrt(np.mean(active ** 2)))


def normalise(samples, target_db, loop=False):
    samples = samples - np.mean(samples)
    if not loop:
        fade = min(len(samples) // 4, int(0.01 * SR))
        samples[-fade:] *= np.linspace(1, 0, fade)
    gain = 10 ** ((target_db - active_rms_db(samples)) / 20)
    samples = samples * gain
    peak = np.max(np.abs(samples))
    limit = 10 ** (-1 / 20)
    if peak > limit:
        samples *= limit / peak
    return samples


def encode_ogg(samples, path, tmp):
    wav = os.path.join(tmp, "final.wav")
    write_wav(wav, samples)
    subprocess.run(["sox", "-R", "-q", wav, "-C", "4", path], check=True)


SOUNDS = {
    "cheers": make_cheers, "chestReward": make_chest_reward, "click": make_click,
    "clockCountdown": make_clock_countdown, "coin": make_coin, "earn": make_earn,
    "explosion": make_explosion, "extraTime": make_extra_time, "dealBoard": make_deal_board,
    "hint": make_hint, "matchFound": make_match_found, "matchNotFound": make_match_not_found,
    "nope": make_nope, "shuffle": make_shuffle, "surpriseMusic": make_surprise_music,
    "uiHide": make_ui_hide, "uiShow": make_ui_show, "win": make_win,
}
LOOPS = {"clockCountdown", "surpriseMusic"}


def main():
    common.ensure_dir(OUT_DIR)
    with tempfile.TemporaryDirectory() as tmp:
        for name, maker in SOUNDS.items():
            samples = np.asarray(maker(tmp), dtype=np.float64)
            samples = normalise(samples, TARGETS[name], loop=name in LOOPS)
            encode_ogg(samples, os.path.join(OUT_DIR, name + ".ogg"), tmp)
            print(f"{name}: {len(samples) / SR:.3f} s, {active_rms_db(samples):.1f} dBFS active RMS")


if __name__ == "__main__":
    main()
