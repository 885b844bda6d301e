#!/usr/bin/env python3
"""Checks the plugin's sources in MSVC's mode, from a build's compile commands (ninja -t compdb):
- each source of the plugin parses again with two-phase name lookup (-fno-ms-compatibility: no
  Microsoft leniency such as late template parsing), syntax and semantics only (/Zs);
- no line of the plugin's own files, nor of the SDK's headers, that the preprocessor keeps holds a
  GCC-only token (__attribute__, __builtin_*): clang-cl lets them through, Microsoft's compiler
  does not know them. The lines are taken from the files as written, so tokens that the C runtime's
  or the standard library's macros expand to do not count, and macro definitions (kept by /d1PP)
  do.
  check-sources.py COMPDB.json PLUGIN-FOLDER SDK-INCLUDE-FOLDER JOBS"""

import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

GCC_ONLY = re.compile(r"\b(__attribute__|__builtin_\w+)")
LINE_MARKER = re.compile(r'^#(?:line)?\s*(\d+)\s+"((?:[^"\\]|\\.)*)"')


def without_comments_and_strings(line):
    line = re.sub(r'"(?:[^"\\]|\\.)*"', '""', line)
    line = re.sub(r"'(?:[^'\\]|\\.)*'", "''", line)
    return line.split("//", 1)[0]


def kept_lines(preprocessed, own_folders):
    """(file, line number) of every non-empty line of the preprocessor's output that comes from
    one of the project's own files."""
    kept = set()
    current, number = None, 0
    for text in preprocessed.splitlines():
        marker = LINE_MARKER.match(text)
        if marker:
            number = int(marker.group(1))
            name = marker.group(2).encode().decode("unicode_escape")
            current = os.path.realpath(name) if name and not name.startswith("<") else None
            continue
        if current and text.strip() and current.startswith(own_folders):
            kept.add((current, number))
        number += 1
    return kept


def with_options(arguments, options):
    """The command with options added in front of the "--" that ends its options."""
    end = arguments.index("--") if "--" in arguments else len(arguments) - 1
    return arguments[:end] + options + arguments[end:]


def check(entry, own_folders):
    arguments = shlex.split(entry["command"])
    directory = entry["directory"]
    # The object and its dependency listing are the build's; these runs write neither.
    arguments = [a for a in arguments if not a.startswith(("/Fo", "-Fo", "/showIncludes"))]
    problems = []
    parse = subprocess.run(with_options(arguments, ["-fno-ms-compatibility", "/Zs"]), cwd=directory,
                           capture_output=True, text=True)
    if parse.returncode != 0:
        problems.append(f"{entry['file']}: fails with two-phase lookup:\n{parse.stderr}")
    arguments = [a for a in arguments if a not in ("/c", "-c")]
    preprocess = subprocess.run(with_options(arguments, ["/E", "/d1PP"]), cwd=directory, capture_output=True,
                                text=True)
    if preprocess.returncode != 0:
        problems.append(f"{entry['file']}: does not preprocess:\n{preprocess.stderr}")
        return problems
    for file, number in sorted(kept_lines(preprocess.stdout, own_folders)):
        with open(file, encoding="utf-8") as source:
            lines = source.read().splitlines()
        if number <= len(lines) and GCC_ONLY.search(without_comments_and_strings(lines[number - 1])):
            problems.append(f"{file}:{number}: GCC-only token: {lines[number - 1].strip()}")
    return problems


def main():
    compdb, plugin, sdk_include, jobs = sys.argv[1:5]
    own_folders = (os.path.realpath(plugin) + os.sep, os.path.realpath(sdk_include) + os.sep)
    with open(compdb, encoding="utf-8") as f:
        entries = [e for e in json.load(f)
                   if os.path.realpath(os.path.join(e["directory"], e["file"])).startswith(own_folders[0])
                   and e["file"].endswith(".cpp")]
    if not entries:
        print("check-sources: no source of the plugin in the compile commands", file=sys.stderr)
        return 1
    with concurrent.futures.ThreadPoolExecutor(int(jobs)) as pool:
        problems = sorted({p for found in pool.map(lambda e: check(e, own_folders), entries)
                           for p in found})
    for problem in problems:
        print(problem, file=sys.stderr)
    print(f"check-sources: {len(entries)} sources parsed with two-phase lookup, "
          f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
