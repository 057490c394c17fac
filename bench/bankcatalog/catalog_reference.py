# The reference of the cart lister benchmark: the work of
#   BankCatalog3 /START=1 /END=<carts> /FILE=<csv> /SILENT
# done by a short script.  It reads the same list files (Carts1.lst to
# Carts11.lst of the audio locations given, 1000 carts a file, the eleventh
# holding every cart above 10000), unpacks each 300-byte record, skips the
# empty carts (total length below 0), writes the same header lines and the
# same records in the same code page (cp1252, CR LF), and puts the file in
# place the same safe way: a temporary file beside it, given the default
# mode, flushed to disk and renamed over it, and the folder flushed.
# Usage: python3 catalog_reference.py CARTS CSV LOCATION1 ... LOCATION11
import os
import struct
import sys
import tempfile
import time

RECORD = 300
# Title parts (20 + 30 bytes a line), end type, loop word and the floats.
TITLES = struct.Struct("<20s20s20s8xh30s30s30s")
HOOK = struct.Struct("<ff")          # at 190
TIMES = struct.Struct("<fffffffffh")  # at 262: intro start .. loop end, loop word
ENDINGS = {1: "Ends", 2: "Fades", 4: "Sustain", 8: "Slow fade"}
COLUMNS = ("CartNo,ItemTitle,ArtistName1,Description1,IntroStart,IntroEnd,Extro,TotalLength,AudioStart,"
           "AudioEnd,AudioLength,HookStart,HookEnd,LoopStart,LoopEnd,Ending")
f32 = struct.Struct("<f")


def number(value):
    """The general text form of a 32-bit float: 7 significant digits."""
    if value == 0:
        return "0"
    return "%.7G" % value


def line(first, rest):
    zero = rest.find(b"\0")
    text = (first + (rest if zero < 0 else rest[:zero])).decode("cp1252", "replace")
    return text.strip(" ").replace('"', '""')   # a quote inside a quoted title is doubled


def main():
    carts = int(sys.argv[1])
    target = sys.argv[2]
    locations = sys.argv[3:]
    folder = os.path.dirname(os.path.abspath(target))
    fd, temp = tempfile.mkstemp(dir=folder, prefix="." + os.path.basename(target) + ".")
    out = os.fdopen(fd, "wb", buffering=1 << 16)
    now = time.localtime()
    header = ("#Software: Orvale Bank Catalog Tool v3.0.24\r\n#Version: 3.01\r\n#Separator: ,\r\n"
              "#Date: %s\r\n%s\r\n" % (time.strftime("%d/%m/%Y %H:%M:%S", now), COLUMNS))
    out.write(header.encode("cp1252"))
    last_file = 11 if carts > 10000 else (carts + 999) // 1000
    for index in range(1, last_file + 1):
        first = 10001 if index == 11 else (index - 1) * 1000 + 1
        last = carts if index == 11 else min(carts, index * 1000)
        try:
            with open(os.path.join(locations[index - 1], "Carts%d.lst" % index), "rb") as f:
                data = f.read()
        except OSError:
            continue
        rows = []
        for n in range(first, last + 1):
            at = (n - first) * RECORD
            if at + RECORD > len(data):
                break
            t1a, t2a, t3a, end_type, t1b, t2b, t3b = TITLES.unpack_from(data, at)
            hook_start, hook_end = HOOK.unpack_from(data, at + 190)
            (intro_start, intro_end, extro, total, audio_start, audio_end, _stored_length,
             loop_start, loop_end, loop_word) = TIMES.unpack_from(data, at + 262)
            if total < 0:
                continue
            if not loop_word & 0x8000:
                loop_start = loop_end = -1.0
            audio_length = f32.unpack(f32.pack(audio_end - audio_start))[0]
            rows.append('%d,"%s","%s","%s",%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,"%s"\r\n' % (
                n, line(t1a, t1b), line(t2a, t2b), line(t3a, t3b),
                number(intro_start), number(intro_end), number(extro), number(total), number(audio_start),
                number(audio_end), number(audio_length), number(hook_start), number(hook_end),
                number(loop_start), number(loop_end), ENDINGS.get(end_type, "")))
        out.write("".join(rows).encode("cp1252", "replace"))
    out.flush()
    mask = os.umask(0)
    os.umask(mask)
    os.fchmod(out.fileno(), 0o666 & ~mask)
    os.fsync(out.fileno())
    out.close()
    os.rename(temp, target)
    # The rename itself made durable, as the project's safe rewrite does.
    folder_fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(folder_fd)
    os.close(folder_fd)


main()
