#!/usr/bin/python3
"""Checks DXF files with ezdxf: each must load strictly and audit with no errors and no fixes.

Usage: dxf_check.py FILE_OR_FOLDER...   (folders are searched for *.dxf)
Exit code 0 when every file passes, 1 otherwise.
"""
import pathlib
import sys

import ezdxf


def files(args):
    for a in args:
        p = pathlib.Path(a)
        if p.is_dir():
            # Regular files only: a FIFO that a test left under a drawing's name would block.
            yield from sorted(f for f in p.rglob("*.dxf") if f.is_file())
        else:
            yield p


def check(path):
    try:
        doc = ezdxf.readfile(str(path))
    except Exception as e:  # the file does not load at all
        return [f"cannot be read: {e}"]
    auditor = doc.audit()
    problems = [f"error: {e.message}" for e in auditor.errors]
    problems += [f"fixed: {f.message}" for f in auditor.fixes]
    return problems


def main():
    failed = 0
    count = 0
    for path in files(sys.argv[1:]):
        count += 1
        problems = check(path)
        if problems:
            failed += 1
            print(f"{path}:")
            for p in problems:
                print(f"  {p}")
    print(f"{count} DXF file(s) checked, {failed} with problems")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
