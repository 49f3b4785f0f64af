#!/usr/bin/env python3
"""Times two shell commands in turn, A B A B ..., and prints each one's median
wall time and the median of the pair ratios A/B (pairing keeps the ratio fair
when the machine's speed drifts). The first pair warms up and is not counted.

    pairs.py RUNS 'COMMAND_A' 'COMMAND_B'
"""
import statistics
import subprocess
import sys
import time


def timed(command):
    start = time.monotonic()
    done = subprocess.run(command, shell=True, stdout=subprocess.DEVNULL)
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {command}")
    return time.monotonic() - start


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    runs, a, b = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    ta, tb = [], []
    for i in range(runs + 1):
        x, y = timed(a), timed(b)
        if i:
            ta.append(x)
            tb.append(y)
        print(f"  pair {i}{' (warm-up)' if not i else ''}: A {x:.3f} s  B {y:.3f} s", flush=True)
    ratios = [x / y for x, y in zip(ta, tb)]
    print(f"A median {statistics.median(ta):.3f} s, B median {statistics.median(tb):.3f} s, "
          f"A/B median of {runs} pairs {statistics.median(ratios):.2f} "
          f"(min {min(ratios):.2f}, max {max(ratios):.2f})")


if __name__ == "__main__":
    main()
