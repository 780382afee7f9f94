#!/usr/bin/env python3
"""Runs the command blocks of the README as a new user would, from a fresh tree.

Every fenced block tagged sh, bash or shell is a command block. The check runs
each one with bash -euo pipefail in a scratch directory that mirrors the
source tree (each top-level entry linked) with build/ linked to the build tree,
so that build/... and examples/... paths resolve as in a clone; files a block
writes stay in the scratch directory. A block that cannot run unattended on a
fresh machine (it builds the tree, installs packages, starts servers that run
until stopped, needs other components running, or asks for input) carries the
marker

    <!-- docs-check: skip REASON -->

on the line right before its fence, and is reported as skipped with the
reason. A block fails when it exits non-zero or runs longer than its bound;
every process it started is ended with it.

    readme_commands_test.py SOURCE_DIR BUILD_DIR [README ...]
"""
import os
import re
import signal
import subprocess
import sys
import tempfile

SHELLS = {"sh", "bash", "shell"}
MARKER = re.compile(r"^<!--\s*docs-check:\s*skip\b\s*(.*?)\s*-->\s*$")
FENCE = re.compile(r"^(```+|~~~+)\s*([\w+-]*)")
BOUND_SECONDS = 120


def blocks(path):
    """(line of the fence, language, text, skip reason or None, problem or None) per block."""
    lines = open(path, encoding="utf-8").read().split("\n")
    found = []
    i = 0
    while i < len(lines):
        opening = FENCE.match(lines[i])
        if not opening:
            if MARKER.match(lines[i]) and not (i + 1 < len(lines) and FENCE.match(lines[i + 1])):
                found.append((i + 1, "", "", None, "a docs-check marker must stand right before a fence"))
            i += 1
            continue
        fence, language = opening.group(1), opening.group(2).lower()
        start = i
        i += 1
        body = []
        while i < len(lines) and not lines[i].startswith(fence):
            body.append(lines[i])
            i += 1
        marker = MARKER.match(lines[start - 1]) if start > 0 else None
        reason = marker.group(1) if marker else None
        problem = "a skip marker needs a reason" if marker and not reason else None
        found.append((start + 1, language, "\n".join(body) + "\n", reason, problem))
        i += 1
    return found


def scratch_tree(source, build):
    work = tempfile.mkdtemp(prefix="readme-check.")
    for entry in os.listdir(source):
        if not entry.startswith("build") and entry != ".git":
            os.symlink(os.path.join(source, entry), os.path.join(work, entry))
    os.symlink(build, os.path.join(work, "build"))
    return work


def run_block(text, work):
    process = subprocess.Popen(["bash", "-euo", "pipefail", "-c", text], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, start_new_session=True)
    try:
        output, _ = process.communicate(timeout=BOUND_SECONDS)
        status = process.returncode
    except subprocess.TimeoutExpired:
        status = None
    finally:
        # Whatever the block left running goes with it.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if status is None:
        output, _ = process.communicate()
    return status, output.decode("utf-8", "replace")


def main(argv):
    source, build = os.path.realpath(argv[1]), os.path.realpath(argv[2])
    readmes = argv[3:] or ["README.md"]
    failures = 0
    ran = 0
    for readme in readmes:
        path = os.path.join(source, readme)
        for line, language, text, reason, problem in blocks(path):
            where = "%s:%d" % (readme, line)
            if problem:
                print("FAIL %s: %s" % (where, problem))
                failures += 1
            elif language not in SHELLS:
                if reason is not None:
                    print("FAIL %s: a skip marker on a block that is no command block" % where)
                    failures += 1
            elif reason is not None:
                print("skipped %s: %s" % (where, reason))
            else:
                work = scratch_tree(source, build)
                try:
                    status, output = run_block(text, work)
                finally:
                    subprocess.run(["rm", "-rf", work], check=False)
                ran += 1
                if status == 0:
                    print("ran %s" % where)
                else:
                    failures += 1
                    what = "ran longer than %d s" % BOUND_SECONDS if status is None else "exit status %d" % status
                    print("FAIL %s: %s\n--- the block\n%s--- its output\n%s" % (where, what, text, output))
    print("%d blocks ran, %d failed" % (ran, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
