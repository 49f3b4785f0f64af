#!/usr/bin/env python3
"""Extracts the shipped catalogue (categories and forms) from the catalogue
description into the two UTF-8 TSV files compiled into the forms library.

Usage: extract.py SOURCE.md OUTDIR

SOURCE.md holds the table of shipped categories and one bullet per category
with its form names. Writes OUTDIR/categories.tsv (cat_id, form count, name)
and OUTDIR/forms.tsv (cat_id, frmid, frmname, frmpath), both with LF lines and
no quoting: no value holds a tab or a line break. Checks every count and the
known facts of the list before writing anything.
"""
import re
import sys
from collections import Counter

EN_DASH = "\u2013"


def parse_runs(text):
    ids = []
    for part in text.split(", "):
        if EN_DASH in part:
            lo, hi = part.split(EN_DASH)
            ids.extend(range(int(lo), int(hi) + 1))
        else:
            ids.append(int(part))
    return ids


def die(msg):
    sys.exit("extract: " + msg)


def main():
    if len(sys.argv) != 3:
        die("usage: extract.py SOURCE.md OUTDIR")
    lines = open(sys.argv[1], encoding="utf-8").read().split("\n")

    # Category table: | 1 | "AFFIDAVIT" | 21 |
    cat_re = re.compile(r'^\| (\d+) \| "([^"]+)"(?: \(.*\))? \| (\d+) \|$')
    categories = []
    for line in lines:
        m = cat_re.match(line)
        if m:
            categories.append((int(m.group(1)), m.group(2), int(m.group(3))))
    if [c[0] for c in categories] != list(range(1, 34)):
        die("expected categories 1..33, got %r" % [c[0] for c in categories])

    head_re = re.compile(r'^- \*\*(\d+) (.+?)\*\*: (\d+) forms; `frmid` ([0-9, \u2013]+); (.*):  $')
    item_re = re.compile(r'"(.*?)"(?: \(`([^`]*)`\))?(?:; (?=")|$)')
    forms = []
    seen = set()
    i = 0
    while i < len(lines):
        m = head_re.match(lines[i])
        if not m:
            i += 1
            continue
        cat_id, cat_name, count = int(m.group(1)), m.group(2), int(m.group(3))
        ids = parse_runs(m.group(4))
        rule = m.group(5)
        body = lines[i + 1]
        if not body.startswith('  "'):
            die("category %d: list line missing" % cat_id)
        body = body[2:]
        items = []
        pos = 0
        while pos < len(body):
            im = item_re.match(body, pos)
            if not im:
                die("category %d: cannot read at %r" % (cat_id, body[pos:pos + 60]))
            items.append((im.group(1), im.group(2)))
            pos = im.end()
        if len(items) != count or len(ids) != count:
            die("category %d: %d names, %d ids, %d announced" % (cat_id, len(items), len(ids), count))
        table = next(c for c in categories if c[0] == cat_id)
        if table[2] != count:
            die("category %d: table says %d forms, list %d" % (cat_id, table[2], count))
        if table[1] != cat_name:
            die("category %d: name %r in table, %r in list" % (cat_id, table[1], cat_name))

        if rule == "each name followed by its `frmpath`":
            if any(p is None for _, p in items):
                die("category %d: a name without frmpath" % cat_id)
            paths = [p for _, p in items]
        else:
            if any(p is not None for _, p in items):
                die("category %d: unexpected frmpath" % cat_id)
            m2 = re.fullmatch(r'`frmpath` "frm" and the position in this list'
                              r'(?:, except that the path of the last is written "([^"]+)")?', rule)
            m3 = re.fullmatch(r'`frmpath` "frm" and ([0-9, \u2013]+) in list order', rule)
            if m2:
                paths = ["frm%d" % (n + 1) for n in range(count)]
                if m2.group(1):
                    paths[-1] = m2.group(1)
            elif m3:
                nums = parse_runs(m3.group(1))
                if len(nums) != count:
                    die("category %d: %d path numbers" % (cat_id, len(nums)))
                paths = ["frm%d" % n for n in nums]
            else:
                die("category %d: unknown frmpath rule %r" % (cat_id, rule))
        if cat_id in seen:
            die("category %d twice" % cat_id)
        seen.add(cat_id)
        for (name, _), fid, path in zip(items, ids, paths):
            forms.append((cat_id, fid, name, path))
        i += 2

    if sorted(seen) != list(range(1, 34)):
        die("lists found for %r" % sorted(seen))
    check(forms)

    out = sys.argv[2]
    with open(out + "/categories.tsv", "w", encoding="utf-8", newline="\n") as f:
        for cid, name, count in categories:
            f.write("%d\t%d\t%s\n" % (cid, count, name))
    with open(out + "/forms.tsv", "w", encoding="utf-8", newline="\n") as f:
        for cid, fid, name, path in forms:
            for v in (name, path):
                if "\t" in v or "\n" in v or "\r" in v:
                    die("value with tab or line break: %r" % v)
            f.write("%d\t%d\t%s\t%s\n" % (cid, fid, name, path))
    print("wrote %d categories, %d forms" % (len(categories), len(forms)))


def check(forms):
    names = [f[2] for f in forms]
    facts = {
        "forms": (len(forms), 995),
        "names ending in blanks": (sum(1 for n in names if n.endswith(" ")), 21),
        "names with runs of blanks": (sum(1 for n in names if "  " in n), 63),
        "non-ASCII names": (sum(1 for n in names if any(ord(c) > 127 for c in n)), 9),
        "frmid values twice": (sum(1 for v in Counter(f[1] for f in forms).values() if v == 2), 23),
        "frmid values more than twice": (sum(1 for v in Counter(f[1] for f in forms).values() if v > 2), 0),
        "highest frmid": (max(f[1] for f in forms), 1362),
        "distinct names without case and trailing blanks": (len({n.rstrip(" ").casefold() for n in names}), 995),
    }
    for what, (got, want) in facts.items():
        if got != want:
            die("%s: %d, expected %d" % (what, got, want))
    if any(n.endswith("   ") for n in names):
        die("a name ends in more than two blanks")
    form5 = sorted(f[1] for f in forms if f[0] == 17 and f[3] == "Form5")
    if form5 != [1173, 1336]:
        die("Form5 in category 17: %r" % form5)
    hashes = sorted(f[3] for f in forms if f[0] == 17 and f[3].endswith("#"))
    if hashes != ["FormA#", "FormA##"]:
        die("paths ending in #: %r" % hashes)
    nbsp = [f for f in forms if "\u00a0" in f[2]]
    if len(nbsp) != 1 or nbsp[0][0] != 9 or nbsp[0][3] != "Form DIR-9" or not nbsp[0][2].startswith("A\u00a0"):
        die("no-break space name: %r" % nbsp)
    for f in forms:
        if f[3] != f[3].strip() or not f[3]:
            die("frmpath with outer blanks: %r" % (f,))


if __name__ == "__main__":
    main()
