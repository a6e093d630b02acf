#!/usr/bin/env python3
"""Splits a `perf record --call-graph dwarf` profile of `vlrs send` into the phases of the send.

Reads `perf script -F ip,sym,dso` on standard input. Each sample goes to the phase of the frame
nearest to its leaf that matches a rule below (so malloc inside the cell store counts as store,
inflate inside the sheet reader as inflate). A sample whose call chain could not be unwound (it ends
short of main, as it often does inside libc's hand-written copies) goes to the phase of the
sample before it: the phases follow each other in time. Prints one line per phase: samples, share,
and CPU seconds when --hz gives the sampling rate (with --wall, the elapsed time not spent on the
CPU too); --detail PHASE lists its commonest leaves on standard error.
"""
import re
import sys
from collections import Counter

# (phase, pattern on "symbol (dso)"), tried in order against each frame from the leaf up.
RULES = [
    ("inflate", r"\(.*libz\.so|^inflate|^crc32|InflateAhead"),
    ("open", r"\(.*libzip\.so|^zip_|^_zip_"),
    ("journal", r"SendJournal|JournalDatabase|NumbersOfSubmission|JournalingHttpClient::guarded|\(.*libsqlite3"),
    ("post", r"\(.*libcurl|CurlHttp|^Curl_|^curl_"),
    ("encode", r"Cp1252|Unencodable|DecodeUtf8|UrlEncode|PercentEncode|FormEncode"),
    ("store", r"MemoryWorkbookSink|MemorySheet::Cell|MemorySheet::(putCell|setValue|slot|checkAddress|dropIfBare)|SharedString|CellStore"),
    ("parse", r"\(.*libexpat|^XML_|XmlContentScanner|Xlsx.*Handler|ExpatSession|XmlAttributes|ParseXmlPart|CellDataBuilder|CellValueOfNumberText"),
    ("skip-report", r"SkippedRowLines"),
    ("compose", r"Compose|Message|Placeholder|NumberFormat|FormatDigits|Template|afterWalk|RowWiseSend"),
    ("walk", r"RowWiseRun|^vlrs::MemorySheet::|RunSendForm|cmdSend"),
    ("open", r"ReadXlsx|OpenWorkbook|WorkbookFiles|MemoryApplication::open"),
    ("teardown", r"~|exit|_dl_fini"),
]
ROOT = re.compile(r"^(main|_start|__libc_start|start_thread|clone)")
COMPILED = [(phase, re.compile(pattern)) for phase, pattern in RULES]


def phase_of(frames):
    for frame in frames:
        for phase, pattern in COMPILED:
            if pattern.search(frame):
                return phase
    return "other"


def samples(stream):
    frames = []
    for line in stream:
        line = line.strip()
        if not line:
            if frames:
                yield frames
            frames = []
            continue
        parts = line.split(None, 1)
        frames.append(parts[1] if len(parts) > 1 else parts[0])
    if frames:
        yield frames


def main():
    hz = float(sys.argv[sys.argv.index("--hz") + 1]) if "--hz" in sys.argv else None
    wall = float(sys.argv[sys.argv.index("--wall") + 1]) if "--wall" in sys.argv else None
    detail = sys.argv[sys.argv.index("--detail") + 1] if "--detail" in sys.argv else None
    counts = Counter()
    leaves = Counter()
    previous = "other"
    unwound_by_time = 0
    for frames in samples(sys.stdin):
        phase = phase_of(frames)
        if phase == "other" and not any(ROOT.search(frame) for frame in frames):
            phase = previous
            unwound_by_time += 1
        previous = phase
        counts[phase] += 1
        if phase == detail:
            leaves[frames[0]] += 1
    total = sum(counts.values()) or 1
    order = ["open", "inflate", "parse", "store", "walk", "compose", "encode", "journal", "post",
             "skip-report", "teardown", "other"]
    print("| phase | samples | share |" + (" CPU s |" if hz else ""))
    print("|---|---:|---:|" + ("---:|" if hz else ""))
    for phase in order:
        share = counts[phase] / total
        line = f"| {phase} | {counts[phase]} | {100 * share:.1f}% |"
        if hz:
            line += f" {counts[phase] / hz:.2f} |"
        print(line)
    if hz and wall:
        print(f"| off-CPU (waiting for the gateway's answer, the disk) | | | {max(0.0, wall - total / hz):.2f} |")
    print(f"({total} samples; {unwound_by_time} with a broken call chain counted in the phase before them)")
    if detail:
        for leaf, n in leaves.most_common(15):
            print(f"  {detail}: {n} {leaf}", file=sys.stderr)


if __name__ == "__main__":
    main()
