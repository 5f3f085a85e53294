#!/usr/bin/env bash
# Runs check_examples.sh on each fixture and checks that it passes or fails as it should, and that
# the first line of its report names the right FILE:LINE and part.
# Usage: checker_test.sh QUILO
set -u
here=$(cd "$(dirname "$0")" && pwd)
export REAL_QUILO=$1

# fixture | interpreter | exit status | start of the report's first line | a further line of the report
cases=(
  "pass.md|$REAL_QUILO|0|pass.md: 6 examples|"
  "wrong-output.md|$REAL_QUILO|1|wrong-output.md:11: output differs at its line 1|  expected: 3 \$"
  "wrong-result.md|$REAL_QUILO|1|wrong-result.md:1: result differs|  actual:   ((Right 3,[]),fromList [])\$"
  "wrong-stderr.md|$REAL_QUILO|1|wrong-stderr.md:1: stderr differs|  actual:   quilo: divide by zero\$"
  "unexpected-success.md|$REAL_QUILO|1|unexpected-success.md:1: exit status differs: expected 1, actual 0|"
  "pass.md|$here/fixtures/drops-last-line.sh|1|pass.md:5: frame (closing lines) differs|"
  "no-companion.md|$REAL_QUILO|1|no-companion.md:1: this quilo example has no output, result or stderr block|"
  "orphan.md|$REAL_QUILO|1|orphan.md:3: this output block has no quilo example before it|"
  "duplicate.md|$REAL_QUILO|1|duplicate.md:13: a second output block|"
  "unclosed.md|$REAL_QUILO|1|unclosed.md:9: this fence is never closed|"
  "no-example.md|$REAL_QUILO|1|no-example.md: no \`\`\`quilo example|"
)

failed=0
cd "$here/fixtures" || exit 1
for entry in "${cases[@]}"; do
  IFS='|' read -r fixture interpreter want_status want_first want_also <<<"$entry"
  report=$(bash "$here/check_examples.sh" "$interpreter" "$fixture" 2>&1)
  status=$?
  first=${report%%$'\n'*}
  problem=
  if [ "$status" != "$want_status" ]; then
    problem="exit status $status, expected $want_status"
  elif [ "${first#"$want_first"}" = "$first" ]; then
    problem="the report does not begin with \"$want_first\""
  elif [ -n "$want_also" ] && ! grep -qxF -- "$want_also" <<<"$report"; then
    problem="the report has no line \"$want_also\""
  fi
  if [ -n "$problem" ]; then
    failed=1
    printf '%s with %s: %s; the report:\n%s\n' "$fixture" "${interpreter##*/}" "$problem" "$report"
  fi
done
exit "$failed"
