"""A small GIF writer (Python standard library only): still and animated pictures with a
256-colour palette, LZW-compressed. Used by the demo service and to make the test pictures."""

import struct


def _lzw(indices, min_code_size=8):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    nbits = 0
    code_size = min_code_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += code_size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        nonlocal code_size
        code_size = min_code_size + 1
        return {bytes([i]): i for i in range(clear)}, end + 1

    table, next_code = reset()
    emit(clear)
    word = bytes([indices[0]])
    for index in indices[1:]:
        longer = word + bytes([index])
        if longer in table:
            word = longer
            continue
        emit(table[word])
        if next_code < 4095:
            table[longer] = next_code
            next_code += 1
            # The reader widens its codes one entry later than the writer adds them.
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        else:
            emit(clear)
            table, next_code = reset()
        word = bytes([index])
    emit(table[word])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    blocks.append(0)
    return bytes(blocks)


def gif(width, height, frames, palette, delay_cs=10):
    """frames: list of bytes (width*height palette indices); palette: list of 256 (r, g, b)."""
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    for r, g, b in (list(palette) + [(0, 0, 0)] * 256)[:256]:
        data += bytes([r, g, b])
    if len(frames) > 1:  # loop for ever
        data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        data += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0, delay_cs, 0, 0)
        data += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
        data += _lzw(frame)
    data += b"\x3B"
    return bytes(data)


def radar_palette():
    """Dark ground, green-yellow-red echoes, white outlines."""
    palette = [(20, 30, 40), (40, 60, 50), (255, 255, 255)]
    for i in range(253):
        t = i / 252
        palette.append((int(255 * min(1, 2 * t)), int(255 * min(1, 2 * (1 - t))), 40))
    return palette


def radar_loop(width, height, frame_count, noise=False):
    """A storm cell crossing the picture: frame_count frames of a radar-like loop. With noise,
    the echoes carry a speckle that compresses badly (for pictures of a chosen size)."""
    return gif(width, height, radar_frames(width, height, frame_count, noise), radar_palette())


def radar_frames(width, height, frame_count, noise=False):
    """The frames of radar_loop as palette indices (radar_palette), to draw on before encoding."""
    import math
    import random
    rng = random.Random(7)
    frames = []
    for f in range(frame_count):
        cx = width * (0.2 + 0.6 * f / max(1, frame_count - 1))
        cy = height * 0.5 + height * 0.15 * math.sin(f / 3)
        pixels = bytearray(width * height)
        for y in range(height):
            row = y * width
            for x in range(width):
                d = math.hypot(x - cx, (y - cy) * 1.3) / (min(width, height) * 0.35)
                if d < 1:
                    level = int((1 - d) * 250)
                    if noise:
                        level = max(0, min(252, level + rng.randint(-40, 40)))
                    pixels[row + x] = 3 + level
                elif (x // 40 + y // 40) % 2 == 0 and (x % 40 == 0 or y % 40 == 0):
                    pixels[row + x] = 2
                else:
                    pixels[row + x] = 1 if (x * 7 + y * 3) % 97 < 40 else 0
        frames.append(bytes(pixels))
    return frames
