#!/usr/bin/env python3
"""Missing and damaged data files: no wave/, no cg.qda, an empty cg.qda,
ranking files of huge and negative numbers.

Each case is a few hundred frames of the sim from the title into play with
the fire button held: the run must reach its last frame in play, exit 0,
say on standard error exactly the expected reasons, and start with the
expected tables (the trace's first line).

    faults_data_files.py BIN_DIR DATA_DIR
"""
import os

import faultlib
from faultlib import check, read, write

FRAMES = 300
SCRIPT = faultlib.INTO_PLAY + "%d Z+Left\n" % FRAMES

WAVES = ["click05", "click06", "guard01", "metal04", "slash01", "piko1", "hit01", "metal01",
         "laser03", "bom03", "bom04", "bse15"]
# The five sheets, then the palette from the first picture.
PICTURES = ["cg1.bmp", "cg2.bmp", "cg3.bmp", "cg4.bmp", "cg5.bmp", "cg1.bmp"]


def low32(v):
    return (v + 2**31) % 2**32 - 2**31


# Each value keeps its low 32 bits.
IN_RANGE = ["-9223372036854775808", "9223372036854775807", "4294967297", "-1", "2147483648",
            "4294967295", "-2147483649", "-4294967296", "+7", "  12", "0", "-0"]
IN_RANGE_FILE = [IN_RANGE[i % len(IN_RANGE)] for i in range(90)]
IN_RANGE_TABLE = [low32(int(v)) for v in IN_RANGE_FILE]


def with_line(line, text):
    """The in-range file with one line replaced."""
    lines = list(IN_RANGE_FILE)
    lines[line - 1] = text
    return lines


def ranking_text(lines):
    return "".join(v + "\r\n" for v in lines).encode()


def set_aside(line, kept_as="ranking.txt.broken"):
    return ["vantorel: {dir}/ranking.txt: line %d is not an integer; kept it as {dir}/%s; "
            "using the default tables" % (line, kept_as)]


# name, parts linked, files written (name: bytes), expected standard error
# ({dir} is the game folder), tables the game starts with
CASES = [
    ("no wave/", ("cg.qda", "music.mid"), {},
     ["vantorel: cannot load sound {dir}/wave/%s.wav: cannot open: No such file or directory; "
      "that sound stays silent" % w for w in WAVES],
     faultlib.DEFAULT_TABLE),
    ("no cg.qda", ("wave", "music.mid"), {},
     ["vantorel: {dir}/cg.qda: %s: cannot open: No such file or directory" % p for p in PICTURES],
     faultlib.DEFAULT_TABLE),
    ("zero-byte cg.qda", ("wave", "music.mid"), {"cg.qda": b""},
     ["vantorel: {dir}/cg.qda: %s: not an archive (too short)" % p for p in PICTURES],
     faultlib.DEFAULT_TABLE),
    ("ranking of 64-bit edge values", ("cg.qda", "wave"),
     {"ranking.txt": ranking_text(IN_RANGE_FILE)}, [], IN_RANGE_TABLE),
    ("ranking with 99999999999999999999 on line 1", ("cg.qda", "wave"),
     {"ranking.txt": ranking_text(with_line(1, "99999999999999999999"))}, set_aside(1),
     faultlib.DEFAULT_TABLE),
    ("ranking with 2^63 on line 45", ("cg.qda", "wave"),
     {"ranking.txt": ranking_text(with_line(45, "9223372036854775808"))}, set_aside(45),
     faultlib.DEFAULT_TABLE),
    ("ranking with -2^63-1 on line 90", ("cg.qda", "wave"),
     {"ranking.txt": ranking_text(with_line(90, "-9223372036854775809"))}, set_aside(90),
     faultlib.DEFAULT_TABLE),
    ("ranking of huge values, a broken one already set aside", ("cg.qda", "wave"),
     {"ranking.txt": ranking_text(with_line(3, "1" * 40)), "ranking.txt.broken": b"earlier\r\n"},
     set_aside(3, "ranking.txt.broken.1"), faultlib.DEFAULT_TABLE),
]


def run_case(context, number, name, parts, files, expected, tables):
    folder = context.game_dir("case-%d" % number, parts)
    for file_name, data in files.items():
        write(os.path.join(folder, file_name), data)
    trace = os.path.join(context.work, "case-%d.jsonl" % number)
    status, errors = context.run_sim(folder, FRAMES, SCRIPT, trace)
    expected = [line.replace("{dir}", os.path.realpath(folder)) for line in expected]
    check(status == 0, "exit status %d" % status)
    check(errors == expected, "standard error is\n  %s\nnot\n  %s"
          % ("\n  ".join(errors), "\n  ".join(expected)))
    lines = faultlib.trace_lines(trace)
    check(lines[0]["ranking"] == tables, "the game started with the tables %s" % lines[0]["ranking"])
    check(lines[-1]["frame"] == FRAMES and lines[-1]["GameState"] == 10,
          "the run ended at frame %d in state %d, not at %d in play"
          % (lines[-1]["frame"], lines[-1]["GameState"], FRAMES))
    # Whatever was read, the exit saves the tables the game played with, in
    # the file's own form; a file set aside is kept byte for byte.
    saved = read(os.path.join(folder, "ranking.txt"))
    check(saved == faultlib.ranking_bytes(tables), "ranking.txt at exit holds other tables")
    if expected and "kept it as" in expected[0]:
        kept_as = expected[0].split("kept it as ")[1].split(";")[0]
        check(read(os.path.join(folder, kept_as)) == files["ranking.txt"],
              "%s is not the broken file byte for byte" % kept_as)
        if "ranking.txt.broken" in files and not kept_as.endswith("/ranking.txt.broken"):
            check(read(os.path.join(folder, "ranking.txt.broken")) == files["ranking.txt.broken"],
                  "the earlier ranking.txt.broken was overwritten")
    print("  %s: %d frames, exit 0, %d line(s) on standard error" % (name, FRAMES, len(errors)))


def body(context):
    failures = []
    for number, case in enumerate(CASES):
        try:
            run_case(context, number, *case)
        except faultlib.Failure as e:
            failures.append("%s: %s" % (case[0], e))
    check(not failures, "\n".join(failures))


if __name__ == "__main__":
    faultlib.main(body)
