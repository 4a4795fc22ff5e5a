# Shell functions that bench/side_by_side and bench/figures share (sourced, not run): figures
# taken from bench/medians' lines and bench/instructions_per_call's, and Markdown table rows.

# The median of one figure (real_ns, cpu_ns or a counter) over lines of bench/medians on standard
# input; nothing where no line has it.
median() {
  awk -v key="$1" '{ for (i = 2; i <= NF; ++i) if (index($i, key "=") == 1) print substr($i, length(key) + 2) }' |
    sort -g | awk '{ v[NR] = $1 } END { if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The smallest and the largest of one figure over lines of bench/medians, as "<min> <max>".
range() {
  awk -v key="$1" '{ for (i = 2; i <= NF; ++i) if (index($i, key "=") == 1) print substr($i, length(key) + 2) }' |
    sort -g | awk 'NR == 1 { low = $1 } { high = $1 } END { if (NR) print low, high }'
}

# The figure per call or per iteration that bench/instructions_per_call and
# bench/system_calls_per_iteration print ("..., 1234 per call").
instructions() { "$(dirname "${BASH_SOURCE[0]}")/instructions_per_call" "$@" | awk 'NR == 1 && NF >= 3 { print $(NF - 2) }'; }
system_calls() { "$(dirname "${BASH_SOURCE[0]}")/system_calls_per_iteration" "$@" | awk 'NR == 1 && NF >= 3 { print $(NF - 2) }'; }

# awk functions that show a figure: count (1,234,567), time (nanoseconds in a unit that fits
# them), ratio (two decimals) or percent (of a ratio); empty is "not measured".
shown_awk='
  function commas(x,   s, r) {
    s = sprintf("%.0f", x)
    for (r = ""; length(s) > 3; s = substr(s, 1, length(s) - 3)) r = "," substr(s, length(s) - 2) r
    return s r
  }
  function shown(x, kind) {
    if (x == "") return "not measured"
    if (kind == "ratio") return sprintf("%.2f", x)
    if (kind == "percent") return sprintf("%.1f %%", x * 100)
    if (kind != "time") return commas(x)
    if (x >= 1e9) return sprintf("%.3g s", x / 1e9)
    if (x >= 1e6) return sprintf("%.3g ms", x / 1e6)
    if (x >= 1e3) return sprintf("%.3g µs", x / 1e3)
    return sprintf("%.3g ns", x)
  }'

# A table row: row <what> <kind> <value> ..., each value shown as <kind> says (count, time,
# ratio, percent); a value "<min> <max>" is shown as a range.
row() {
  local what=$1 kind=$2 line value
  shift 2
  line="| $what"
  for value in "$@"; do line+=" | $(shown "$kind" "$value")"; done
  echo "$line |"
}

# A row of a figure now and at an older commit, with their ratio: compared <what> <kind> <now> <then>.
compared() {
  local ratio=""
  [ -z "$3" ] || [ -z "$4" ] || ratio=$(awk -v a="$3" -v b="$4" 'BEGIN { print a / b }')
  echo "| $1 | $(shown "$2" "$3") | $(shown "$2" "$4") | $(shown ratio "$ratio") |"
}

# One value (or range "<min> <max>") shown as <kind> says.
shown() {
  awk -v kind="$1" -v x="$2" "$shown_awk"'
    BEGIN { n = split(x, r, " "); print n == 2 && r[1] != r[2] ? shown(r[1], kind) " to " shown(r[2], kind) : shown(r[1], kind) }'
}

# The heading of a set of figures: when, where and on which code they were measured.
measured_on() {
  local root commit
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  commit=$(git -C "$root" log -1 --format='%h of %cs')
  # Changes of the pages alone change nothing measured.
  [ -z "$(git -C "$root" status --porcelain --untracked-files=no -- . ':!docs' ':!*.md')" ] ||
    commit="$commit with uncommitted changes"
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on commit $commit, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
}
