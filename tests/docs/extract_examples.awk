# Splits a markdown file into its examples. The N-th ```quilo block becomes OUT/N.program, the
# companion blocks after it (up to the next quilo block) OUT/N.input, OUT/N.output, OUT/N.result and
# OUT/N.stderr, and the line of its opening fence OUT/N.line. Each block is written as its lines, each
# ended by a line feed. Every other fenced block, and anything outside fences, is skipped.
# A malformed layout is reported as "FILE:LINE: message" on standard error, with exit status 1.
#
# Set on the command line: file (the name used in reports) and out (the directory to write into).

function fail(line, message) {
  if (line) printf "%s:%d: %s\n", file, line, message > "/dev/stderr"
  else printf "%s: %s\n", file, message > "/dev/stderr"
  failed = 1
  exit 1
}

# The previous example is complete once the next quilo block or the end of the file is reached.
function end_example() {
  if (examples && !("output" in seen) && !("result" in seen) && !("stderr" in seen))
    fail(example_line, "this quilo example has no output, result or stderr block after it")
}

BEGIN {
  companion["input"] = companion["output"] = companion["result"] = companion["stderr"] = 1
}

fence == "" && (/^```/ || /^~~~/) {
  match($0, /^(````*|~~~~*)/)
  fence = substr($0, 1, RLENGTH)
  fence_line = NR
  info = substr($0, RLENGTH + 1)
  sub(/^[ \t]+/, "", info)
  sub(/[ \t].*/, "", info)
  # Only backtick fences hold examples; a tilde fence may show one without running it.
  if (fence ~ /^~/) info = ""
  target = ""
  if (info == "quilo") {
    end_example()
    examples++
    example_line = NR
    for (kind in seen) delete seen[kind]
    printf "%d\n", NR > (out "/" examples ".line")
    close(out "/" examples ".line")
    target = out "/" examples ".program"
  } else if (info in companion) {
    if (!examples) fail(NR, "this " info " block has no quilo example before it")
    if (info in seen)
      fail(NR, "a second " info " block for the example at " file ":" example_line)
    seen[info] = 1
    target = out "/" examples "." info
  }
  if (target != "") printf "" > target
  next
}

fence != "" {
  # A closing fence: the opening's character, at least as many times, and nothing else but blanks.
  closing = $0
  sub(/[ \t]+$/, "", closing)
  if (length(closing) >= length(fence) && closing ~ (substr(fence, 1, 1) == "`" ? "^`+$" : "^~+$")) {
    if (target != "") close(target)
    fence = ""
    next
  }
  if (target != "") print > target
}

END {
  if (failed) exit 1
  if (fence != "") fail(fence_line, "this fence is never closed")
  end_example()
  if (!examples) fail(0, "no ```quilo example in it")
}
