#!/bin/bash
# The last line of `make test`: how many tests needed the real-time suites'
# retry, read from ctest's own output of those runs (a test that is tried
# again under --repeat until-pass is started a second time).  A retry is a
# safety net for a timing miss, not a pass: the run says so, by name, so
# that a reader of the CI log sees it.
# Usage: retries_used.sh CTEST_LOG...   (one log per ctest run)
retried=""
for log in "$@"; do
    [ -f "$log" ] || { echo "make test: no ctest log $log, so the retries cannot be counted"; exit 1; }
    # Each log is one run: a name started twice in it was retried.
    for name in $(sed -n 's/^ *Start \+[0-9]\+: \(.*\)$/\1/p' "$log" | sort | uniq -d); do
        retried="$retried $name ($(basename "$(dirname "$(dirname "$log")")"))"
    done
done
count=$(grep -o '(' <<<"$retried" | wc -l)
if [ "$count" -eq 0 ]; then
    echo "make test: all passed, no retry used"
else
    echo "make test: all passed, but $count test(s) needed a retry:$retried"
fi
